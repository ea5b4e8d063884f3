#pragma once
// Model paragraph values in Qt's terms, shared by the document conversion and the layout.

#include "TextAttributes.h"

#include <QtGui/QTextOption>

namespace detail {
Qt::Alignment qtAlignment(TextAlignment alignment);
QList<QTextOption::Tab> qtTabs(const ParagraphAttributes &paragraph);
/// The width lines of `paragraph` may take from `indent` on, in a box `width` wide.
qreal lineWidth(const ParagraphAttributes &paragraph, qreal width, qreal indent);
}
