#include "ManualGuideColors.h"

#include "VTManualGuide.h"
#include "VTModel.h"

#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>

namespace ManualGuideColors {

bool setGuideColor(VTModel &canvas, const VTManualGuide &target, const std::optional<QColor> &color)
{
    const auto guides = canvas.allGuides();
    const auto found = std::find_if(guides.begin(), guides.end(), [&target](const auto &g) { return g.get() == &target; });
    if (found == guides.end())
        return false;
    const std::shared_ptr<VTManualGuide> guide = *found;
    const std::optional<QColor> old = guide->storedGuideColor();
    if (old == color)
        return false;
    guide->setStoredGuideColor(color);
    canvas.registerUndo([guide, old](VTModel &m) { setGuideColor(m, *guide, old); },
                        UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Guide Color")));
    canvas.postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QStringLiteral("guides")}});
    return true;
}

} // namespace ManualGuideColors
