#pragma once
// The find bar of a document window, under its toolbar: the text to find, its replacement,
// whether case matters, and the buttons that find forwards or backwards, replace the match
// and replace every match in the document. It only asks; the window does the work.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "DocumentTextSearch.h"

#include <QtWidgets/QToolBar>

class CommandRouter;
class QCheckBox;
class QLabel;
class QLineEdit;

class VANTATAVLOAPP_EXPORT WindowFindBar : public QToolBar
{
    Q_OBJECT

public:
    explicit WindowFindBar(CommandRouter &router, QWidget *parent = nullptr);

    FindPattern pattern() const;
    QLineEdit *findField() const { return m_find; }
    QLineEdit *replaceField() const { return m_replace; }
    QCheckBox *caseSensitiveBox() const { return m_case; }
    /// Shows the bar with the find field focused and its text selected.
    void showAndFocus();
    /// What the last command found (or that nothing was found).
    void setMessage(const QString &message);
    QString message() const;

private:
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_case = nullptr;
    QLabel *m_message = nullptr;
};
