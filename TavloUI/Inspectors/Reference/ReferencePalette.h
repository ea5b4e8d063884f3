#pragma once
// The reference palette: the title of the selected reference instances' reference, one row per
// attribute they override (its button drops that override), "Remove All", and a gear menu with
// the inherited attributes. Everything it does goes through the window's reference view model.
// It looks the same in every display mode.

#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QMenu;
class QVBoxLayout;
class ReferenceViewModel;

class TAVLOUI_EXPORT ReferencePalette : public QWidget
{
    Q_OBJECT

public:
    explicit ReferencePalette(const PaletteEnvironment &environment, QWidget *parent = nullptr);

    void fillGearMenu(QMenu &menu);
    void refresh();
    static void registerContent();

private:
    std::shared_ptr<ReferenceViewModel> m_model;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_rows = nullptr;
    NotificationToken m_refreshToken;
};
