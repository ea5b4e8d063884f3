#include "StencilDisplayControls.h"

#include "Preferences/AppearancePreferences.h"

#include <Vanta/ObservablePreference.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>

namespace StencilDisplayControls {

namespace {

QString tr(const char *text, const char *comment)
{
    return QCoreApplication::translate("StencilDisplayControls", text, comment);
}

} // namespace

int storedImageSize(PaletteControlSize size)
{
    switch (size) {
    case PaletteControlSize::mini:
    case PaletteControlSize::small:
        return 1;
    case PaletteControlSize::regular:
        return 2;
    case PaletteControlSize::large:
        return 3;
    case PaletteControlSize::extraLarge:
        break;
    }
    return 2;
}

void addHeading(QMenu &menu, const QString &title)
{
    QAction *heading = menu.addAction(title);
    heading->setEnabled(false);
}

void addPreviewSizeControls(QMenu &menu)
{
    addHeading(menu, tr("Preview Size", "stencil preview size: title"));
    auto *group = new QActionGroup(&menu);
    group->setExclusive(true);
    const PaletteControlSize current = PaletteConstants::shared().stencilImageSizeFromPreferences.get();
    const std::pair<QString, PaletteControlSize> choices[] = {
        {tr("Small", "stencil preview size: small"), PaletteControlSize::small},
        {tr("Medium", "stencil preview size: medium"), PaletteControlSize::regular},
        {tr("Large", "stencil preview size: large"), PaletteControlSize::large}};
    for (const auto &[title, size] : choices) {
        QAction *choice = menu.addAction(title);
        choice->setCheckable(true);
        choice->setChecked(size == current);
        group->addAction(choice);
        QObject::connect(choice, &QAction::triggered, &menu, [size = size] {
            AppearancePreferences::stencilPaletteImageSizeUpdate(storedImageSize(size));
        });
    }
}

void addStencilListControls(QMenu &menu)
{
    addHeading(menu, tr("Metadata", "stencil view type: title"));
    const std::pair<QString, QString> toggles[] = {{ShowNameKey, tr("Object Name", "Object Name")},
                                                   {ShowDimensionsKey, tr("Dimensions", "Dimensions")},
                                                   {ShowNotesKey, tr("Notes", "Notes")},
                                                   {ShowMetadataKey, tr("Custom Data", "Custom Data")}};
    for (const auto &[key, title] : toggles) {
        const auto setting = ObservablePreference<bool>::observable(key, true);
        QAction *toggle = menu.addAction(title);
        toggle->setCheckable(true);
        toggle->setChecked(setting->value());
        QObject::connect(toggle, &QAction::toggled, &menu, [setting](bool on) { setting->setValue(on); });
    }
}

void addSearchResultsControls(QMenu &menu)
{
    addHeading(menu, tr("Search Results", "search results"));
    QAction *hide = menu.addAction(tr("Hide Duplicate Matching Objects",
                                      "search results preference: hide duplicate matching objects"));
    hide->setCheckable(true);
    hide->setChecked(true);
    // Nothing stands behind it: the toggle reads on whatever is chosen.
    QObject::connect(hide, &QAction::toggled, hide, [hide](bool on) {
        if (!on)
            hide->setChecked(true);
    });
}

} // namespace StencilDisplayControls
