// The theme members of canvases and portfolios: a theme's style graphics, applying a theme
// to a canvas, and which theme a canvas follows.
#include <TavloShapes/Model/VTModel.h>

#include "StyleGraphicMemo.h"
#include "ThemeStyle.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphicPaint.h>
#include <TavloShapes/Model/CanvasBackgrounds.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <algorithm>

// What a canvas holds about themes, both as a theme itself and as a follower of one. It is made on
// first need by themeState(); a canvas without it reads as no theme, with scope 0 and no theme of
// its own.
struct VTModelThemeState
{
    ~VTModelThemeState()
    {
        // Pairs with the attach in canvasBackgroundGraphic(). The graphic is shared, so it can
        // outlive this state and must not stay tied to the canvas.
        if (background)
            CanvasBackgrounds::detach(*background);
    }

    bool isTheme = false;
    bool isDocumentTheme = false;
    // 0 follows the portfolio's shared theme; any other number follows `theme` below.
    int scope = 0;
    // The canvas's own theme. It stays here while the scope is 0, so a later return to another
    // scope finds the same theme instead of making a new copy.
    VTModelPtr theme;
    // The theme this one was copied from, held strongly so that revertToBase() can still read its
    // styles.
    VTModelPtr originalState;
    GraphicPtr background;
    std::shared_ptr<CanvasAppearanceSettings> appearance;
};

namespace {

const QString backgroundRoleName = QStringLiteral("background");

QString themeRoleOf(const Graphic &graphic)
{
    return graphic.userData().stringValue(VTModel::themeMetadataKey());
}

// Whether `graphic` is a style graphic of some theme.
bool isThemeGraphic(const Graphic *graphic)
{
    return graphic && graphic->model() && graphic->model()->isTheme();
}

// Groups take no style of their own; their members are styled one by one.
bool takesThemeStyle(const Graphic &graphic)
{
    return dynamic_cast<const Group *>(&graphic) == nullptr;
}

// A graphic that follows a theme style the theme in force no longer offers keeps its look.
void detachFromOtherTheme(Graphic &graphic, const VTModel *theme)
{
    GraphicPtr reference = graphic.referenceGraphic();
    // With a null `theme` the last test holds for every theme graphic, since isThemeGraphic() has
    // already made sure of a model. A reference to a graphic that is not in a theme is left alone.
    if (reference && isThemeGraphic(reference.get()) && reference->model() != theme)
        graphic.setReferenceGraphic(nullptr);
}

void detachAllFromThemes(VTModel &canvas)
{
    for (const GraphicPtr &graphic : canvas.allGraphics())
        detachFromOtherTheme(*graphic, nullptr);
    // Handled apart from the layers' graphics, because a plain canvas keeps its background in the
    // theme state. The call makes one when needed, so the result can be dereferenced.
    detachFromOtherTheme(*canvas.canvasBackgroundGraphic(), nullptr);
}

QString themeActionName()
{
    return UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Canvas Styles"));
}

} // namespace

// Makes the state on first use, even from const methods. Getters that only need a default test
// m_themeState instead, so asking whether a canvas is a theme allocates nothing.
VTModelThemeState &VTModel::themeState() const
{
    if (!m_themeState)
        m_themeState = std::make_shared<VTModelThemeState>();
    return *m_themeState;
}

QString VTModel::themeMetadataKey()
{
    return QStringLiteral("ThemeRole");
}

bool VTModel::isTheme() const { return m_themeState && m_themeState->isTheme; }
void VTModel::setIsTheme(bool theme) { themeState().isTheme = theme; }
bool VTModel::isDocumentTheme() const { return m_themeState && m_themeState->isDocumentTheme; }
void VTModel::setIsDocumentTheme(bool documentTheme) { themeState().isDocumentTheme = documentTheme; }
VTModelPtr VTModel::originalState() const { return m_themeState ? m_themeState->originalState : nullptr; }
void VTModel::setOriginalState(const VTModelPtr &original) { themeState().originalState = original; }

// Style graphics -------------------------------------------------------------------------

