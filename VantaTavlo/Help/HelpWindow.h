#pragma once
// The application's help: HTML pages installed with the application ("Help" in its data
// folder), shown in a window of their own. A help topic is the name of an anchor of one of the
// pages; help buttons ask for it as "anchor:NAME" ("anchor:exporting"). The window is shared:
// every help button, help link and the Help menu bring it forward at the topic asked for.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QLabel;
class QTextBrowser;

class VANTATAVLOAPP_EXPORT HelpWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString FolderName = QStringLiteral("Help");
    static inline const QString ContentsPage = QStringLiteral("index.html");

    /// Makes the help buttons, the help links and the Help menu show the help in this window.
    static void install();

    /// The folder of the help pages (in the build tree or the installation); empty when none.
    static QString folder();
    /// The topic named by a help anchor: "anchor:exporting" and "exporting" name "exporting".
    static QString topicOf(const QString &anchor);
    /// Every topic of the pages in `folder`, in page and then text order.
    static QStringList topics(const QString &folder);
    /// The page of `folder` that holds `topic`; empty when no page does.
    static QString pageFor(const QString &folder, const QString &topic);

    /// The window, made on first use.
    static HelpWindow &shared();

    /// Shows the page of the topic named by `anchor` scrolled to it, or the contents page for an
    /// empty anchor. An unknown topic shows the contents with a note; false then, and when the
    /// help is not installed.
    bool showTopic(const QString &anchor);
    /// The topic shown (the anchor of the page shown), empty on the contents page.
    QString shownTopic() const;
    /// The page shown.
    QString shownPage() const;
    QTextBrowser *browser() const { return m_browser; }
    /// The note above the page (an unknown topic); hidden when there is none.
    QLabel *notice() const { return m_notice; }

private:
    explicit HelpWindow(QWidget *parent = nullptr);
    void showNotice(const QString &text);

    QTextBrowser *m_browser = nullptr;
    QLabel *m_notice = nullptr;
};
