#pragma once
// A notes editor that shows "Click to add a note" while it has nothing to show: always when it
// is read-only, and while it is empty and not being edited when it is editable.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QTextEdit>

class TAVLOUI_EXPORT VTNotesTextView : public QTextEdit
{
    Q_OBJECT

public:
    explicit VTNotesTextView(QWidget *parent = nullptr);

    bool isShowingClickString() const { return m_showingClickString; }
    /// The placeholder text, translated.
    static QString clickString();
    /// Recomputes whether the placeholder shows, and repaints when that changed.
    void updateClickString();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool m_showingClickString = false;
};
