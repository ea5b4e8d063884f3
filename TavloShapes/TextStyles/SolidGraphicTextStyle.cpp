// The text-style, token and autosizing members of SolidGraphic, and the style switches of Graphic.

#include "TextTag.h"
#include "VSStyleContext.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTConnectionGeometry.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Themes/StyleOverride.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <cmath>

VAFontDescriptor Graphic::defaultFont() const
{
    return VAFontDescriptor::withAttributes(defaultTextAttributes().character);
}

GraphicTextStyle &SolidGraphic::graphicTextStyle() const
{
    if (!m_textStyle)
        m_textStyle = std::make_unique<GraphicTextStyle>(const_cast<SolidGraphic *>(this));
    return *m_textStyle;
}

std::shared_ptr<VSStyle> SolidGraphic::textStyle() const
{
    return graphicTextStyle().style();
}

void SolidGraphic::textStyleDidChange()
{
    willChange();
    didChange(GraphicChangeKind::Text);
}

void SolidGraphic::configureTextStyleWithStyleContext(const VSStyleContext *context)
{
    if (context && (m_textStyle || !context->isEmpty()))
        graphicTextStyle().configureWithStyleContext(*context);
}

VAFontDescriptor SolidGraphic::defaultFont() const
{
    if (!m_textStyle)
        return Graphic::defaultFont();
    return m_textStyle->style()->fontDescriptor();
}

