/*
 * Builds the items of a colour picker's options menu that act on an inspector: one for the
 * favourites, then the swaps that fit the inspector's display mode. Each item is a QAction
 * inserted before a given action and gathered in the list handed back to the caller. The items
 * reach the inspector through weak pointers, so an open menu does not keep it alive. Titles and
 * enabled states are worked out once, while the items are built; the colour for the favourites is
 * read again at the click.
 */
#include "ColorPickerOptionsMenu.h"

#include <TavloUI/ColorSwatches/ColorListSheets.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>

#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ColorPickerOptionsMenu", text);
}

using Inspector = std::shared_ptr<ColorInspectorViewModel>;

// Inserts the swap items and records them. Each add() inserts before the same action, so the items
// appear in the order of the calls.
struct Menu
{
    QMenu *menu;
    QAction *before;
    QList<QAction *> added;

    void add(const QString &text, const char *name, bool disabled, const Inspector &inspector,
             void (ColorInspectorViewModel::*action)())
    {
        auto *item = new QAction(text, menu);
        item->setObjectName(QString::fromLatin1(name));
        item->setEnabled(!disabled);
        const std::weak_ptr<ColorInspectorViewModel> weak = inspector;
        QObject::connect(item, &QAction::triggered, menu, [weak, action] {
            // lock() keeps the model alive for the length of the call; if the inspector went away
            // while the menu was open, the item does nothing.
            if (const auto model = weak.lock())
                ((*model).*action)();
        });
        menu->insertAction(before, item);
        added.append(item);
    }
};

/// Whether a side is there but does not draw: its swap with the text is disabled.
template<typename Element>
bool offSide(const MultipleValues<Element> &value)
{
    // Two tests come before draws(): there must be a single value, and it must not be null. When
    // either fails the answer is false, so this check alone leaves the swap enabled.
    const auto single = value.singleValue();
    return single && *single && !(*single)->draws();
}

} // namespace

QList<QAction *> ColorPickerOptionsMenu::addInspectorItems(QMenu *menu, QAction *before, const Inspector &inspector, bool hasNoColor)
{
    Menu items{menu, before, {}};
    if (!inspector)
        return items.added;

    // The favourites: remove a colour that is one (or like one) of them, else add it.
    const std::optional<VTColor> current = inspector->color().singleValue();
    const std::weak_ptr<ColorInspectorViewModel> weak = inspector;
    // The handler below captures this flag, so a click does what the title promised even if the
    // favourites changed while the menu was open.
    const bool isFavorite = current && inspector->favoritesContain(*current);
    auto *favorite = new QAction(isFavorite ? tr("Remove from Favorite Colors") : tr("Add to Favorite Colors"), menu);
    favorite->setObjectName(QStringLiteral("favoriteColorItem"));
    // A favourite can still be removed when the picker has no colour to edit; only adding needs
    // one.
    favorite->setEnabled(isFavorite || !hasNoColor);
    // A failed save is told at the button the menu belongs to.
    const QPointer<QWidget> owner = menu->parentWidget() ? menu->parentWidget() : menu;
    QObject::connect(favorite, &QAction::triggered, menu, [weak, isFavorite, owner] {
        const auto model = weak.lock();
        // Without a model or a single colour at the time of the click, the handler ends before it
        // touches the favourites.
        const std::optional<VTColor> color = model ? model->color().singleValue() : std::nullopt;
        if (!color)
            return;
        Error error;
        if (!(isFavorite ? model->removeFromFavorites(*color, &error) : model->addToFavorites(*color, &error)))
            ColorListSheets::reportNotSaved(owner, error);
    });
    menu->insertAction(before, favorite);
    items.added.append(favorite);

    const auto fill = inspector->fillColor().wrappedValue();
    const auto stroke = inspector->strokeColor().wrappedValue();
    // Without a text style or a single font colour this stays empty, and the fill case then offers
    // its two swaps separately.
    const std::optional<VTColor> font =
        inspector->textStyleViewModel() ? inspector->textStyleViewModel()->fontColor().wrappedValue().singleValue() : std::nullopt;
    // Only swaps with the text look at whether a side draws; fill with stroke depends on
    // hasNoColor alone.
    const bool fillSwapDisabled = hasNoColor || offSide(fill);
    const bool strokeSwapDisabled = hasNoColor || offSide(stroke);
    const auto fillElement = fill.singleValue();
    const auto strokeElement = stroke.singleValue();
    switch (inspector->displayMode()) {
    case ColorDisplaySetting::fill:
        // When stroke and text have similar colours, one item swaps the fill with both: a red fill
        // with black stroke and black text gets a single "Swap Colors". With no colour to edit
        // this branch is taken too, so the menu shows one disabled item instead of two.
        if (hasNoColor || (strokeElement && *strokeElement && font && (*strokeElement)->color().isSimilarToColor(*font))) {
            items.add(tr("Swap Colors"), "swapColorsItem", hasNoColor, inspector, &ColorInspectorViewModel::swapFillWithStrokeAndFont);
        } else {
            items.add(tr("Swap with Stroke Color"), "swapWithStrokeItem", hasNoColor, inspector,
                      &ColorInspectorViewModel::swapFillAndStroke);
            items.add(tr("Swap with Font Color"), "swapWithFontItem", fillSwapDisabled, inspector,
                      &ColorInspectorViewModel::swapFillAndFont);
        }
        break;
    case ColorDisplaySetting::stroke:
        items.add(tr("Swap with Fill Color"), "swapWithFillItem", hasNoColor, inspector, &ColorInspectorViewModel::swapFillAndStroke);
        items.add(tr("Swap with Font Color"), "swapWithFontItem", strokeSwapDisabled, inspector,
                  &ColorInspectorViewModel::swapStrokeAndFont);
        break;
    case ColorDisplaySetting::text:
        // The same folding seen from the text: a similar fill and stroke share one item, which is
        // disabled when the fill does not draw.
        if (hasNoColor
            || (fillElement && *fillElement && strokeElement && *strokeElement
                && (*fillElement)->color().isSimilarToColor((*strokeElement)->color()))) {
            items.add(tr("Swap Colors"), "swapColorsItem", fillSwapDisabled, inspector,
                      &ColorInspectorViewModel::swapFontWithFillAndStroke);
        } else {
            items.add(tr("Swap with Fill Color"), "swapWithFillItem", fillSwapDisabled, inspector,
                      &ColorInspectorViewModel::swapFillAndFont);
            items.add(tr("Swap with Stroke Color"), "swapWithStrokeItem", strokeSwapDisabled, inspector,
                      &ColorInspectorViewModel::swapStrokeAndFont);
        }
        break;
    case ColorDisplaySetting::custom:
        break;
    }
    return items.added;
}
