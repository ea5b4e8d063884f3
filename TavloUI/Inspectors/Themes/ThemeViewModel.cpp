/*
 * Tracks the theme and the scope of the inspected canvases and carries out the commands on them:
 * choosing and reverting themes, giving variants to graphics and resetting a canvas.
 * updatePalette() reads the canvases into combined values, and singleTheme(), on which most other
 * methods rest, answers from these values and not from the canvases. Whatever sets themes on
 * canvases must therefore call updatePalette() afterwards. Between such updates, graphic change
 * notices drop just the cached pictures they affect. Changes to the canvases and their graphics
 * are made inside performEdit().
 */
#include "ThemeViewModel.h"

#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Themes/DocumentThemes.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>

#include <algorithm>

// The default threshold is warnings, so the debug message of resetGraphicsOnCanvas() stays silent
// unless logging rules turn it on.
Q_LOGGING_CATEGORY(themesLog, "vantatavlo.themes", QtWarningMsg)

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ThemeViewModel", text);
}

} // namespace

ThemeViewModel::ThemeViewModel(TavloViewModel *viewModel)
    : ModelInspectorViewModel(viewModel),
      m_theme([](VTModel &canvas) -> std::optional<VTModelPtr> {
                  // A canvas without a theme answers with no value at all, as opposed to a value
                  // holding a null pointer.
                  VTModelPtr theme = canvas.theme();
                  return theme ? std::optional<VTModelPtr>(std::move(theme)) : std::nullopt;
              },
              [](VTModel &canvas, const VTModelPtr &theme) { canvas.setTheme(theme); }),
      m_canvasScope([](VTModel &canvas) { return std::optional<VTThemeScope>(canvas.themeScope()); },
                    [](VTModel &canvas, const VTThemeScope &scope) { canvas.setThemeScope(scope); })
{
    // The sample the previews are built on: two 40 by 40 shapes joined by a line. The line runs
    // from x 70, the right edge of the first (30 + 40), to x 200, the left edge of the second, at
    // y 28, half way down both (8 + 20).
    m_previewModel = std::make_shared<VTModel>();
    m_startGraphic = ShapedGraphic::make(QRectF(30, 8, 40, 40));
    m_endGraphic = ShapedGraphic::make(QRectF(200, 8, 40, 40));
    m_lineGraphic = LineGraphic::make({QPointF(70, 28), QPointF(200, 28)});
    m_backgroundGraphicViewModel = std::make_shared<ThemeBackgroundGraphicViewModel>(viewModel);
    // The line's label at its middle, sized by its text.
    m_lineLabel = m_lineGraphic->createLabel(ShapedGraphic::make(QRectF(0, 0, 40, 14)));
    // The created label comes back as a general graphic, and the settings below exist only on
    // solid ones.
    if (auto *label = dynamic_cast<SolidGraphic *>(m_lineLabel.get())) {
        label->setAutoWrap(false);
        label->setAutosizing(1);
    }
    // Created before the window has a document: every document's changes are heard, and
    // graphicsDidChange() keeps those of the inspected theme.
    NotificationCenter &center = viewModel ? viewModel->notificationCenter() : NotificationCenter::defaultCenter();
    m_graphicsToken = center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), nullptr,
        [this](const Notification &notification) { graphicsDidChange(notification); });
}

ThemeViewModel::~ThemeViewModel() = default;

void ThemeViewModel::setResetAppliesToUnthemedGraphics(bool applies)
{
    // The flag is stored even without an alert. With one, its first button is renamed to say what
    // the reset will cover.
    m_resetAppliesToUnthemedGraphics = applies;
    if (m_resetGraphicsAlert)
        setTitleForButtonAtIndex(m_resetGraphicsAlert, applies ? tr("Reset All Graphics") : tr("Reset Themed Graphics"), 0);
}

