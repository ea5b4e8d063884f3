#pragma once
// The cards a rounded sidebar draws its palette groups with. A fixed-height group shows its tab
// header and selected palette on a rounded card, with a chevron that switches the palette between
// its full and compact form; a flexible group asks for at least 230 points; a collapsed group, or
// a card offered less height than it needs, shows the header alone (its tabs then open their
// palettes in popovers). Every card ends with a drop strip that adds dropped palettes as a new
// group below it. In a compact column each group is a column of palette buttons.

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteRecordView.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class PaletteModel;

/// The strip below a group: palettes dropped there become a new group after it.
class TAVLOUI_EXPORT PaletteTabGroupFooterView : public QWidget
{
    Q_OBJECT

public:
    PaletteTabGroupFooterView(const PaletteContainerPtr &container, qsizetype cellIndex,
                              const PaletteEnvironment &environment, QWidget *parent = nullptr);
};

class TAVLOUI_EXPORT RoundedPaletteTabGroupCollapsedPaletteView : public QWidget
{
    Q_OBJECT

public:
    RoundedPaletteTabGroupCollapsedPaletteView(const PaletteContainerPtr &container, const PaletteGroupPtr &group,
                                               qsizetype cellIndex, const PaletteEnvironment &environment,
                                               QWidget *parent = nullptr);
};

/// The card of a fixed-height group (`flexible` false) or of a flexible one.
class QToolButton;

class TAVLOUI_EXPORT RoundedPaletteView : public PaletteRecordView
{
    Q_OBJECT

public:
    /// The least height a flexible card asks for while it shows its full form.
    static constexpr int flexibleMinimumHeight = 230;

    RoundedPaletteView(const PaletteContainerPtr &container, const PaletteGroupPtr &group, qsizetype cellIndex,
                       bool flexible, const PaletteEnvironment &environment, QWidget *parent = nullptr);

    /// The chevron's action: full becomes medium and medium full; other modes stay.
    static void toggleDisplayMode(PaletteContainer &container, Palette &palette);
    /// The chevron that switches `palette` between its full and its medium form.
    static QToolButton *displayModeChevron(const PaletteContainerPtr &container, const PalettePtr &palette);
    /// Once the window has restored its state: the group's remembered palette (when it is
    /// visible) becomes selected, and a group remembered as collapsed is collapsed.
    static void restoreGroupState(PaletteGroup &group, PaletteContainer &container, const PaletteModel &model);
    /// Whether the full card shows now (false: the header-only form).
    bool showsFullCard() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void build() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseForm();

    PaletteContainerPtr m_container;
    PaletteGroupPtr m_group;
    qsizetype m_cellIndex;
    bool m_flexible;
    QWidget *m_full = nullptr;
    QWidget *m_collapsed = nullptr;
};

class TAVLOUI_EXPORT RoundedCompactPaletteView : public QWidget
{
    Q_OBJECT

public:
    RoundedCompactPaletteView(const PaletteContainerPtr &container, const PaletteGroupList &groups,
                              const PaletteEnvironment &environment, QWidget *parent = nullptr);
};

namespace RoundedPaletteCards {
/// The card of `group` as a rounded sidebar's column shows it.
TAVLOUI_EXPORT QWidget *card(const PaletteGroupPtr &group, const PaletteContainerPtr &container, qsizetype cellIndex,
                             const PaletteEnvironment &environment);
} // namespace RoundedPaletteCards