void SolidGraphic::followTextStyle(const TextAttributes &before)
{
    const AttributedString followed = GraphicTextStyle::restyled(textContents(), before, textStyle()->textAttributes());
    setTextContents(followed);
    // The step is the style's change, whatever it touched.
    if (UndoManager *manager = undoManager(); manager && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(UndoStrings::tr("Change Text Style"));
    textStyleDidChange();
}

namespace {
/// As deep as reference chains go.
constexpr int MaximumInstanceDepth = 64;
} // namespace

void SolidGraphic::passTextStyleChangeToInstances(const TextAttributes &before, const TextAttributes &after, int depth)
{
    if (depth > MaximumInstanceDepth)
        return;
    for (const GraphicPtr &instance : referenceInstances()) {
        auto *solid = dynamic_cast<SolidGraphic *>(instance.get());
        // An instance that set a text style of its own keeps it.
        if (!solid || (solid->styleOverrides() & StyleOverrides::bit(StyleOverride::TextStyle))
            || solid->referenceGraphic().get() != this)
            continue;
        const AttributedString followed = GraphicTextStyle::restyled(solid->textContents(), before, after);
        if (!(followed == solid->textContents())) {
            solid->setTextContents(followed);
            solid->textStyleDidChange();
        }
        solid->passTextStyleChangeToInstances(before, after, depth + 1);
    }
}

// Tokens, autosizing, old-style placement, text on curves ------------------------------------

AttributedString SolidGraphic::displayText() const
{
    if (m_keptDisplayText)
        return *m_keptDisplayText;
    return TextTag::resolveTokens(textContents(), this);
}

void SolidGraphic::keepDisplayTextOf(const SolidGraphic &original)
{
    if (TextTag::tagTypesInText(original.textContents().text()) == 0) {
        m_keptDisplayText.reset();
        return;
    }
    m_keptDisplayText = original.displayText();
    m_laidOutText.reset();
}

void SolidGraphic::adoptLaidOutTextOf(const SolidGraphic &original)
{
    // Laid out anew when drawn unless text, width and hyphenation still match (laidOutText()).
    if (original.m_laidOutText)
        m_laidOutText = std::make_unique<LaidOutText>(*original.m_laidOutText);
}

void SolidGraphic::sizeToFitTextWithTokensResolved(bool resolved)
{
    const bool measureStored = std::exchange(m_measureStoredText, !resolved);
    if (m_autosizing == 2) {
        QRectF fitted(QPointF(), QSizeF(bounds().width(), std::max(sizeRequiredForText().height(), 1.0)));
        fitted.moveCenter(bounds().center());
        setBounds(fitted);
    } else {
        sizeToFitText();
    }
    m_measureStoredText = measureStored;
}

void SolidGraphic::setAutosizing(int autosizing)
{
    if (autosizing < 0 || autosizing > 2)
        return;
    changeValue(m_autosizing, autosizing, [](Graphic &g, int v) { static_cast<SolidGraphic &>(g).setAutosizing(v); },
                GraphicChangeKind::Text, UndoStrings::tr("Change Text Autosizing"));
    if (autosizing != 0)
        sizeToFitTextWithTokensResolved(true);
}

QRectF SolidGraphic::encodedOldStyleTextScaleAndOffset() const
{
    // Our offset moves the container's centre in halves of the graphic's size.
    const QSizeF scale = textScaleFactor();
    const QPointF offset = textOffsetProportionalToGraphicCenter();
    const double x = 0.5 + offset.x() / 2 - scale.width() / 2;
    const double y = 0.5 + offset.y() / 2 - scale.height() / 2;
    return QRectF(x, y, scale.width(), scale.height());
}

void SolidGraphic::setAlreadyEncodedOldStyleTextScaleAndOffset(const QRectF &encoded)
{
    if (!std::isfinite(encoded.x()) || !std::isfinite(encoded.y()) || !(encoded.width() > 0) || !(encoded.height() > 0))
        return;
    setTextUseDefaultTextScaleAndOffset(false);
    setTextScaleFactor(encoded.size());
    const QPointF centre = encoded.center();
    setTextOffsetProportionalToGraphicCenter(QPointF((centre.x() - 0.5) * 2, (centre.y() - 0.5) * 2));
}

QPointF SolidGraphic::constrainedLocationForPossibleTextOnCurveLocation(const QPointF &location) const
{
    const auto &connection = labelConnection();
    if (const std::shared_ptr<LineGraphic> line = connection ? connection->target() : nullptr)
        return line->getPointForPosition(line->getPositionForPoint(location));
    if (textFlow() != VTTextFlow::FollowPath)
        return location;
    const QPainterPath path = transform().map(solidPath());
    if (path.isEmpty())
        return location;
    return VTConnectionGeometry::nearestFraction(path, location).point;
}

void SolidGraphic::setTextOnCurveLocation(const QPointF &location)
{
    const auto &connection = labelConnection();
    if (const std::shared_ptr<LineGraphic> line = connection ? connection->target() : nullptr) {
        connection->setPosition(line->getPositionForPoint(transform().map(location)));
        return;
    }
    if (textFlow() != VTTextFlow::FollowPath || !std::isfinite(location.x()) || !std::isfinite(location.y()))
        return;
    const QRectF frame = bounds();
    if (!(frame.width() > 0) || !(frame.height() > 0))
        return;
    const QPointF onPath = VTConnectionGeometry::nearestFraction(solidPath(), location).point;
    QPointF offset((onPath.x() - frame.center().x()) * 2 / frame.width(), (onPath.y() - frame.center().y()) * 2 / frame.height());
    // The centre itself means "aligned on the whole path": a point of the path never asks it.
    if (offset.isNull())
        offset.setX(1e-9);
    setTextOffsetProportionalToGraphicCenter(offset);
}

std::optional<double> SolidGraphic::textOnPathAnchor() const
{
    const QPointF offset = textOffsetProportionalToGraphicCenter();
    if (offset.isNull())
        return std::nullopt;
    const QPainterPath path = solidPath();
    const QRectF frame = bounds();
    const QPointF wanted(frame.center().x() + offset.x() * frame.width() / 2, frame.center().y() + offset.y() * frame.height() / 2);
    return VTConnectionGeometry::nearestFraction(path, wanted).fraction * path.length();
}

// Style switches ------------------------------------------------------------------------------

void Graphic::setFillStyleDraws(bool draws)
{
    setFillStyle(fillStyle()->styleWithDraws(draws));
}

void Graphic::setStrokeStyleDraws(bool draws)
{
    setStrokeStyle(strokeStyle()->styleWithDraws(draws));
}

void Graphic::setShadowStyleDraws(bool draws)
{
    setShadowStyle(shadowStyle()->styleWithDraws(draws));
}