void ThemeViewModel::setResetGraphicsAlert(QMessageBox *alert)
{
    // Stored before the call below, so that it is the new alert's button that gets the title. Each
    // alert thus starts with the narrower choice of themed graphics only, whatever was chosen in
    // the last one.
    m_resetGraphicsAlert = alert;
    setResetAppliesToUnthemedGraphics(false);
}

// Refresh and notices --------------------------------------------------------------------------

void ThemeViewModel::updatePalette()
{
    InspectorViewModel::updatePalette();
    m_backgroundGraphicViewModel->updatePalette();
    // The order matters here. The pictures are emptied after the theme has its new value, so a
    // tile repainting in answer to that notice draws the new theme. didRefresh() comes last
    // because its observers, such as the row of variants, read the values set above.
    m_cachedThemePreview = QImage();
    const std::vector<VTModelPtr> canvases = inspectedModels();
    m_canvasScope.update(canvases, *this);
    m_theme.update(canvases, *this);
    m_cachedThemePreviews.setAlways({});
    didRefresh();
}

void ThemeViewModel::invalidate()
{
    // The background's view model is owned here and gets its updates and its invalidation through
    // this one.
    m_backgroundGraphicViewModel->invalidate();
    ModelInspectorViewModel::invalidate();
}

void ThemeViewModel::graphicsDidChange(const Notification &notification)
{
    // Changes are heard from all documents, so anything outside the one inspected theme is dropped
    // first. With no theme or several there is nothing to compare with.
    const VTModelPtr theme = singleTheme();
    if (!theme || !GraphicsDidChangeNotificationAffectsModel(notification, *theme))
        return;
    const QVariant value = notification.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicKey));
    Graphic *graphic = value.canConvert<Graphic *>() ? value.value<Graphic *>() : nullptr;
    if (!graphic)
        return;
    // The canvas background shows in the picture of the whole theme, which is cached apart from
    // the pictures of the styles.
    if (graphic == theme->canvasBackgroundGraphic().get())
        invalidateThemePreview();
    // The graphic is looked up in the theme by identity; one that is not itself a style's graphic
    // gives no style and leaves the cache alone.
    if (const std::optional<ThemeStyle> style = themeStyle(*graphic))
        removeCachedPreview(*style);
    // The variants inherit from the base shape style: their pictures change with it.
    if (graphic == theme->solidGraphic().get())
        for (const GraphicPtr &instance : graphic->referenceInstances())
            if (const std::optional<ThemeStyle> style = instance ? themeStyle(*instance) : std::nullopt)
                removeCachedPreview(*style);
}

void ThemeViewModel::removeCachedPreview(const ThemeStyle &style)
{
    // Setting the cache notifies its observers, so a style without a cached picture returns early
    // and causes no repaint.
    if (!m_cachedThemePreviews.get().count(style))
        return;
    PreviewCache previews = m_cachedThemePreviews.get();
    previews.erase(style);
    m_cachedThemePreviews.setAlways(std::move(previews));
}

// Themes and styles ----------------------------------------------------------------------------

std::unordered_set<VTModelPtr> ThemeViewModel::inspectedThemes() const
{
    // A set, so canvases that share a theme count once: three canvases of which two share give two
    // themes. Canvases without a theme are left out, so it holds no null.
    std::unordered_set<VTModelPtr> themes;
    for (const VTModelPtr &canvas : inspectedModels())
        if (VTModelPtr theme = canvas ? canvas->theme() : nullptr)
            themes.insert(std::move(theme));
    return themes;
}

// Null stands both for no theme and for several. The answer is as of the last updatePalette().
VTModelPtr ThemeViewModel::singleTheme() const
{
    const MultipleValues<VTModelPtr> &value = m_theme.wrappedValue();
    return value.isOne() ? *value.singleValue() : nullptr;
}

