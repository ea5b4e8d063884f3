#pragma once
// The margins palette: the document's page margins or the canvases' own, the four margins,
// the printable area and the paper size, which opens the page layout panel.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasLengthFields;
class MarginsViewModel;
class QLabel;
class QPushButton;
class TavloViewModel;

class TAVLOUI_EXPORT MarginsPalette : public QWidget
{
    Q_OBJECT

public:
    MarginsPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    ~MarginsPalette() override;
    static void registerContent();

private:
    void refresh();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<MarginsViewModel> m_viewModel;
    std::unique_ptr<CanvasLengthFields> m_lengths;
    QLabel *m_printableArea = nullptr;
    QPushButton *m_paperSize = nullptr;
    std::vector<NotificationToken> m_tokens;
};
