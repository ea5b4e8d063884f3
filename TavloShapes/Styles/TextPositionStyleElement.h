#pragma once
// Where a graphic's text sits and what happens to text that does not fit. Immutable; see
// StyleElement (draws and colour are not used).

#include "StyleElement.h"

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

class TAVLOSHAPES_EXPORT TextPositionStyleElement : public StyleElementBuilders<TextPositionStyleElement>
{
public:
    /// Overflow shown, no offset, scale 1 x 1, wrapping on, text in the middle.
    TextPositionStyleElement();
    static const std::shared_ptr<const TextPositionStyleElement> &defaultElement();

    VTTextFlow textFlow() const { return m_textFlow; }
    /// Offset of the text area's centre from the graphic's centre, in fractions of its size.
    QPointF defaultTextOffset() const { return m_defaultTextOffset; }
    /// Size of the text area in fractions of the graphic's width and height.
    QSizeF defaultTextScale() const { return m_defaultTextScale; }
    bool autoWrap() const { return m_autoWrap; }
    /// Whether the text sits at the top, in the middle or at the bottom of its container.
    VTTextVerticalPlacement textPlacement() const { return m_textPlacement; }

    std::shared_ptr<const TextPositionStyleElement> styleWithTextFlow(VTTextFlow flow) const;
    std::shared_ptr<const TextPositionStyleElement> styleWithDefaultTextOffset(const QPointF &offset) const;
    std::shared_ptr<const TextPositionStyleElement> styleWithDefaultTextScale(const QSizeF &scale) const;
    std::shared_ptr<const TextPositionStyleElement> styleWithAutoWrap(bool wrap) const;
    std::shared_ptr<const TextPositionStyleElement> styleWithTextPlacement(VTTextVerticalPlacement placement) const;

    bool operator==(const TextPositionStyleElement &other) const = default;
    bool isSimilarToStyleElement(const TextPositionStyleElement &other, bool filterStyles = true) const;
    /// "Show overflow, wrapped".
    QString shortHumanReadableDescription() const;

private:
    VTTextFlow m_textFlow = VTTextFlow::ShowOverflow;
    QPointF m_defaultTextOffset;
    QSizeF m_defaultTextScale{1.0, 1.0};
    bool m_autoWrap = true;
    VTTextVerticalPlacement m_textPlacement = VTTextVerticalPlacement::Middle;
};