GraphicPtr VTModel::styleGraphic(const ThemeStyle &style) const
{
    // Variants share one role name and are told apart by position, so they can't go through the
    // memo, which holds one graphic per role. A negative index becomes a huge size_t and fails the
    // bounds test like any index past the end: both give null.
    if (style.isVariant()) {
        const auto all = variants();
        const auto index = size_t(style.variantIndex());
        return index < all.size() ? all[index] : nullptr;
    }
    return StyleGraphicMemo::graphicOfRole(*this, style.roleName(), [this] {
        StyleGraphicMemo::Roles roles;
        for (const VTLayerPtr &layer : m_layers)
            for (const GraphicPtr &graphic : layer->graphics()) {
                const QString role = themeRoleOf(*graphic);
                // The first graphic met keeps the role; later ones with the same role are ignored.
                // One walk collects all roles, so the next question about another role is answered
                // from the memo.
                if (!role.isEmpty() && !roles.contains(role))
                    roles.insert(role, graphic);
            }
        return roles;
    });
}

GraphicPtr VTModel::solidGraphic() const { return styleGraphic(ThemeStyle::shape()); }
GraphicPtr VTModel::connectionLineGraphic() const { return styleGraphic(ThemeStyle::connection()); }
GraphicPtr VTModel::lineGraphic() const { return styleGraphic(ThemeStyle::line()); }
GraphicPtr VTModel::textGraphic() const { return styleGraphic(ThemeStyle::text()); }
GraphicPtr VTModel::labelGraphic() const { return styleGraphic(ThemeStyle::label()); }

// The position in this list is the variant index that graphics refer to. With variants A, B and C
// added in turn, the canvas lists them C, B, A from the front, and the reversed walk gives A index
// 0 and C index 2. Removing or reordering one therefore shifts the indexes of others.
std::vector<std::shared_ptr<ShapedGraphic>> VTModel::variants() const
{
    std::vector<std::shared_ptr<ShapedGraphic>> list;
    const GraphicList all = graphics();
    for (auto it = all.rbegin(); it != all.rend(); ++it) // back to front: the order they were added
        if (themeRoleOf(**it) == QLatin1String("variant"))
            if (auto shape = std::dynamic_pointer_cast<ShapedGraphic>(*it))
                list.push_back(std::move(shape));
    return list;
}

void VTModel::addThemeGraphic(const GraphicPtr &graphic, const ThemeStyle &style)
{
    if (!graphic)
        return;
    if (style.isVariant() && !std::dynamic_pointer_cast<ShapedGraphic>(graphic))
        return; // variants vary the shape style
    // The role is written into a copy of the user data, so the graphic's other entries are kept.
    PlistDictionary data = graphic->userData();
    data.insert(themeMetadataKey(), style.roleName());
    graphic->setUserData(data);
    // A base style has one graphic per role, so the previous holder leaves before the new one
    // joins. With the order reversed, the lookup could find the new graphic and remove that.
    // Variants are simply added to those already there.
    if (!style.isVariant())
        if (GraphicPtr previous = styleGraphic(style))
            removeGraphic(previous);
    setIsTheme(true);
    addGraphic(graphic);
    // A variant inherits whatever it doesn't set itself from the base shape style. The reference
    // is null when the theme has no shape style yet; linkVariantsToBaseStyle() can set it later.
    if (style.isVariant())
        graphic->setReferenceGraphic(solidGraphic());
}

// Points every variant at this theme's own shape style. themeCopy() needs this so that variants of
// the copy follow the copy's shape style and not that of the theme it came from.
void VTModel::linkVariantsToBaseStyle()
{
    const GraphicPtr base = solidGraphic();
    if (!base)
        return;
    for (const auto &variant : variants())
        variant->setReferenceGraphic(base);
}

GraphicPtr VTModel::canvasBackgroundGraphic()
{
    // A theme holds its background among its style graphics. (Asked on every repaint: only
    // themes are searched, and in place.)
    if (isTheme())
        for (const VTLayerPtr &layer : layers())
            for (const GraphicPtr &graphic : layer->graphics())
                if (themeRoleOf(*graphic) == backgroundRoleName)
                    return graphic;
    // Reached by plain canvases and by themes without a background graphic. The graphic is made
    // once and kept, so its styles and its reference to a theme last between calls.
    VTModelThemeState &state = themeState();
    if (!state.background) {
        // The canvas's colour under everything: a fill with no outline and no shadow.
        auto background = ShapedGraphic::make(QRectF(QPointF(), canvasSize()));
        // The graphic can be created by a mere read, such as a repaint, so its setup must leave no
        // undo step and send no notifications.
        background->disallowNotifications();
        VFWithoutUndo(undoManager(), [&] {
            background->setStrokeStyle(background->strokeStyle()->styleWithDraws(false));
            background->setShadowStyle(background->shadowStyle()->styleWithDraws(false));
        });
        background->allowNotifications();
        CanvasBackgrounds::attach(*background, *this);
        state.background = background;
    }
    return state.background;
}

