/*
 * Reads and changes which theme style each graphic follows, using graphics themselves as the
 * values: one placeholder means the theme is ignored, another means its base style, and the rest
 * are the theme's variants, told apart by pointer. The cells read through readStyle against the
 * theme that theme() finds, and the style cell writes through writeThemeStyle. updatePalette
 * gathers the cells first and then derives the disabled flags and the palette mode from them, so
 * its order matters. Commands on the editable graphics make their changes inside performEdit and
 * then call updatePalette. Previews are cached by style graphic.
 */
#include "GraphicThemeViewModel.h"

#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/Styles/StyleType.h>

#include <Vanta/CachedDowncast.h>

#include <QtGui/QPainter>

#include <algorithm>

namespace {

template<typename T>
size_t countOf(const GraphicList &graphics)
{
    return size_t(std::count_if(graphics.begin(), graphics.end(),
                                [](const GraphicPtr &g) { return cachedDowncast<const T>(g.get()) != nullptr; }));
}

} // namespace

GraphicThemeViewModel::GraphicThemeViewModel(TavloViewModel *viewModel) : GraphicInspectorViewModel(viewModel)
{
    // The cells are this view model's own and never outlive it: their closures may use `this`.
    m_style.configure(
        [this](Graphic &graphic) {
            return readStyle(graphic, [&graphic](const VTModel &theme) -> std::optional<GraphicPtr> {
                const auto variants = theme.variants();
                const int index = graphic.themeVariantIndex();
                // An index outside the theme's variants reads as the base style: with two
                // variants, 0 and 1 give a variant and 3 gives the placeholder.
                if (index >= 0 && size_t(index) < variants.size())
                    return GraphicPtr(variants[size_t(index)]);
                return baseStylePlaceholder();
            });
        },
        [this](Graphic &graphic, const GraphicPtr &style) { writeThemeStyle(graphic, style); });
    // Unlike the style cell, this one yields the theme's actual base graphic, not a placeholder.
    // Its writer is empty, so setting a value changes no graphic.
    m_baseStyle.configure(
        [this](Graphic &graphic) {
            return readStyle(graphic, [&graphic](const VTModel &theme) -> std::optional<GraphicPtr> {
                GraphicPtr styleGraphic = theme.themeGraphicForGraphic(graphic, true);
                // The first lookup may answer with one of the theme's variants. That is not a base
                // style, so the lookup is repeated with the flag off.
                if (styleGraphic && variantIndex(theme, styleGraphic) != Graphic::noThemeVariant)
                    styleGraphic = theme.themeGraphicForGraphic(graphic, false);
                return styleGraphic ? std::optional<GraphicPtr>(styleGraphic) : std::nullopt;
            });
        },
        [](Graphic &, const GraphicPtr &) {});
    m_role.configure([](Graphic &graphic) { return std::optional<GraphicRole>(graphic.role()); },
                     [](Graphic &graphic, const GraphicRole &role) { graphic.setRole(role); });
}

// One instance lives for the whole process, so a pointer comparison recognises it in every view
// model and menu.
const GraphicPtr &GraphicThemeViewModel::ignoreThemePlaceholder()
{
    static const GraphicPtr placeholder = ShapedGraphic::make(QRectF());
    return placeholder;
}

const GraphicPtr &GraphicThemeViewModel::baseStylePlaceholder()
{
    static const GraphicPtr placeholder = [] {
        GraphicPtr made = ShapedGraphic::make(QRectF());
        // The comparisons in this class go by pointer, not by this ID.
        made->setUniqueID(-1);
        return made;
    }();
    return placeholder;
}

// Finds the style by identity, so a copy that merely looks the same is not found and gives
// noThemeVariant. Callers differ in what they make of that: writeThemeStyle then does nothing,
// while applyThemeStyle takes it as the base style.
int GraphicThemeViewModel::variantIndex(const VTModel &theme, const GraphicPtr &style)
{
    const auto variants = theme.variants();
    const auto found = std::find_if(variants.begin(), variants.end(),
                                    [&style](const std::shared_ptr<ShapedGraphic> &v) { return v == style; });
    return found == variants.end() ? Graphic::noThemeVariant : int(found - variants.begin());
}

// Holds the checks both style cells share and leaves the rest to the function passed in. Without a
// theme the graphic contributes no value at all, which is different from ignoring the theme.
std::optional<GraphicPtr> GraphicThemeViewModel::readStyle(
    const Graphic &graphic, const std::function<std::optional<GraphicPtr>(const VTModel &)> &following) const
{
    const VTModelPtr shown = theme();
    if (!shown)
        return std::nullopt;
    // This comes before the variant index is looked at, because a graphic that stopped following
    // the theme may still carry an index.
    if (!graphic.followTheme())
        return ignoreThemePlaceholder();
    return following(*shown);
}

