#pragma once
// The line palette: line type, tail and head ends, reversing, and in the full palette the end
// scales with their link, the corner radius, line hops and the line options.
//
//   full           type; tail, reverse, head; tail scale, link, head scale; corner radius;
//                  hops and the checkboxes
//   medium         type; tail, reverse, head
//   smart, hud     one row: type, tail, head, reverse (never disabled as a whole)
//   ruler          the palette's button, then type, tail, head and reverse; the button alone
//                  when the ruler bar is too narrow
//
// Every control is bound to the window's LineStyleViewModel; the rows are made again when the
// linked scales' placeholder changes, and otherwise follow the view model's refreshes.

#include <TavloUI/Inspectors/Line/LineStyleViewModel.h>

#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class TAVLOUI_EXPORT LinePaletteContents : public QWidget
{
    Q_OBJECT

public:
    LinePaletteContents(std::shared_ptr<LineStyleViewModel> viewModel, DisplayMode mode, QWidget *parent = nullptr);

    const std::shared_ptr<LineStyleViewModel> &viewModel() const { return m_viewModel; }
    /// What the head scale field shows while the end scales are linked: the tail scale, "--"
    /// for several, nothing without one; nothing while they are not linked.
    static std::optional<QString> linkedHeadPlaceholder(LineStyleViewModel &viewModel);
    /// The line type picker over `viewModel`: the types with their pictures, and their names
    /// with `titled`.
    static QWidget *lineTypePicker(const std::shared_ptr<LineStyleViewModel> &viewModel, bool titled);
    /// The tail or head end picker over `viewModel`: no end first, then every line end, the
    /// head's pictures drawn reversed.
    static QWidget *lineEndPicker(const std::shared_ptr<LineStyleViewModel> &viewModel, bool head);

private:
    void rebuild();
    void refresh();
    QWidget *typePicker();
    QWidget *arrowPicker(bool head);
    QWidget *reverseButton(bool bordered);
    QWidget *scaleField(bool head);
    QWidget *hopPicker();

    std::shared_ptr<LineStyleViewModel> m_viewModel;
    DisplayMode m_mode;
    std::optional<QString> m_builtPlaceholder;
    InspectorRebuild m_rebuild;
    NotificationToken m_refreshToken;
    std::vector<QWidget *> m_disabledWithViewModel;
};

class TAVLOUI_EXPORT LinePalette : public QWidget
{
    Q_OBJECT

public:
    LinePalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);
    /// Makes it the content of every line palette.
    static void registerContent();
};
