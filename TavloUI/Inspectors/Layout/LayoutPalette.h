#pragma once
// The diagram layout palette: the layout type and, for it, the direction, spacings, line
// lengths, separations and overlap; the selected graphics' rank; automatic layout, whether
// unconnected graphics take part, and Lay Out Now. Help texts follow the rank and type shown.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class DocumentLayoutViewModel;
class QPushButton;
class QVBoxLayout;
class TavloViewModel;
enum class LayoutType;

class TAVLOUI_EXPORT LayoutPalette : public QWidget
{
    Q_OBJECT

public:
    LayoutPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    static void registerContent();

private:
    void buildSection();
    void refresh();
    /// The separation counts only while overlapping is prevented on every canvas shown.
    void applySeparationState();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<DocumentLayoutViewModel> m_viewModel;
    QWidget *m_objectRank = nullptr;
    QWidget *m_type = nullptr;
    QPushButton *m_layOutNow = nullptr;
    QPointer<QWidget> m_rankNote;
    QWidget *m_section = nullptr;
    QPointer<QWidget> m_separation;
    const ViewModelInspectedValue<VTModel, bool> *m_preventsOverlap = nullptr;
    std::optional<std::optional<LayoutType>> m_builtFor;
    std::vector<NotificationToken> m_tokens;
};
