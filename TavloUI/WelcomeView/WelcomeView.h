#pragma once
// The first-launch welcome: three pages of introduction, each a picture, a title and a text,
// walked through with one full-width button ("Continue", and "Set Up" on the last page). The
// last press hands over to the application's own set-up.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <functional>

class QTabWidget;

enum class WelcomePage { hero, newInV8, dataPrivacy };
enum class WelcomeActionChoice { applicationSpecificSetup };

/// A button whose label is centred and which takes the full width it is given.
class TAVLOUI_EXPORT CenteredLabelActionButton : public QPushButton
{
    Q_OBJECT

public:
    CenteredLabelActionButton(std::function<void()> action, const QString &label, QWidget *parent = nullptr);
};

class TAVLOUI_EXPORT WelcomeView : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomeView(std::function<void(WelcomeActionChoice)> setUpAction, QWidget *parent = nullptr);

    static QList<WelcomePage> allPages() { return {WelcomePage::hero, WelcomePage::newInV8, WelcomePage::dataPrivacy}; }
    static QString title(WelcomePage page);
    /// The page's text, as rich text with its links.
    static QString text(WelcomePage page);

    WelcomePage currentPage() const;
    void setCurrentPage(WelcomePage page);
    CenteredLabelActionButton *actionButton() const { return m_button; }
    QTabWidget *pages() const { return m_pages; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void advance();
    void pageChanged();
    QWidget *makePage(WelcomePage page);

    std::function<void(WelcomeActionChoice)> m_setUpAction;
    QTabWidget *m_pages;
    CenteredLabelActionButton *m_button;
};
