#pragma once
// The pieces of the fill palette that are more than a row: the fill type pictures, the
// transparency slider's colour, the gradient direction presets, the pattern sections' texts,
// the angle-and-thickness row, the effect amount field and the rule of the effect warning.

#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <TavloShapes/Styles/StyleEnums.h>

#include <QtGui/QIcon>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace FillControls {

/// The picture of a fill type in the type picker; none for a type without one.
TAVLOUI_EXPORT QIcon fillImage(VTFillType type);

/// The fill colour for the transparency slider: the single colour, none while the colours are
/// mixed or the colour is a pattern. A colour written becomes the fill colour.
TAVLOUI_EXPORT ControlBinding<std::optional<VTColor>> opacityColor(const std::shared_ptr<FillStyleViewModel> &model);

struct GradientDirection
{
    QString arrow;
    const char *text;
    double angle;
};
/// The eight direction presets, in menu order.
TAVLOUI_EXPORT const std::vector<GradientDirection> &gradientDirections();

struct PatternTexts
{
    QString firstLabel;
    QString secondLabel;
    QString firstHelp;
    QString secondHelp;
    QString swapHelp;
};
TAVLOUI_EXPORT PatternTexts patternTexts(VTFillType type);

/// The pattern's angle and stroke thickness side by side, centred; `prefix` names them.
TAVLOUI_EXPORT QWidget *angleAndThickness(const std::shared_ptr<FillStyleViewModel> &model,
                                          ViewModelInspectedValue<Graphic, double> &thickness, const QString &angleHelp,
                                          const QString &thicknessHelp, const QString &prefix);

/// The tool tip of an effect.
TAVLOUI_EXPORT QString effectHelp(VTFillFilterType effect);
/// The effect amount field, formatted for the single effect shown.
TAVLOUI_EXPORT QWidget *effectValueControl(const std::shared_ptr<FillStyleViewModel> &model);

/// Whether an effect is chosen that the fill itself hides: an opaque fill drawn normally
/// (or exclusively) covers what the effect changes.
TAVLOUI_EXPORT bool effectIsHidden(FillStyleViewModel &model);

} // namespace FillControls
