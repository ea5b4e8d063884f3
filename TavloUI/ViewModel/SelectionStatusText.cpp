/*
 * Composes the status bar's sentence about the selection, such as "2 of 5 objects selected".
 * text() first settles which set of graphics the total refers to, then counts the selection, and
 * lets fillFormat() put the numbers and the noun into the localized pattern.
 */
#include "SelectionStatusText.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/VFLocalization.h>

#include <QtCore/QStringList>

namespace {

VF_STRING_TABLE(StatusStrings);

/// `format` with each "%ld" and "%@" replaced by the next of `arguments`.
QString fillFormat(const QString &format, const QStringList &arguments)
{
    // One pass over the format, so a placeholder inside an argument is not expanded again.
    // Arguments are used strictly in order, whichever placeholder comes up, and surplus
    // placeholders stay as written.
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.mid(i, 3) == QLatin1String("%ld") && next < arguments.size()) {
            result += arguments[next++];
            // Together with the loop's own step this skips all three characters of "%ld".
            i += 2;
        } else if (format.mid(i, 2) == QLatin1String("%@") && next < arguments.size()) {
            result += arguments[next++];
            i += 1;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace

QString SelectionStatusText::text(const VTModel *canvas, const VTSelection *selection, const Graphic *openGroup,
                                  const GraphicList &focused)
{
    if (!canvas)
        return {};
    qsizetype total = 0;
    // An open group takes precedence over focused graphics, and those over the canvas, where
    // hidden layers don't count. A null `openGroup` simply fails the cast.
    if (const auto *group = dynamic_cast<const Group *>(openGroup)) {
        total = qsizetype(group->graphics().size());
    } else if (!focused.empty()) {
        total = qsizetype(focused.size());
    } else {
        for (const VTLayerPtr &layer : canvas->layers())
            if (layer->isVisible())
                total += layer->graphicCount();
    }
    const qsizetype selected = selection ? qsizetype(selection->selectedGraphics().size()) : 0;
    if (selected < 1)
        return StatusStrings::tr("Canvas selected", "status bar indicator - no objects selected");
    // The noun follows the total, not the selected count: "1 of 3 objects".
    const QString noun = total == 1 ? StatusStrings::tr("object", "status bar graphic text singular")
                                    : StatusStrings::tr("objects", "status bar graphic text plural");
    const QString format = StatusStrings::tr("%ld of %ld %@ selected",
                                             "status bar graphic/selection count indicator - X of Y objects selected");
    return fillFormat(format, {QString::number(selected), QString::number(total), noun});
}
