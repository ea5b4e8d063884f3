#pragma once
// The borderless "…" button of the palette chrome whose menu is filled afresh each time it
// opens (no menu indicator).

#include <TavloUI/TavloUIExport.h>

#include <functional>

class QMenu;
class QString;
class QToolButton;
class QWidget;

TAVLOUI_EXPORT QToolButton *makeEllipsisMenuButton(const QString &name, std::function<void(QMenu &)> fill,
                                                   QWidget *parent = nullptr);
