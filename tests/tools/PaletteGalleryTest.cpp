// The palette gallery as a person runs it: one run writes a sheet of every control family in
// the light and the dark appearance, each a picture with something drawn on it, and says
// where each went.

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

/// How many colours the picture holds, up to `enough`.
int colourCount(const QImage &image, int enough)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height() && int(seen.size()) < enough; y += 2)
        for (int x = 0; x < image.width() && int(seen.size()) < enough; x += 2)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

TEST(PaletteGallery, OneRunWritesASheetOfEachControlFamilyInBothAppearances)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString folder = out.filePath(QStringLiteral("sheets"));
    QProcess gallery;
    gallery.start(QStringLiteral(VT_BINARY_DIR "/bin/vantatavlo-palette-gallery"), {folder});
    ASSERT_TRUE(gallery.waitForFinished(120000));
    ASSERT_EQ(gallery.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();
    const QString printed = QString::fromLocal8Bit(gallery.readAllStandardOutput());

    for (const char *family : {"palette-controls-regular", "palette-chrome-full", "canvases-palette", "color-picker",
                               "selection-view", "small-controls", "scale-controls", "image-filter-controls"}) {
        for (const char *appearance : {"light", "dark"}) {
            const QString name = QStringLiteral("%1-%2.png").arg(QLatin1String(family), QLatin1String(appearance));
            const QString path = QDir(folder).filePath(name);
            EXPECT_TRUE(printed.contains(path)) << name.toStdString() << " is named";
            const QImage sheet(path);
            ASSERT_FALSE(sheet.isNull()) << name.toStdString();
            EXPECT_GE(sheet.width(), 200) << name.toStdString();
            EXPECT_GE(colourCount(sheet, 12), 12) << name.toStdString() << " shows its controls, not a blank sheet";
        }
    }
}
