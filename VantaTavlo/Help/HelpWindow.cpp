#include "HelpWindow.h"

#include "Documents/ResourceFolders.h"

#include <TavloUI/Controls/ApplicationHelp.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr qint64 LargestPage = 1024 * 1024;

/// The anchor names of one page: `<a name="...">`, as the pages write their topics.
QStringList anchorsOf(const QString &page)
{
    QFile file(page);
    if (file.size() > LargestPage || !file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression anchor(QStringLiteral("<a\\s+name=\"([^\"]+)\""));
    QStringList names;
    for (const QRegularExpressionMatch &match : anchor.globalMatch(QString::fromUtf8(file.readAll())))
        names << match.captured(1);
    return names;
}

QStringList pagesOf(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QStringList pages;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        pages << dir.filePath(name);
    return pages;
}

} // namespace

void HelpWindow::install()
{
    ApplicationHelp::setPresenter([](const QString &anchor, QWidget *from) {
        if (folder().isEmpty()) {
            ApplicationHelp::showMissingHelp(anchor, from);
            return;
        }
        HelpWindow &window = shared();
        window.showTopic(anchor);
        window.show();
        window.raise();
        window.activateWindow();
    });
}

QString HelpWindow::folder()
{
    for (const QString &candidate : ResourceFolders::installedFolders(FolderName))
        if (QFileInfo::exists(QDir(candidate).filePath(ContentsPage)))
            return candidate;
    return {};
}

QString HelpWindow::topicOf(const QString &anchor)
{
    static const QString prefix = QStringLiteral("anchor:");
    return anchor.startsWith(prefix) ? anchor.mid(prefix.size()) : anchor;
}

QStringList HelpWindow::topics(const QString &folder)
{
    QStringList names;
    for (const QString &page : pagesOf(folder))
        names << anchorsOf(page);
    return names;
}

QString HelpWindow::pageFor(const QString &folder, const QString &topic)
{
    if (topic.isEmpty())
        return {};
    for (const QString &page : pagesOf(folder))
        if (anchorsOf(page).contains(topic))
            return page;
    return {};
}

HelpWindow &HelpWindow::shared()
{
    static HelpWindow *window = new HelpWindow;
    return *window;
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("VantaTavlo Help"));
    auto *column = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *back = new QPushButton(tr("Back"));
    back->setObjectName(QStringLiteral("helpBack"));
    auto *contents = new QPushButton(tr("Contents"));
    contents->setObjectName(QStringLiteral("helpContents"));
    bar->addWidget(back);
    bar->addWidget(contents);
    bar->addStretch(1);
    column->addLayout(bar);
    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("helpNotice"));
    m_notice->setWordWrap(true);
    m_notice->hide();
    column->addWidget(m_notice);
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    // Links to the web open in the browser; links between the pages stay here.
    m_browser->setOpenExternalLinks(true);
    column->addWidget(m_browser, 1);
    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(QString()); });
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { m_notice->hide(); });
    resize(720, 640);
}

bool HelpWindow::showTopic(const QString &anchor)
{
    m_notice->hide();
    const QString pages = folder();
    if (pages.isEmpty()) {
        showNotice(tr("No help book is installed."));
        return false;
    }
    const QString topic = topicOf(anchor);
    const QString page = pageFor(pages, topic);
    QUrl source = QUrl::fromLocalFile(page.isEmpty() ? QDir(pages).filePath(ContentsPage) : page);
    if (!page.isEmpty())
        source.setFragment(topic);
    m_browser->setSource(source);
    if (!page.isEmpty())
        m_browser->scrollToAnchor(topic);
    if (page.isEmpty() && !topic.isEmpty()) {
        showNotice(tr("The help has no page on \u201c%1\u201d. These are its contents.").arg(topic));
        return false;
    }
    return true;
}

QString HelpWindow::shownTopic() const
{
    return m_browser->source().fragment();
}

QString HelpWindow::shownPage() const
{
    return m_browser->source().toLocalFile();
}

void HelpWindow::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->show();
}