bool GraphicThemeViewModel::isThemeStyleGraphic(const Graphic &graphic) const
{
    VTModel *owner = graphic.model();
    return owner && (owner->isTheme() || owner == theme().get());
}

VTModelPtr GraphicThemeViewModel::theme() const
{
    TavloViewModel *window = viewModel();
    if (!window)
        return nullptr;
    // The displayed theme wins over the canvas's own. It is held weakly, so once it is gone the
    // canvas's theme takes over again.
    if (VTModelPtr shown = window->displayTheme.get().lock())
        return shown;
    VTModel *canvas = window->currentModel();
    return canvas ? canvas->theme() : nullptr;
}

GraphicList GraphicThemeViewModel::inspectedGraphics() const
{
    GraphicList graphics = GraphicInspectorViewModel::inspectedGraphics();
    // A group left in would be read like any other graphic and could turn a single style into a
    // multiple one.
    std::erase_if(graphics, [](const GraphicPtr &g) { return g->asGroup() != nullptr; });
    return graphics;
}

GraphicList GraphicThemeViewModel::editableGraphics() const
{
    GraphicList graphics = GraphicInspectorViewModel::editableGraphics();
    // Graphics on master canvases can be inspected but not restyled from here. A graphic without a
    // model stays in the list.
    std::erase_if(graphics, [](const GraphicPtr &g) { return g->model() && g->model()->isMasterModel(); });
    return graphics;
}

GraphicList GraphicThemeViewModel::editableGraphicsIncludingMasterCanvases() const
{
    return GraphicInspectorViewModel::editableGraphics();
}

// Writes one graphic for the style cell, and the identity of the style picks the branch. Overrides
// are not reset here, unlike in applyThemeStyle.
void GraphicThemeViewModel::writeThemeStyle(Graphic &graphic, const GraphicPtr &style)
{
    const VTModelPtr shown = theme();
    if (!shown || !style)
        return;
    if (style == ignoreThemePlaceholder()) {
        graphic.setFollowTheme(false);
        clearVariantOfMagnetic(graphic);
        return;
    }
    if (style == baseStylePlaceholder()) {
        graphic.setFollowTheme(true);
        clearVariantOfMagnetic(graphic);
        shown->applyToGraphic(graphic);
        auto *magnetic = dynamic_cast<VTMagneticGraphic *>(&graphic);
        VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
        if (magnetic && canvas) {
            // A magnetic graphic given the base style also takes the magnets tagged with the
            // canvas's default set. Without a current canvas there is no set to ask for, and the
            // magnets stay as they are.
            const int set = canvas->appearanceSettings()->defaultMagnetSet();
            GraphicReferenceContext::performWithoutInheritanceUpdates(
                [&] { magnetic->setMagnets(magnetic->magnetsWithTag(set)); });
        }
        return;
    }
    // A graphic that is not a variant of the shown theme is turned away before any setter runs, so
    // the target is left untouched.
    const int index = variantIndex(*shown, style);
    if (index == Graphic::noThemeVariant)
        return;
    // applyToGraphic is given only the graphic, so the flag and the index must already be on it
    // when the theme is applied.
    graphic.setFollowTheme(true);
    graphic.setThemeVariantIndex(index);
    shown->applyToGraphic(graphic);
}

void GraphicThemeViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    TavloViewModel *window = viewModel();
    // The theme editor's graphics get no theme style of their own here, so the cells are emptied
    // and the palette disabled. Observers are still told, or they would go on showing the previous
    // selection.
    if (window && window->inspectorSource() == GraphicInspectorSource::ThemeEditor) {
        m_style.reset();
        m_baseStyle.reset();
        m_role.reset();
        setDisabled(true);
        didRefresh();
        return;
    }
    const GraphicList inspected = inspectedGraphics();
    m_style.update(inspected, *this, MultipleValuesGathering::CollectAllValues);
    updateSelectedThemeStyles();
    const MultipleValues<GraphicPtr> &style = m_style.wrappedValue();
    // A single value disables the style only when it is the ignore placeholder. One graphic
    // ignoring the theme beside one on a variant makes a multiple value, which leaves it enabled.
    m_styleIsDisabled = style.isOne() ? *style.singleValue() == ignoreThemePlaceholder() : style.isNone();
    m_baseStyle.update(inspected, *this, MultipleValuesGathering::CollectAllValues);

    const GraphicList prototypes = toolPrototypeGraphics();
    GraphicList placed;
    for (const GraphicPtr &graphic : inspected)
        if (std::find(prototypes.begin(), prototypes.end(), graphic) == prototypes.end())
            placed.push_back(graphic);
    // The role is shown only if no tool prototype is inspected. With three graphics of which one
    // is a prototype, placed holds two, so the role is reset and m_inspectingToolGraphics becomes
    // true.
    if (placed.size() == inspected.size())
        m_role.update(placed, *this, MultipleValuesGathering::CollectAllValues);
    else
        m_role.reset();
    m_inspectingToolGraphics = placed.size() < inspected.size();

    const GraphicList editable = editableGraphics();
    if (!editable.empty()) {
        const size_t lines = countOf<LineGraphic>(editable);
        const size_t shapes = countOf<ShapedGraphic>(editable);
        // The mode flips only when every editable graphic is of the other kind. A mixed selection
        // keeps the mode, and so does text mode. The member is set directly because
        // updateFavoriteStylesDisabled runs further down anyway.
        if (stylesPaletteMode() == StylesPaletteMode::line && shapes == editable.size())
            m_stylesPaletteMode.set(StylesPaletteMode::shape);
        else if (stylesPaletteMode() == StylesPaletteMode::shape && lines == editable.size())
            m_stylesPaletteMode.set(StylesPaletteMode::line);
    }
    // The base preview depends on which graphics are editable, so it is dropped on each update.
    // Previews of variants stay until clearCachedPreviews.
    m_cachedThemePreviews.erase(baseStylePlaceholder());
    // Following a theme is itself a reference to its style graphic; another reference (a
    // symbol's master) decides the graphic's look instead of the theme.
    const GraphicPtr firstReference = editable.empty() ? nullptr : editable.front()->referenceGraphic();
    // Only the first editable graphic's reference is examined, and it stands for the whole
    // selection.
    if (disabled() || editable.empty() || (firstReference && !isThemeStyleGraphic(*firstReference)))
        m_themeCheckboxIsDisabled = true;
    else
        m_themeCheckboxIsDisabled = style.isNone();
    updateFavoriteStylesDisabled();
    // This comes last so that observers read flags that already match the new values.
    didRefresh();
}

void GraphicThemeViewModel::setStylesPaletteMode(StylesPaletteMode mode)
{
    m_stylesPaletteMode.set(mode);
    updateFavoriteStylesDisabled();
}

// Depends on the disabled state, the palette mode and the editable graphics, so it has to run
// again after a change to any of them. One matching graphic is enough: a single line among ten
// shapes enables the line styles.
void GraphicThemeViewModel::updateFavoriteStylesDisabled()
{
    if (disabled()) {
        m_favoriteStylesDisabled = true;
        return;
    }
    const GraphicList editable = editableGraphics();
    switch (stylesPaletteMode()) {
    case StylesPaletteMode::line:
        m_favoriteStylesDisabled = countOf<LineGraphic>(editable) == 0;
        break;
    case StylesPaletteMode::shape:
        m_favoriteStylesDisabled = countOf<ShapedGraphic>(editable) == 0;
        break;
    case StylesPaletteMode::text:
        m_favoriteStylesDisabled = false;
        break;
    }
}

void GraphicThemeViewModel::updateSelectedThemeStyles()
{
    std::optional<StyleSet> now = m_style.wrappedValue().allValues();
    if (now != m_selectedThemeStyles)
        m_selectedThemeStyles = std::move(now);
}

// Applies a style and discards the graphics' own overrides. A style that is not a variant of the
// shown theme gives noThemeVariant and so ends as the base style.
void GraphicThemeViewModel::applyThemeStyle(const GraphicPtr &style)
{
    const VTModelPtr shown = theme();
    if (!shown)
        return;
    const int index = variantIndex(*shown, style);
    // The list is taken once, so the edit and the gathering after it cover the same graphics.
    const GraphicList editable = editableGraphics();
    performEdit([&] {
        for (const GraphicPtr &graphic : editable) {
            if (graphic->isLocked())
                continue;
            if (graphic->themeVariantIndex() != index)
                graphic->setThemeVariantIndex(index);
            graphic->setFollowTheme(true);
            // Overrides go first and the theme is applied afterwards, so its values land on a
            // graphic already reset.
            graphic->resetInheritance();
            shown->applyToGraphic(*graphic);
        }
    });
    m_style.update(editable, *this, MultipleValuesGathering::CollectAllValues);
    updateSelectedThemeStyles();
    updatePalette();
}

