#pragma once
// The borderless "…" button of the palette chrome whose menu is filled afresh each time it
// opens (no menu indicator).

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QToolButton>

#include <functional>

class QMenu;
class QString;
class QWidget;

/// A tool button whose menu shows no indicator, its text or picture saying there is one. It is
/// drawn as the style draws a button without a menu: no style sheet of its own, which would
/// read its rules and make a style for each button (a list of rows made thousands of them).
class TAVLOUI_EXPORT MenuButtonWithoutIndicator : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

TAVLOUI_EXPORT QToolButton *makeEllipsisMenuButton(const QString &name, std::function<void(QMenu &)> fill,
                                                   QWidget *parent = nullptr);