VTModel *ThemeViewModel::themeToSave(const TavloViewModel &window)
{
    // Static, so it goes by the window's canvases and not by the values of an inspector. The
    // current canvas stands in when none is selected.
    std::vector<VTModelPtr> canvases = window.selectedCanvases();
    if (canvases.empty() && window.currentModel())
        canvases.push_back(window.currentModel()->shared_from_this());
    VTModelPtr theme;
    for (const VTModelPtr &canvas : canvases) {
        VTModelPtr own = canvas ? canvas->theme() : nullptr;
        // One canvas without a theme is enough to answer null, even if all the others agree.
        if (!own || (theme && own != theme))
            return nullptr;
        theme = own;
    }
    // The local shared pointer ends here; the canvas that uses the theme is what keeps the
    // returned pointer valid.
    return theme.get();
}

std::optional<std::vector<std::shared_ptr<ShapedGraphic>>> ThemeViewModel::themeVariants() const
{
    // No value means there is no single theme, while an empty list means a theme without variants.
    // Callers tell the two apart.
    const VTModelPtr theme = singleTheme();
    if (!theme)
        return std::nullopt;
    return theme->variants();
}

GraphicPtr ThemeViewModel::styleGraphic(const VTModel &theme, const ThemeStyle &style) const
{
    if (!style.isVariant())
        return theme.styleGraphic(style);
    const auto variants = theme.variants();
    // A negative index turns into a very large one when cast, so this one comparison catches both
    // ends of the range and gives null.
    return size_t(style.variantIndex()) < variants.size() ? GraphicPtr(variants[size_t(style.variantIndex())]) : nullptr;
}

void ThemeViewModel::clearThemeStyleSelection()
{
    setThemeStyleSelection(std::nullopt);
}

GraphicList ThemeViewModel::selectedStyleGraphics() const
{
    const VTModelPtr theme = singleTheme();
    const std::optional<ThemeStyle> &style = themeStyleSelection();
    if (!theme || !style)
        return {};
    GraphicPtr graphic = styleGraphic(*theme, *style);
    // A selected variant that the theme no longer has gives a null graphic, and so an empty list.
    return graphic ? GraphicList {std::move(graphic)} : GraphicList {};
}

QString ThemeViewModel::inspectedThemeGraphicTitle() const
{
    const std::optional<ThemeStyle> &style = themeStyleSelection();
    if (!style)
        return {};
    if (style->isVariant()) {
        const auto variants = themeVariants();
        // The style selection may point past the present theme's variants; the title is then
        // empty.
        if (!variants || size_t(style->variantIndex()) >= variants->size())
            return {};
        return tr("Variant ") + QString::number(style->variantIndex() + 1);
    }
    switch (style->role()) {
    case ThemeStyle::Role::Shape:
        return tr("Shape");
    case ThemeStyle::Role::Connection:
        return tr("Connection");
    case ThemeStyle::Role::Line:
        return tr("Line");
    case ThemeStyle::Role::Text:
        return tr("Text");
    case ThemeStyle::Role::Label:
        return tr("Label");
    }
    return {};
}

QString ThemeViewModel::inspectedThemeGraphicDescription() const
{
    const std::optional<ThemeStyle> &style = themeStyleSelection();
    if (!style)
        return {};
    // The text depends on the kind of style alone, so no theme is consulted.
    if (style->isVariant())
        return tr("Variant styles inherit from the base shape style and are typically complementary alternatives.");
    switch (style->role()) {
    case ThemeStyle::Role::Shape:
        return tr("This is the default style for newly-drawn shapes.");
    case ThemeStyle::Role::Connection:
        return tr("This is the default style for newly-drawn connection lines. (See the Canvas Appearance inspector for "
                  "other default line settings.)");
    case ThemeStyle::Role::Line:
        return tr("This is the default style for newly-drawn standalone lines. (See the Canvas Appearance inspector for "
                  "other default line settings.)");
    case ThemeStyle::Role::Text:
        return tr("This is the default style for newly-drawn text objects.");
    case ThemeStyle::Role::Label:
        return tr("This is the default style for newly-created line labels.");
    }
    return {};
}

