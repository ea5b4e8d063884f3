#pragma once
// Model paragraph values in Qt's terms, shared by the document conversion and the layout.

#include "TextAttributes.h"

#include <QtGui/QTextOption>

namespace detail {
Qt::Alignment qtAlignment(TextAlignment alignment);
QList<QTextOption::Tab> qtTabs(const QList<qreal> &stops);
}
