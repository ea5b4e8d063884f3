#pragma once
// The bar at the foot of the stencil browser: on the left the choice of grid, list or canvas
// for the selected stencil (disabled, with nothing chosen, while no stencil or several are
// selected or the stencils load; search results and reference objects offer no canvas and
// keep their own choice); on the right the plus menu (new stencils, groups and sections,
// "Get More Stencils…") and the More menu of the selected stencils.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/Library/StencilDomain.h"

#include <TavloUI/ViewModel/MultipleValues.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <vector>

class QHBoxLayout;
class QToolButton;
class StencilViewDataSource;

class VANTATAVLOAPP_EXPORT StencilPaletteToolbar : public QWidget
{
    Q_OBJECT

public:
    static inline const QString MatchingObjectsModeKey = QStringLiteral("MatchingObjectsStencilViewMode");
    static inline const QString ReferenceObjectsModeKey = QStringLiteral("ReferenceObjectsStencilViewMode");

    explicit StencilPaletteToolbar(StencilViewDataSource &dataSource, QWidget *parent = nullptr);

    /// The source of the first selected stencil (none without one).
    StencilDomain currentDomain() const;
    /// Whether the mode control is disabled.
    bool isModeControlDisabled() const;
    /// The mode the control shows: -1 (none) while disabled.
    int shownMode() const;
    /// Chooses a mode as the control does.
    void chooseMode(int mode);
    /// The segments offered, in order (0 grid, 1 list, 2 canvas).
    std::vector<int> segments() const;
    /// The segments' buttons, in order.
    std::vector<QToolButton *> segmentButtons() const;
    QToolButton *plusButton() const { return m_plus; }
    QToolButton *moreButton() const { return m_more; }
    /// The title of the plus menu's section item.
    QString newSectionTitle() const;

private:
    void rebuildSegments();
    /// Shows a change of the mode or of what may be chosen (the segments are made again
    /// after the event that changed them).
    void modeDidChange();
    void fillPlusMenu(QMenu &menu);

    StencilViewDataSource &m_dataSource;
    QHBoxLayout *m_segmentsRow = nullptr;
    QWidget *m_modeControl = nullptr;
    std::vector<int> m_shownSegments;
    CallbackList<const MultipleValues<int> &> m_modeChanged;
    QToolButton *m_plus = nullptr;
    QToolButton *m_more = nullptr;
    NotificationToken m_modeTokens[2];
};
