#pragma once
// The alignment palette: in the ruler bar its button and three strips (rows, columns, even
// spreading); elsewhere the align-to section ("Align:" strips and the "to:" choice of what the
// selection lines up with), and at full size also distribution, offset and the grid commands.

#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class AlignmentButtonGroup;
class AlignmentViewModel;
class NewUnitTextField;
class QComboBox;
class QHBoxLayout;
class TavloViewModel;

/// The "Align:" strips and the "to:" picker; the strips follow the chosen behaviour.
class TAVLOUI_EXPORT AlignToGroup : public QWidget
{
    Q_OBJECT

public:
    AlignToGroup(std::shared_ptr<AlignmentViewModel> viewModel, QWidget *parent = nullptr);
    QComboBox *behaviorPicker() const { return m_picker; }
    const std::vector<AlignmentButtonGroup *> &strips() const { return m_strips; }

private:
    void showStrips();
    void refresh();

    std::shared_ptr<AlignmentViewModel> m_viewModel;
    QWidget *m_alignRow = nullptr;
    QWidget *m_toRow = nullptr;
    QHBoxLayout *m_stripRow = nullptr;
    std::vector<AlignmentButtonGroup *> m_strips;
    int m_shownBehavior = -1;
    QComboBox *m_picker = nullptr;
    std::vector<NotificationToken> m_tokens;
};

class TAVLOUI_EXPORT AlignmentPalette : public QWidget
{
    Q_OBJECT

public:
    AlignmentPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    static void registerContent();

private:
    QWidget *rulerControls();
    void addFullSections(class QVBoxLayout *column);
    /// The spacing field, in the units of the canvas shown now.
    NewUnitTextField *offsetField();
    void refresh();
    /// A palette rule: the strip or button is off with fewer alignable graphics than `count`.
    std::function<bool()> fewerAlignableThan(size_t count) const;

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<AlignmentViewModel> m_viewModel;
    std::vector<QWidget *> m_needsOne;
    QWidget *m_offsetHolder = nullptr;
    InspectorRebuild m_offsetRebuild;
    std::vector<NotificationToken> m_tokens;
};
