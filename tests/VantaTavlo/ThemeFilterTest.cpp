// Opening a theme file: a damaged file is reported and changes nothing; the theme is added to
// the theme library, or starts a new document that uses it; Cancel changes nothing.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/ThemeFilter.h>
#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/ConnectedFolderRegistry.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/ThemeSaving.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Themes/ThemeStyle.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace {

class ThemeFilterTest : public ::testing::Test
{
protected:
    ThemeFilterTest()
    {
        const QString templates = sandbox.path(QStringLiteral("installed/Templates/UX and UI"));
        QDir().mkpath(templates);
        AppTestSupport::writeDocument(QDir(templates).filePath(QStringLiteral("Blank.ttemplate")), 1);
        ResourceFolders::setInstalledRootsForTesting({sandbox.path(QStringLiteral("installed"))});
        ConnectedFolderRegistry::applicationRegistry().setupDefaultRegistry();
        themeFile = writeTheme(QStringLiteral("Harbour"));
    }
    ~ThemeFilterTest() override { ResourceFolders::setInstalledRootsForTesting({}); }

    /// A theme file whose first canvas is the theme `title`.
    QString writeTheme(const QString &title, double width = 72)
    {
        GraphDocument themes;
        VTModel *theme = nullptr;
        VFWithoutUndo(themes.undoManager(), [&] {
            theme = themes.portfolio()->addModel();
            theme->setSheetTitle(title);
            theme->setIsTheme(true);
            theme->addThemeGraphic(ShapedGraphic::make(QRectF(0, 0, width, 36)), ThemeStyle::shape());
        });
        const QString folder = sandbox.path(QStringLiteral("downloads"));
        QDir().mkpath(folder);
        Error error;
        EXPECT_TRUE(ThemeSaving::writeThemeFile(*theme, title, folder, TavloAppDelegate::fallbackTemplateURL(), &error))
            << error.toString().toStdString();
        return ThemeSaving::themeFilePath(title, folder);
    }
    ThemeFilter filter(ThemeFilter::Choice choice)
    {
        ThemeFilter made(delegate);
        made.setQuestion([this, choice](QWidget *) {
            ++questions;
            return choice;
        });
        return made;
    }
    QStringList libraryFiles() const
    {
        const QStringList folders = ConnectedFolderRegistry::defaultRegistry()->folderURLs(ConnectedFolderUse::Themes);
        return folders.isEmpty() ? QStringList() : QDir(folders.front()).entryList(QDir::Files);
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    TavloAppDelegate delegate {documents};
    QString themeFile;
    int questions = 0;
};

TEST_F(ThemeFilterTest, ADamagedThemeFileIsReportedAndNothingChanges)
{
    const QString broken = sandbox.path(QStringLiteral("broken.ttheme"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no theme at all");
    file.close();
    Error error;
    EXPECT_FALSE(filter(ThemeFilter::Choice::importTheme).importTheme(broken, &error));
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("\u201cbroken.ttheme\u201d could not be opened as a theme."));
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(libraryFiles().isEmpty());
    EXPECT_TRUE(documents.documents().empty());
}

TEST_F(ThemeFilterTest, ImportAddsTheFirstCanvasToTheLibraryUnderItsTitle)
{
    Error error;
    ASSERT_TRUE(filter(ThemeFilter::Choice::importTheme).importTheme(themeFile, &error)) << error.toString().toStdString();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(libraryFiles(), QStringList {QFileInfo(themeFile).fileName()});
    EXPECT_TRUE(ThemeManager::shared().themeNamed(QStringLiteral("Harbour")));
    EXPECT_TRUE(documents.documents().empty());
}

TEST_F(ThemeFilterTest, ImportKeepsALibraryThemeOfTheSameNameAndTakesTheNextFreeName)
{
    Error error;
    ASSERT_TRUE(filter(ThemeFilter::Choice::importTheme).importTheme(themeFile, &error)) << error.toString().toStdString();
    const QString folder = ConnectedFolderRegistry::defaultRegistry()->folderURLs(ConnectedFolderUse::Themes).front();
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray first = bytesOf(ThemeSaving::themeFilePath(QStringLiteral("Harbour"), folder));
    ASSERT_FALSE(first.isEmpty());

    for (const double width : {144.0, 216.0})
        ASSERT_TRUE(filter(ThemeFilter::Choice::importTheme).importTheme(writeTheme(QStringLiteral("Harbour"), width), &error))
            << error.toString().toStdString();
    EXPECT_EQ(bytesOf(ThemeSaving::themeFilePath(QStringLiteral("Harbour"), folder)), first);
    QStringList expected {QStringLiteral("Harbour"), QStringLiteral("Harbour 2"), QStringLiteral("Harbour 3")};
    for (QString &name : expected)
        name = QFileInfo(ThemeSaving::themeFilePath(name, folder)).fileName();
    expected.sort();
    QStringList files = libraryFiles();
    files.sort();
    EXPECT_EQ(files, expected);
    EXPECT_TRUE(ThemeManager::shared().themeNamed(QStringLiteral("Harbour 3")));
}

TEST_F(ThemeFilterTest, NewDocumentUsesTheThemeAndCancelChangesNothing)
{
    Error error;
    ASSERT_TRUE(filter(ThemeFilter::Choice::cancel).importTheme(themeFile, &error));
    EXPECT_TRUE(documents.documents().empty());
    EXPECT_TRUE(libraryFiles().isEmpty());

    ASSERT_TRUE(filter(ThemeFilter::Choice::newDocument).importTheme(themeFile, &error)) << error.toString().toStdString();
    ASSERT_EQ(documents.documents().size(), 1u);
    const auto &document = documents.documents().front();
    ASSERT_TRUE(document->portfolio()->sharedTheme());
    EXPECT_EQ(document->portfolio()->sharedTheme()->sheetTitle(), QStringLiteral("Harbour"));
    EXPECT_TRUE(libraryFiles().isEmpty());
}

} // namespace
