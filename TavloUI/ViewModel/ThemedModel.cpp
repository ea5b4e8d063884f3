/*
 * Builds a separate copy of a canvas by passing its property list through a private portfolio,
 * then themes the copy and keeps it following the theme. make() loads, themes and subscribes, in
 * that order. Later notices from the theme's portfolio come to graphicsDidChange(), which
 * re-applies the theme when they concern the theme canvas. invalidateThemedModel() ends this; the
 * destructor calls it too, so it has to bear being called twice.
 */
#include "ThemedModel.h"

#include <TavloShapes/Notify/GraphicsChangeQueries.h>

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

std::shared_ptr<ThemedModel> ThemedModel::make(const VTModelPtr &source, const VTModelPtr &theme,
                                               const std::shared_ptr<CanvasAppearanceSettings> &settings)
{
    if (!source || !theme || !theme->portfolio())
        return nullptr;
    std::shared_ptr<ThemedModel> copy(new ThemedModel());
    copy->m_source = source;
    copy->m_settings = settings;
    copy->m_stubPortfolio = std::make_unique<VTPortfolio>();
    // The stub shares the notification centre of the theme's portfolio, so loading and theming
    // below run with its notifications paused.
    copy->m_stubPortfolio->setNotificationCenter(theme->portfolio()->notificationCenter());
    copy->setPortfolio(copy->m_stubPortfolio.get());

    // The copy is made from the source's property list, as a pasted canvas would be.
    PropertyListExportContext exportContext(source->portfolio());
    const PlistDictionary plist = ModelCoding::propertyListRepresentation(*source, exportContext);
    PropertyListImportContext importContext(plist);
    // Images travel beside the property list, under the identifiers the export gave them, so the
    // import can resolve its references.
    for (const auto &image : exportContext.imageReferences())
        importContext.setImageReference(exportContext.identifierForImage(image), image);
    Error error;
    bool loaded = false;
    copy->m_stubPortfolio->pauseNotifications([&] {
        loaded = ModelCoding::loadPropertyListRepresentation(*copy, plist, importContext, &error);
        // Theming also copies the theme's canvas appearance, so the given settings have to come
        // after it to win.
        if (loaded)
            copy->setThemedBy(theme);
        if (loaded && settings)
            copy->applyCanvasAppearanceSettings();
    });
    if (!loaded)
        return nullptr;

    // Edits of the theme canvas reach the copy.
    std::weak_ptr<ThemedModel> weak = copy;
    // The observer holds the copy weakly, so the subscription does not keep it alive.
    copy->m_themeToken = theme->portfolio()->notificationCenter()->addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), theme->portfolio(),
        [weak](const Notification &notification) {
            if (auto alive = weak.lock())
                alive->graphicsDidChange(notification);
        });
    return copy;
}

ThemedModel::~ThemedModel()
{
    invalidateThemedModel();
}

void ThemedModel::setThemedBy(const VTModelPtr &theme)
{
    if (!m_stubPortfolio)
        return;
    // A theme of its own: the theme stays the other document's, untouched.
    setThemeScope(1);
    setTheme(theme);
    if (theme)
        copyCanvasAppearanceSettingsFrom(*theme);
}

VTModelPtr ThemedModel::canvasTheme() const
{
    return m_stubPortfolio ? theme() : nullptr;
}

void ThemedModel::applyCanvasAppearanceSettings()
{
    if (m_settings)
        appearanceSettings()->copyFrom(*m_settings);
}

void ThemedModel::reapplyCanvasTheme()
{
    const VTModelPtr theme = canvasTheme();
    if (!theme)
        return;
    for (const GraphicPtr &graphic : allGraphics())
        theme->applyToGraphic(*graphic);
}

void ThemedModel::graphicsDidChange(const Notification &notification)
{
    const VTModelPtr theme = canvasTheme();
    if (theme && GraphicsDidChangeNotificationAffectsModel(notification, *theme))
        reapplyCanvasTheme();
}

void ThemedModel::invalidateThemedModel()
{
    // The subscription ends first, so no theme edit arrives during the teardown; the portfolio
    // goes last, because the copy was given a plain pointer to it.
    m_themeToken.remove();
    if (!isInvalid())
        invalidate();
    m_stubPortfolio.reset();
}

bool ThemedModel::isReferenceModel() const
{
    return m_source && m_source->isReferenceModel();
}
