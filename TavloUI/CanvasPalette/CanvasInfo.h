#pragma once
// What a canvas row shows under the canvas's name: its page count and its size in the canvas's
// paper units (each can be switched off in the preferences), and the editable title binding of
// a canvas.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class VTModel;
class VTScale;

class TAVLOUI_EXPORT CanvasInfo : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char *ShowPageSizeKey = "ShowCanvasPageSizes";
    static constexpr const char *ShowDimensionsKey = "ShowCanvasDimensions";

    explicit CanvasInfo(VTModel &model, QWidget *parent = nullptr);
    ~CanvasInfo() override;

    /// "<width> x <height>" of the canvas's finite rectangle, in its paper units.
    static QString dimensionsText(const VTModel &model, const VTScale &scale);
    QString pageSizeText() const;
    QString dimensionsText() const;

    void refresh();

private:
    std::weak_ptr<VTModel> m_model;
    std::shared_ptr<VTScale> m_scale;
    int m_scaleObserver = 0;
    QLabel *m_pages;
    QLabel *m_dimensions;
    NotificationToken m_pagePreference;
    NotificationToken m_dimensionsPreference;
};

/// The canvas's title, read and written through the model; an empty title is not written.
TAVLOUI_EXPORT ControlBinding<QString> canvasTitleBinding(VTModel &model);
