// The entry half of FolderGraphics.h.
#include "FolderGraphics.h"

#include "FolderLevels.h"

#include <ImportSupport/GraphicStyleSwitches.h>
#include <ImportSupport/SideMagnets.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QUrl>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

#include <sys/stat.h>

namespace {

constexpr double IconSize = 32.0;

/// The kind of file at `path` for its icon, told by its name alone: the content of an entry
/// is never read (it may be a pipe or a device).
QMimeType mimeTypeForEntry(const QString &path)
{
    static const QMimeDatabase database;
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && !FolderLevels::isPackage(path))
        return database.mimeTypeForName(QStringLiteral("inode/directory"));
    return database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
}

} // namespace

QByteArray FolderEntryGraphicMaker::iconPNG(const QString &path)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QMimeType type = mimeTypeForEntry(path);
    const auto cached = m_icons.constFind(type.name());
    if (cached != m_icons.cend())
        return *cached;
    QByteArray png;
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (!icon.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.pixmap(int(IconSize), int(IconSize)).save(&buffer, "PNG");
    }
    m_icons.insert(type.name(), png);
    return png;
}

GraphicPtr FolderEntryGraphicMaker::make(const QString &path, const QString &name, const QPointF &offset)
{
    ShapedGraphicPtr graphic = ShapedGraphic::make(QRectF(0, 0, IconSize, IconSize));
    graphic->disallowNotifications();
    if (m_portfolio) {
        const QByteArray png = iconPNG(path);
        if (!png.isEmpty())
            if (const std::shared_ptr<ImageReference> image = m_portfolio->addImage(png, QStringLiteral("png")))
                graphic->setImageFill(ImageFill(image, VTImageSizingType::ResizeWithShape));
    }
    GraphicStyleSwitches::turnOffFillStrokeAndShadow(*graphic);
    SideMagnets::setSideMagnets(*graphic);
    // The name sits below the icon: the text area starts one height down, as wide as the
    // icon and half as high.
    graphic->setTextUseDefaultTextScaleAndOffset(false);
    graphic->setTextOffsetProportionalToGraphicCenter(QPointF(0.0, 1.0));
    graphic->setTextScaleFactor(QSizeF(1.0, 0.5));
    graphic->setTextFlow(VTTextFlow::ShowOverflow, false);
    graphic->setTextContents(AttributedString(name));
    graphic->setLink(std::make_shared<const Link>(Link::withURL(QUrl::fromLocalFile(path))));
    graphic->moveBy(offset);
    graphic->allowNotifications();
    return graphic;
}
