#pragma once
// The gear at the end of the ruler bar's row of palettes, and the popover it opens: a list of
// the ruler bar's palettes with a switch each, dragged into a new order.

#include "MiniPaletteConfiguration.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QToolButton>

class QListWidget;

class TAVLOUI_EXPORT MiniPaletteConfigurationView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 250;
    static constexpr int height = 300;

    explicit MiniPaletteConfigurationView(PaletteModel &model, QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }
    MiniPaletteConfiguration &configuration() { return m_configuration; }
    /// Fills the list from the ruler bar again.
    void reload();

private:
    MiniPaletteConfiguration m_configuration;
    QListWidget *m_list = nullptr;
};

class TAVLOUI_EXPORT PaletteGearMenuButton : public QToolButton
{
    Q_OBJECT

public:
    explicit PaletteGearMenuButton(PaletteModel *model, QWidget *parent = nullptr);
    /// Opens the configuration popover under the gear.
    void showConfiguration();
    MiniPaletteConfigurationView *configurationView() const { return m_view; }

private:
    PaletteModel *m_model;
    QPointer<MiniPaletteConfigurationView> m_view;
};
