#pragma once
// The length fields of a canvas palette. Each canvas has its own units and drawing scale; the
// fields count in those of the canvas the window shows, and take the next canvas's as soon as
// another one is shown (on the view model's refresh that follows the switch).

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>

#include <memory>
#include <vector>

class CanvasInspectorViewModel;
class NewUnitTextField;

class TAVLOUI_EXPORT CanvasLengthFields
{
public:
    explicit CanvasLengthFields(std::shared_ptr<CanvasInspectorViewModel> viewModel);
    CanvasLengthFields(const CanvasLengthFields &) = delete;
    CanvasLengthFields &operator=(const CanvasLengthFields &) = delete;

    /// Makes `field` follow the current canvas from now on.
    void add(NewUnitTextField *field);
    /// Gives every field the current canvas's scale.
    void follow();

private:
    std::shared_ptr<CanvasInspectorViewModel> m_viewModel;
    std::vector<QPointer<NewUnitTextField>> m_fields;
    NotificationToken m_refreshToken;
};