QColor VTModel::canvasColor()
{
    // Gives one plain colour for the canvas. White stands in when the background has no fill, a
    // pattern that isn't solid, an invalid colour, or is not a solid graphic at all.
    const auto *background = dynamic_cast<const SolidGraphic *>(canvasBackgroundGraphic().get());
    if (!background)
        return QColor(Qt::white);
    const SolidGraphicPaint paint = background->effectivePaint();
    if (paint.fills && paint.fill.style() == Qt::SolidPattern && paint.fill.color().isValid())
        return paint.fill.color();
    return QColor(Qt::white);
}

void VTModel::copyCanvasBackgroundGraphicFromModel(VTModel &other)
{
    PlistDictionary styles;
    // Only styles travel, by way of a dictionary; each canvas keeps its own background graphic.
    other.canvasBackgroundGraphic()->addStyle(StyleType::All, styles);
    canvasBackgroundGraphic()->applyStyle(styles);
}

// Applying a theme ------------------------------------------------------------------------

GraphicPtr VTModel::themeGraphicForGraphic(const Graphic &graphic, bool checkVariants) const
{
    const GraphicRole role = graphic.role();
    // Only shapes have variants. An index the theme doesn't offer falls through to the base style:
    // with two variants, index 5 gets the shape style.
    if (checkVariants && role == GraphicRole::Shape && graphic.themeVariantIndex() >= 0)
        if (GraphicPtr variant = styleGraphic(ThemeStyle::variant(graphic.themeVariantIndex())))
            return variant;
    return styleGraphic(ThemeStyle::forGraphicRole(role));
}

void VTModel::applyToGraphic(Graphic &graphic) const
{
    // Graphics of the theme itself are skipped, or a style graphic could be made to reference
    // itself. Groups are skipped here, while applyToModel() goes through allGraphics().
    if (!graphic.followTheme() || graphic.model() == this || !takesThemeStyle(graphic))
        return;
    GraphicPtr current = graphic.referenceGraphic();
    if (current && !isThemeGraphic(current.get()))
        return; // an instance of a reference graphic keeps its reference
    // Without a style for the role, a link to another theme is cut, but one to this theme may
    // stay.
    GraphicPtr target = themeGraphicForGraphic(graphic, true);
    if (!target) {
        detachFromOtherTheme(graphic, this);
        return;
    }
    // Setting the reference only when it differs makes applying the same theme again cheap and
    // free of needless changes.
    if (target != current)
        graphic.setReferenceGraphic(target);
}

void VTModel::applyToModel(VTModel &canvas) const
{
    GraphicReferenceContext::performWithoutInheritanceUpdates([&] {
        for (const GraphicPtr &graphic : canvas.allGraphics())
            applyToGraphic(*graphic);
        // The background is linked separately, since applyToGraphic() picks styles by graphic role
        // and no such role stands for the background. The first graphic with the background role
        // is the one used, and a background that doesn't follow the theme is left as it is.
        const GraphicPtr background = canvas.canvasBackgroundGraphic();
        for (const GraphicPtr &graphic : graphics()) {
            if (themeRoleOf(*graphic) == backgroundRoleName) {
                if (background->followTheme())
                    background->setReferenceGraphic(graphic);
                break;
            }
        }
    });
}

void VTModel::copyStyle(const ThemeStyle &from, const ThemeStyle &to)
{
    const GraphicPtr source = styleGraphic(from);
    const GraphicPtr target = styleGraphic(to);
    // A missing style on either side, or a style copied onto itself, changes nothing.
    if (!source || !target || source == target)
        return;
    PlistDictionary styles;
    source->addStyle(StyleType::All, styles);
    target->applyStyle(styles);
}

