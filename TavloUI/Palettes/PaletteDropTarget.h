#pragma once
// A region that takes palette drags: it accepts the palette payload while its owner says it may,
// shows that it is targeted (a bar or an outline in the accent colour), and hands the decoded
// payload to its owner on the drop. Payloads that do not read are logged and change nothing.

#include "PaletteDragData.h"
#include "PaletteType.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

#include <functional>

class TAVLOUI_EXPORT PaletteDropTarget : public QWidget
{
    Q_OBJECT

public:
    enum class Indicator { none, outline, bottomBar, fill };

    explicit PaletteDropTarget(QWidget *parent = nullptr);

    /// Runs on a drop of a payload that reads.
    std::function<void(const PaletteDragData &drag)> onDrop;
    /// Whether drops are taken now (default: always).
    std::function<bool()> acceptsDrops;
    /// Told when a drag starts or stops hovering over the target.
    std::function<void(bool targeted)> onTargetedChanged;
    void setIndicator(Indicator indicator) { m_indicator = indicator; }
    bool isTargeted() const { return m_targeted; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool takes(const QMimeData *mime) const;
    void setTargeted(bool targeted);

    Indicator m_indicator = Indicator::fill;
    bool m_targeted = false;
};

class PaletteModel;
class PaletteContainer;

/// What the palette drop targets do with a payload, each followed by removing the palettes from
/// where they were dragged out of.
namespace PaletteDrops {
/// A new group of the palettes at the end (or the top) of `container`.
TAVLOUI_EXPORT void addGroup(PaletteModel &model, PaletteContainer &container, const PaletteDragData &drag, bool append);
/// A new column holding a new group of the palettes, beside `container`.
TAVLOUI_EXPORT void addColumnBeside(PaletteModel &model, PaletteContainer &container, const PaletteDragData &drag,
                                    bool left);
/// A new last column of `group`.
TAVLOUI_EXPORT void addColumn(PaletteModel &model, const std::shared_ptr<class PaletteContainerGroup> &group,
                              const PaletteDragData &drag);

// The kinds of the hidden palettes where a drop target stands, so that its bar pulses while the
// palette model highlights one of them.
/// Above the column: the hidden groups before its first visible group.
TAVLOUI_EXPORT QList<PaletteType> hiddenTypesAbove(const PaletteContainer &container);
/// Beside the column, on its left or right: the hidden columns of its place between it and the
/// visible column next to it on that side (all of them to its right for the right side).
TAVLOUI_EXPORT QList<PaletteType> hiddenTypesBeside(const PaletteModel &model, const PaletteContainer &container,
                                                    bool left);
/// Lays the pulse for `types` over the bar `target` (nothing for none).
TAVLOUI_EXPORT void pulseForHidden(QWidget *target, const QList<PaletteType> &types, PaletteModel *model);
} // namespace PaletteDrops