// Puts the graphics back under the theme without their overrides. Only magnetic graphics lose
// their variant index; others keep theirs. Without a theme nothing changes.
void GraphicThemeViewModel::resetTheme()
{
    const VTModelPtr shown = theme();
    if (!shown)
        return;
    performEdit([&] {
        for (const GraphicPtr &graphic : editableGraphics()) {
            clearVariantOfMagnetic(*graphic);
            graphic->setFollowTheme(true);
            graphic->resetInheritance();
            shown->applyToGraphic(*graphic);
        }
    });
    updatePalette();
}

// Needs no theme and applies none: just the follow flag and, on magnetic graphics, the variant
// index are changed.
void GraphicThemeViewModel::clearTheme()
{
    performEdit([&] {
        for (const GraphicPtr &graphic : editableGraphics()) {
            graphic->setFollowTheme(false);
            clearVariantOfMagnetic(*graphic);
        }
    });
    updatePalette();
}

// Looks at the canvas selection itself, not at the inspected graphics, so groups are not filtered
// out here.
bool GraphicThemeViewModel::canvasSelectionHasThemeStyleOverrides() const
{
    VTSelection *selection = viewModel() ? viewModel()->currentSelection() : nullptr;
    return selection && hasThemeStyleOverrides(selection->selectedGraphics());
}

bool GraphicThemeViewModel::hasThemeStyleOverrides(const GraphicList &graphics)
{
    // Overrides count only on a graphic that follows the theme; one that ignores it has nothing to
    // override.
    return std::any_of(graphics.begin(), graphics.end(),
                       [](const GraphicPtr &g) { return g->hasStyleOverrides() && g->followTheme(); });
}

void GraphicThemeViewModel::clearVariantOfMagnetic(Graphic &graphic)
{
    if (dynamic_cast<VTMagneticGraphic *>(&graphic))
        graphic.setThemeVariantIndex(Graphic::noThemeVariant);
}

void GraphicThemeViewModel::clearCanvasSelectionThemeStyleOverrides()
{
    TavloViewModel *window = viewModel();
    VTSelection *selection = window ? window->currentSelection() : nullptr;
    if (!selection || window->readOnly())
        return;
    performEdit([&] {
        for (const GraphicPtr &graphic : selection->selectedGraphics()) {
            const VTLayer *layer = graphic->layer();
            // The selection is not filtered for editing, so locked graphics, graphics on locked
            // layers and those without a layer are passed over here.
            if (graphic->isLocked() || !layer || layer->isLocked() || !graphic->followTheme())
                continue;
            graphic->resetInheritance();
            // Each graphic takes the theme of its own canvas, not the one on display. If there is
            // none, its overrides are still reset.
            if (VTModel *canvas = graphic->model())
                if (const VTModelPtr own = canvas->theme())
                    own->applyToGraphic(*graphic);
        }
    });
}

bool GraphicThemeViewModel::selectionHasThemeStyle(const MultipleValues<GraphicPtr> &style) const
{
    const MultipleValues<GraphicPtr> &current = m_style.wrappedValue();
    if (current.isOne())
        return style.isOne() && *style.singleValue() == *current.singleValue();
    if (current.isNone())
        return false;
    // Several values may be known without the set of them having been kept; then nothing can be
    // matched. With a set of A and B, a single B matches and a single C does not.
    const std::optional<StyleSet> &all = current.multipleSet();
    if (!all)
        return false;
    if (style.isOne() && all->count(*style.singleValue()))
        return true;
    const MultipleValues<GraphicPtr> &base = m_baseStyle.wrappedValue();
    if (style == base && base.isMultiple() && base.multipleSet())
        return std::any_of(base.multipleSet()->begin(), base.multipleSet()->end(),
                           [&all](const GraphicPtr &g) { return all->count(g) > 0; });
    return false;
}

// Works on master canvases too, and needs no theme.
void GraphicThemeViewModel::applySavedStyle(const Graphic &style)
{
    const GraphicList targets = editableGraphicsIncludingMasterCanvases();
    if (targets.empty())
        return;
    performEdit([&] {
        for (const GraphicPtr &graphic : targets) {
            const GraphicPtr reference = graphic->referenceGraphic();
            // A reference to a theme's style graphic is cut before the saved style goes on, so the
            // graphic no longer refers to the theme for its look. Other references, such as a
            // symbol's master, are kept.
            if (reference && isThemeStyleGraphic(*reference)) {
                clearVariantOfMagnetic(*graphic);
                graphic->setReferenceGraphic(nullptr);
            }
            StylesManager::shared().applyStyle(style, *graphic);
        }
    });
    updatePalette();
}