void VTModel::revertToBase(const ThemeStyle &style)
{
    // A variant inherits from the base shape style: without styles of its own it is that style
    // again (it keeps its place and its reference).
    if (style.isVariant()) {
        if (const GraphicPtr variant = styleGraphic(style))
            variant->resetInheritance();
        return;
    }
    // Base styles are copied back from the theme this one was made from. A theme without an
    // original state, or whose original lacks the style, stays unchanged.
    const VTModelPtr original = originalState();
    const GraphicPtr source = original ? original->styleGraphic(style) : nullptr;
    const GraphicPtr target = styleGraphic(style);
    if (!source || !target)
        return;
    PlistDictionary styles;
    source->addStyle(StyleType::All, styles);
    target->applyStyle(styles);
    // Set last, so that the original's mask of overrides stands, whatever applying the styles did
    // to it.
    target->setStyleOverrides(source->styleOverrides());
}

VTModelPtr VTModel::themeCopy() const
{
    // Copied graphic by graphic, so the copy does not depend on which attribute coders are
    // registered; groups copy their members.
    auto copy = std::make_shared<VTModel>();
    copy->internalSetSheetTitle(m_sheetTitle);
    copy->m_canvasSize = m_canvasSize;
    copy->m_userData = m_userData;
    copy->setIsTheme(true);
    for (size_t i = 0; i < m_layers.size(); ++i) {
        // Layers are rebuilt at the same indexes and graphics go in as one list, so the front to
        // back order stays. Lookups depend on it: the first graphic of a role wins, and variants
        // are numbered by position.
        const VTLayerPtr &layer = m_layers[i];
        VTLayer *target = copy->addLayerAtIndex(int(i));
        target->setName(layer->name());
        GraphicList graphics;
        graphics.reserve(layer->graphics().size());
        for (const GraphicPtr &graphic : layer->graphics()) {
            GraphicPtr duplicate = graphic->copy();
            // The duplicates keep their IDs, so a style graphic has the same ID in the theme and
            // in its copy.
            duplicate->setUniqueID(graphic->uniqueID());
            graphics.push_back(std::move(duplicate));
        }
        copy->insertGraphics(graphics, 0, target);
    }
    // A copy of a copy points to the first theme, not to the one between: if B was copied from A,
    // then C copied from B has A as its original. For a theme with no original, the theme itself
    // is used, which needs it to be owned by a shared pointer; otherwise the original stays null.
    VTModelPtr original = originalState();
    if (!original)
        original = std::const_pointer_cast<VTModel>(weak_from_this().lock());
    copy->setOriginalState(original);
    copy->linkVariantsToBaseStyle();
    return copy;
}

// The theme a canvas follows ---------------------------------------------------------------

VTModelPtr VTModel::theme() const
{
    // A canvas outside a portfolio has no shared theme to follow, so even with scope 0 it uses its
    // own.
    if (themeScope() == 0 && m_portfolio)
        return m_portfolio->sharedTheme();
    return m_themeState ? m_themeState->theme : nullptr;
}

int VTModel::themeScope() const
{
    return m_themeState ? m_themeState->scope : 0;
}

void VTModel::postThemeDidChange()
{
    post(ModelNotifications::ThemeDidChangeNotification);
}

void VTModel::setTheme(const VTModelPtr &newTheme)
{
    // With scope 0 the change goes to the portfolio and so reaches every canvas that follows the
    // shared theme, not just this one. Undo is then registered there.
    if (themeScope() == 0 && m_portfolio) {
        m_portfolio->setSharedTheme(newTheme);
        return;
    }
    VTModelThemeState &state = themeState();
    if (state.theme == newTheme)
        return;
    const VTModelPtr old = state.theme;
    if (newTheme) {
        newTheme->setIsTheme(true);
        // A theme that already belongs to a portfolio keeps it; releaseThemes() relies on that
        // link to tell which themes to let go.
        if (!newTheme->portfolio())
            newTheme->setPortfolio(m_portfolio);
    }
    state.theme = newTheme;
    // Undo calls this same method with the old theme, which registers the opposite step in turn
    // and so provides redo. The old theme is held by the step and can't vanish meanwhile.
    registerUndo([old](VTModel &canvas) { canvas.setTheme(old); }, themeActionName());
    if (newTheme)
        newTheme->applyToModel(*this);
    else
        detachAllFromThemes(*this);
    postThemeDidChange();
}