std::optional<ThemeStyle> ThemeViewModel::themeStyle(const Graphic &graphic) const
{
    const VTModelPtr theme = singleTheme();
    if (!theme)
        return std::nullopt;
    // The reverse of styleGraphic(): the graphic must be the style's own object, and one that
    // merely inherits from a style is not found. The roles are tried before the variants.
    for (int number = 0; number < ThemeStyle::roleCount; ++number) {
        const std::optional<ThemeStyle> role = ThemeStyle::roleStyle(number);
        if (role && theme->styleGraphic(*role).get() == &graphic)
            return role;
    }
    // Variants are shaped graphics, so a graphic of another kind needs no search among them.
    if (!dynamic_cast<const ShapedGraphic *>(&graphic))
        return std::nullopt;
    const auto variants = theme->variants();
    const auto found = std::find_if(variants.begin(), variants.end(), [&](const auto &v) { return v.get() == &graphic; });
    if (found == variants.end())
        return std::nullopt;
    // The style is named by its position in the list at this moment, and a change in the variants'
    // order gives the same graphic another style.
    return ThemeStyle::variant(int(found - variants.begin()));
}

// False means nothing was changed: the inspected canvases must agree on one scope.
bool ThemeViewModel::replace(const VTModelPtr &newTheme)
{
    // The theme picker says why (ThemePicker::save).
    if (!m_canvasScope.wrappedValue().isOne())
        return false;
    // A theme from the theme lists stays theirs: the canvases get one copy of it, which keeps it
    // as their original state, so edits stay in this document and the theme can be reverted.
    // Themes already used in the document stay shared.
    TavloViewModel *window = viewModel();
    // Called once ahead of the loop, so that all inspected canvases end up with the same theme
    // object and count as having a single theme afterwards.
    const VTModelPtr chosen = DocumentThemes::takeIn(window ? window->portfolio.get() : nullptr, newTheme);
    performEdit([&] {
        for (const VTModelPtr &canvas : inspectedModels())
            if (canvas)
                canvas->setTheme(chosen);
    });
    // The canvases changed behind the stored values; until this call singleTheme() would still
    // answer the old theme.
    updatePalette();
    return true;
}

// Variants and resets on the canvas ------------------------------------------------------------

GraphicList ThemeViewModel::editableSelectedGraphics() const
{
    // A read-only window gives an empty list, so giveSelectionVariant() needs no test of its own.
    TavloViewModel *window = viewModel();
    WindowControllerInterface *controller = window ? window->tavloWindowController() : nullptr;
    if (!controller || window->readOnly())
        return {};
    GraphicList editable = controller->selectedGraphics();
    std::erase_if(editable, [](const GraphicPtr &graphic) { return !graphic || !graphic->isEditable(); });
    return editable;
}

void ThemeViewModel::selectCanvasGraphics(const ThemeStyle &style)
{
    const VTModelPtr theme = singleTheme();
    if (!theme)
        return;
    const GraphicPtr target = styleGraphic(*theme, style);
    TavloViewModel *window = viewModel();
    VTModel *canvas = window ? window->currentModel() : nullptr;
    WindowControllerInterface *controller = window ? window->tavloWindowController() : nullptr;
    if (!target || !canvas || !controller)
        return;
    GraphicList users;
    // Users are the graphics of the current canvas that refer directly to the style's graphic. One
    // that refers to a variant is not counted for the base shape style, though the variant
    // inherits from it. If none is found, the canvas selection ends up empty.
    for (const GraphicPtr &graphic : canvas->graphics())
        if (graphic && graphic->referenceGraphic() == target)
            users.push_back(graphic);
    controller->clearAndSelectGraphics(users);
}

void ThemeViewModel::applyToCanvasSelection(const ThemeStyle &variant)
{
    // Role styles have no variant index to pass on and are ignored.
    if (!variant.isVariant())
        return;
    giveSelectionVariant(variant.variantIndex(), false);
}