QImage GraphicThemeViewModel::circleImage()
{
    static const QImage image = [] {
        QImage made(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QPainter painter(&made);
        painter.setRenderHint(QPainter::Antialiasing);
        // The circle is centred: 4.5 + 23 + 4.5 makes the 32 pixels of the image.
        const QRectF circle(4.5, 4.5, 23, 23);
        painter.setPen(QPen(QColor(90, 90, 90), 1.5));
        painter.drawEllipse(circle);
        painter.setBrush(QColor(90, 90, 90));
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -90 degrees and sweeping 180 fills the right half.
        painter.drawPie(circle, -90 * 16, 180 * 16);
        return made;
    }();
    return image;
}

// Draws a variant from its own graphic, but the base style from the editable graphics, since
// different kinds of graphic can have different bases. Fallback images are not cached, so the next
// call tries again.
QImage GraphicThemeViewModel::themePreview(const GraphicPtr &style)
{
    if (auto cached = m_cachedThemePreviews.find(style); cached != m_cachedThemePreviews.end())
        return cached->second;
    if (style != baseStylePlaceholder()) {
        if (!style)
            return {};
        const QImage image = ThemeViewModel::generateStylePreview(*style);
        m_cachedThemePreviews.emplace(style, image);
        return image;
    }
    const VTModelPtr shown = theme();
    if (!shown)
        return circleImage();
    const size_t variants = shown->variants().size();
    StyleSet bases;
    for (const GraphicPtr &graphic : editableGraphics()) {
        const int index = graphic->themeVariantIndex();
        // Graphics on an existing variant say nothing about the base style. An index past the end
        // counts as base, as it does when the style is read.
        if (index != Graphic::noThemeVariant && size_t(index) < variants)
            continue;
        if (GraphicPtr base = shown->themeGraphicForGraphic(*graphic, false))
            bases.insert(std::move(base));
    }
    // Two graphics sharing one base graphic give a set of one and a real preview. A second base,
    // or none, gives the half-filled circle.
    if (bases.size() != 1)
        return circleImage();
    const QImage image = ThemeViewModel::generateStylePreview(**bases.begin());
    m_cachedThemePreviews.emplace(style, image);
    return image;
}

void GraphicThemeViewModel::clearCachedPreviews()
{
    m_cachedThemePreviews.clear();
}

ThemeMenuState GraphicThemeViewModel::baseStyleMenuState() const
{
    std::optional<StyleSet> all = m_style.wrappedValue().allValues();
    if (!all)
        return ThemeMenuState::off;
    // Graphics that ignore the theme have no say here: base plus ignoring is on, while base plus a
    // variant is mixed.
    all->erase(ignoreThemePlaceholder());
    if (all->empty() || !all->count(baseStylePlaceholder()))
        return ThemeMenuState::off;
    return all->size() == 1 ? ThemeMenuState::on : ThemeMenuState::mixed;
}

// Compares stored indices, so it needs no theme. If all follow variant 1, index 1 is on; if
// another graphic ignores the theme, it is mixed. With variants 0 and 1 in use, both are mixed and
// 2 is off.
ThemeMenuState GraphicThemeViewModel::variantMenuState(int index) const
{
    const GraphicList inspected = inspectedGraphics();
    std::unordered_set<int> variants;
    bool allFollow = true;
    for (const GraphicPtr &graphic : inspected) {
        if (graphic->followTheme())
            variants.insert(graphic->themeVariantIndex());
        else
            allFollow = false;
    }
    if (variants.size() == 1 && variants.count(index))
        return allFollow ? ThemeMenuState::on : ThemeMenuState::mixed;
    return variants.count(index) ? ThemeMenuState::mixed : ThemeMenuState::off;
}

ThemeMenuState GraphicThemeViewModel::ignoresThemeMenuState() const
{
    bool ignoring = false;
    bool following = false;
    for (const GraphicPtr &graphic : inspectedGraphics())
        (graphic->followTheme() ? following : ignoring) = true;
    // The two flags are equal when both kinds are present, and also when nothing is inspected, so
    // an empty selection reads as mixed.
    if (ignoring == following)
        return ThemeMenuState::mixed;
    return ignoring ? ThemeMenuState::on : ThemeMenuState::off;
}

// Takes the variant from the canvas's own theme. A negative index or one past the last variant
// does nothing.
void GraphicThemeViewModel::variantMenuAction(int index)
{
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    const VTModelPtr own = canvas ? canvas->theme() : nullptr;
    if (!own || index < 0)
        return;
    const auto variants = own->variants();
    if (size_t(index) < variants.size())
        applyThemeStyle(variants[size_t(index)]);
}