void VTModel::setThemeScope(int scope)
{
    VTModelThemeState &state = themeState();
    if (state.scope == scope)
        return;
    // A theme kept from an earlier scope is used again; only a canvas that has none gets a copy.
    // Going from scope 0 to 1 for the first time copies the shared theme, while going 1, 0, 1
    // brings the first copy back.
    VTModelPtr own = state.theme;
    // A canvas that leaves the shared theme starts its own styles as a copy of it.
    if (scope != 0 && !own && m_portfolio && m_portfolio->sharedTheme()) {
        own = m_portfolio->sharedTheme()->themeCopy();
        own->setPortfolio(m_portfolio);
    }
    changeThemeScope(scope, own);
}

// Scope and own theme change together, so undo and redo bring back the same theme canvas
// (later edits of its style graphics are undone on that canvas).
void VTModel::changeThemeScope(int scope, const VTModelPtr &ownTheme)
{
    VTModelThemeState &state = themeState();
    const int oldScope = state.scope;
    const VTModelPtr oldTheme = state.theme;
    state.scope = scope;
    state.theme = ownTheme;
    registerUndo([oldScope, oldTheme](VTModel &canvas) { canvas.changeThemeScope(oldScope, oldTheme); },
                 themeActionName());
    // Asked after both fields are set, because theme() depends on the scope: for scope 0 in a
    // portfolio it gives the shared theme, and `ownTheme` is just kept.
    if (const VTModelPtr inForce = theme())
        inForce->applyToModel(*this);
    else
        detachAllFromThemes(*this);
    postThemeDidChange();
}

bool VTModel::anyGraphicOverridesTheme() const
{
    const GraphicList all = allGraphics();
    // Overrides count only on graphics that reference a theme's style graphic; those on a graphic
    // with another reference, or with none, say nothing about the theme.
    return std::any_of(all.begin(), all.end(), [](const GraphicPtr &graphic) {
        GraphicPtr reference = graphic->referenceGraphic();
        return reference && isThemeGraphic(reference.get()) && graphic->hasStyleOverrides();
    });
}

std::shared_ptr<CanvasAppearanceSettings> VTModel::appearanceSettings() const
{
    VTModelThemeState &state = themeState();
    // Made on first request and then kept, so callers share one settings object per canvas.
    if (!state.appearance) {
        state.appearance = CanvasAppearanceSettings::make();
        state.appearance->setModel(const_cast<VTModel *>(this));
    }
    return state.appearance;
}

void VTModel::copyCanvasAppearanceSettingsFrom(const VTModel &other)
{
    appearanceSettings()->copyFrom(*other.appearanceSettings());
}

// The portfolio's shared theme --------------------------------------------------------------

void VTPortfolio::setSharedTheme(const VTModelPtr &theme)
{
    // Setting the same theme again leaves no undo step and sends no notification, and a read-only
    // document refuses the change before anything is touched.
    if (theme == m_sharedTheme || ReadOnlyRule::refuses(this))
        return;
    const VTModelPtr old = m_sharedTheme;
    if (theme) {
        theme->setIsTheme(true);
        theme->setIsDocumentTheme(true);
        if (!theme->portfolio())
            theme->setPortfolio(this);
    }
    // Stored before the canvases are updated, so that whoever asks a canvas for its theme during
    // the update or on its notification gets the new one.
    m_sharedTheme = theme;
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        m_undoManager->registerUndo(this, [this, old] { setSharedTheme(old); });
        // While undoing or redoing, the call only registers the opposite step and leaves the
        // action name alone.
        if (!m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            m_undoManager->setActionName(themeActionName());
    }
    for (const std::vector<VTModelPtr> *list : {&m_models, &m_masterModels}) {
        for (const VTModelPtr &canvas : *list) {
            // Canvases with a scope of their own don't follow the shared theme and get neither
            // styles nor a notification.
            if (canvas->themeScope() != 0)
                continue;
            if (theme)
                theme->applyToModel(*canvas);
            else
                detachAllFromThemes(*canvas);
            canvas->postThemeDidChange();
        }
    }
}

void VTPortfolio::releaseThemes()
{
    auto release = [this](const VTModelPtr &theme) {
        // Clears the link only on themes that point to this portfolio, as the setters leave a
        // theme with another portfolio where it belongs.
        if (theme && theme->portfolio() == this)
            theme->setPortfolio(nullptr);
    };
    release(m_sharedTheme);
    for (const std::vector<VTModelPtr> *list : {&m_models, &m_masterModels})
        for (const VTModelPtr &canvas : *list)
            if (canvas->m_themeState)
                release(canvas->m_themeState->theme);
}