void ThemeViewModel::setSelectedCanvasGraphics(int variantUniqueID)
{
    const auto variants = themeVariants();
    if (!variants)
        return;
    // The ID is turned into a position in the list, which is what the shared method works with; an
    // unknown ID does nothing. Unlike applyToCanvasSelection(), this way in leaves graphics that
    // are not magnetic as they are.
    const auto found = std::find_if(variants->begin(), variants->end(),
                                    [variantUniqueID](const auto &v) { return v && v->uniqueID() == variantUniqueID; });
    if (found != variants->end())
        giveSelectionVariant(int(found - variants->begin()), true);
}

void ThemeViewModel::giveSelectionVariant(int index, bool magneticOnly)
{
    const auto variants = themeVariants();
    // Both public ways in end here, so the index is checked against the theme's present variants
    // and not those the caller saw.
    if (!variants || index < 0 || size_t(index) >= variants->size())
        return;
    const GraphicPtr style = (*variants)[size_t(index)];
    const GraphicList selected = editableSelectedGraphics();
    // Returning before performEdit() avoids an edit that changes nothing.
    if (selected.empty())
        return;
    performEdit([&] {
        for (const GraphicPtr &graphic : selected) {
            const bool magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get()) != nullptr;
            if (magneticOnly && !magnetic)
                continue;
            graphic->setReferenceGraphic(style);
            // Only magnetic graphics keep a variant index.
            if (magnetic)
                graphic->setThemeVariantIndex(index);
        }
    });
}

GraphicList ThemeViewModel::canvasSelectedVariantThemedGraphics() const
{
    TavloViewModel *window = viewModel();
    WindowControllerInterface *controller = window ? window->tavloWindowController() : nullptr;
    if (!controller)
        return {};
    GraphicList themed = controller->selectedGraphics();
    // Graphics that cannot be edited stay in this list; the reset below tests for that itself.
    std::erase_if(themed, [](const GraphicPtr &graphic) {
        return !graphic || !dynamic_cast<VTMagneticGraphic *>(graphic.get())
               || graphic->themeVariantIndex() == Graphic::noThemeVariant;
    });
    return themed;
}

void ThemeViewModel::resetSelectedVariantThemedGraphicsToBase()
{
    const VTModelPtr theme = singleTheme();
    // The list of themed graphics does not look at read-only windows, so this has to be ruled out
    // here.
    if (!theme || !viewModel() || viewModel()->readOnly())
        return;
    const GraphicPtr base = theme->solidGraphic();
    // Collected before the edit, since the loop clears the very index by which these graphics are
    // recognised.
    const GraphicList themed = canvasSelectedVariantThemedGraphics();
    performEdit([&] {
        for (const GraphicPtr &graphic : themed)
            if (dynamic_cast<ShapedGraphic *>(graphic.get()) && graphic->isEditable()) {
                // Both go together: the index no longer names a variant, and the graphic inherits
                // from the base shape style again. Clearing only one would leave the two in
                // disagreement.
                graphic->setThemeVariantIndex(Graphic::noThemeVariant);
                graphic->setReferenceGraphic(base);
            }
    });
}

void ThemeViewModel::resetGraphicsOnCanvas()
{
    TavloViewModel *window = viewModel();
    const VTModelPtr theme = singleTheme();
    if (!window || !theme) {
        qCDebug(themesLog).noquote() << ".resetGraphicOnCanvas error: setup issues";
        return;
    }
    // The reset covers the current canvas only, even when several are inspected.
    VTModel *canvas = window->currentModel();
    if (!canvas || window->readOnly())
        return;
    performEdit([&] {
        for (const GraphicPtr &graphic : canvas->graphics()) {
            const VTLayer *layer = graphic ? graphic->layer() : nullptr;
            if (!graphic || !graphic->isEditable())
                continue;
            // A graphic without a layer is not held back by this test.
            if (layer && !layer->isVisible() && !resetCanvasIncludesHiddenLayers)
                continue;
            // Set before the inheritance is reset, so that the graphic already follows the theme
            // by then. Without the option each graphic keeps its own setting.
            if (m_resetAppliesToUnthemedGraphics)
                graphic->setFollowTheme(true);
            graphic->resetInheritance();
        }
        // The background is held apart from the graphics list, so the loop above does not reset
        // it.
        if (const GraphicPtr background = canvas->canvasBackgroundGraphic())
            background->resetInheritance();
        // Last, when the graphics and the background have dropped their own differences.
        theme->applyToModel(*canvas);
    });
}

