#pragma once
// The pop-ups of the action palette and the two small helpers of its file action: the items of
// the action kind, layer action, automation plug-in and action, and jump destination pop-ups;
// the drop target that takes a file for a file action; and the preview of an action's target.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Inspectors/Action/ActionViewModel.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>

#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QWidget;

namespace ActionPickers {

using KindPicker = MultipleValuesPickerExtended<VTLinkType>;
using LayerPicker = MultipleValuesPickerExtended<LayerActionType>;
using PluginPicker = MultipleValuesPickerExtended<std::optional<QString>>;
using JumpPicker = MultipleValuesPickerExtended<std::optional<ActionCanvasJump>>;

/// No Action, Open a URL, Open a File, Run JavaScript, Run Automation Action, Jump To…, Show
/// or Hide Layers, each with its picture.
TAVLOUI_EXPORT std::vector<KindPicker::Item> actionPickerItems();
/// The action kind pop-up over the view model's kind.
TAVLOUI_EXPORT KindPicker *actionPicker(const std::shared_ptr<ActionViewModel> &model);

/// "none" (grey when closed), "Show", "Hide", "Toggle".
TAVLOUI_EXPORT std::vector<LayerPicker::Item> layerActionPickerItems();
/// The pop-up of one layer's action; opening it makes that layer the only one chosen, then calls
/// `chosen` (the table shows the new choice).
TAVLOUI_EXPORT LayerPicker *layerActionPicker(VTLayer *layer, const std::shared_ptr<ActionViewModel> &model,
                                              std::function<void()> chosen = {});
/// The width of a pop-up holding None, Show, Hide and Toggle.
TAVLOUI_EXPORT int layerActionPopUpWidth();

/// The installed plug-ins in the query's order, or the disabled "No plug-ins found".
TAVLOUI_EXPORT std::vector<PluginPicker::Item> pluginPickerItems();
/// The chosen plug-in's actions by name (code-point order), or the disabled "No actions found".
TAVLOUI_EXPORT std::vector<PluginPicker::Item> pluginActionPickerItems(const ActionViewModel &model);
TAVLOUI_EXPORT PluginPicker *pluginPicker(const std::shared_ptr<ActionViewModel> &model);
TAVLOUI_EXPORT PluginPicker *pluginActionPicker(const std::shared_ptr<ActionViewModel> &model);

/// "Unsupported Legacy Action" (disabled, when a gathered jump is one), "Next Canvas",
/// "Previous Canvas", then the canvases a jump may name.
TAVLOUI_EXPORT std::vector<JumpPicker::Item> canvasJumpPickerItems(ActionViewModel &model);
TAVLOUI_EXPORT JumpPicker *canvasJumpPicker(const std::shared_ptr<ActionViewModel> &model);

} // namespace ActionPickers

/// Takes a dropped file as the file of a file action. It holds the view model weakly: a drop
/// after the window went is refused.
class TAVLOUI_EXPORT FileDropDelegate
{
public:
    FileDropDelegate(const std::shared_ptr<ActionViewModel> &model, VTLinkType linkType)
        : m_model(model), m_linkType(linkType)
    {
    }
    /// Whether the drop is taken. The first file of the drop becomes the file of every
    /// editable graphic on the next turn of the event loop; `refused` hears why a file could
    /// not be used. A drop without a file is taken and changes nothing.
    bool performDrop(const QMimeData *data, std::function<void(const QString &reason)> refused = {}) const;

private:
    std::weak_ptr<ActionViewModel> m_model;
    VTLinkType m_linkType;
};

/// Shows the target of an action: pictures and PDF documents in a preview window of the
/// application, anything else opened as the action would open it.
class TAVLOUI_EXPORT QLCoordinator
{
public:
    QUrl url;
    /// Shows `url` beside `parent`; answers false with `error` when nothing could be shown.
    bool show(QWidget *parent, QString *error = nullptr) const;
    /// The preview of a local picture or PDF file, or null for other targets and files that
    /// cannot be read.
    QWidget *makePreview(QWidget *parent, QString *error = nullptr) const;
};