QString ThemeViewModel::revertThemeTitle() const
{
    TavloViewModel *window = viewModel();
    if (!window)
        return {};
    const std::unordered_set<VTModelPtr> themes = inspectedThemes();
    const bool documentTheme = std::any_of(themes.begin(), themes.end(), [](const VTModelPtr &t) { return t->isDocumentTheme(); });
    const std::vector<VTModelPtr> canvases = inspectedModels();
    qsizetype count = 0;
    if (documentTheme) {
        // Inspected canvases on the document theme are skipped here, because the second loop
        // counts them among all canvases of scope 0 that use it. With one inspected canvas on its
        // own theme, another on the document theme, and three canvases in the document using that
        // theme, the count is 1 + 3 = 4.
        for (const VTModelPtr &canvas : canvases)
            if (const VTModelPtr theme = canvas ? canvas->theme() : nullptr; theme && !theme->isDocumentTheme())
                ++count;
        if (VTPortfolio *portfolio = window->portfolio.get())
            for (const VTModelPtr &canvas : portfolio->models())
                if (const VTModelPtr theme = canvas->themeScope() == 0 ? canvas->theme() : nullptr; theme && theme->isDocumentTheme())
                    ++count;
    } else {
        // Without a document theme only the inspected canvases count.
        count = qsizetype(canvases.size());
    }
    // For fewer than two canvases the title asks the plain question and gives no number.
    if (count < 2)
        return tr("Revert Theme to Original State?");
    return tr("This will affect ") + QString::number(count) + tr(" canvases.");
}

QString ThemeViewModel::revertThemeMessage() const
{
    const std::unordered_set<VTModelPtr> themes = inspectedThemes();
    if (themes.size() > 1)
        return tr("This will discard any customizations you have made to themes used by the selected canvases.");
    if (themes.size() == 1 && (*themes.begin())->isDocumentTheme())
        return tr("This will discard any customizations you have made to the shared document theme.");
    // Reached with one theme that is not the document's, and also with none.
    return tr("This will discard any customizations you have made to this theme.");
}

bool ThemeViewModel::canRevertTheme() const
{
    TavloViewModel *window = viewModel();
    if (!window || window->readOnly())
        return false;
    const std::vector<VTModelPtr> canvases = inspectedModels();
    // One canvas whose theme has an original state is enough; revertTheme() passes over the
    // others.
    return std::any_of(canvases.begin(), canvases.end(), [](const VTModelPtr &canvas) {
        const VTModelPtr theme = canvas ? canvas->theme() : nullptr;
        return theme && theme->originalState();
    });
}

void ThemeViewModel::revertTheme()
{
    // This also rules out a missing window, which the edit below uses without testing.
    if (!canRevertTheme())
        return;
    // The original is the theme list's own: the canvases get a copy of it (one per original, so
    // canvases that shared a theme share its revert), which keeps it as their original state.
    std::unordered_map<VTModelPtr, VTModelPtr> reverted;
    TavloViewModel *window = viewModel();
    performEdit([&] {
        for (const VTModelPtr &canvas : inspectedModels())
            if (const VTModelPtr theme = canvas ? canvas->theme() : nullptr)
                if (const VTModelPtr original = theme->originalState()) {
                    // The first canvas with a given original creates an empty entry and fills it;
                    // the next finds it filled and takes the same copy. Two canvases on one theme
                    // thus still share one after the revert.
                    VTModelPtr &copy = reverted[original];
                    if (!copy)
                        copy = DocumentThemes::takeIn(window->portfolio.get(), original);
                    canvas->setTheme(copy);
                }
    });
    // Reads the new themes from the canvases and drops the pictures made from the old ones.
    updatePalette();
}
