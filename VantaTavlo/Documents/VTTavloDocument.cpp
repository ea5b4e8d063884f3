#include "VTTavloDocument.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VTTavloDocument", text);
}

} // namespace

VTTavloDocument::VTTavloDocument() = default;
VTTavloDocument::~VTTavloDocument() = default;

void VTTavloDocument::possiblyCreateLoadWarning(const QList<Error> &warnings)
{
    if (warnings.isEmpty())
        return;
    m_loadWarnings.append(warnings);
    createLoadWarning();
}

void VTTavloDocument::createLoadWarning()
{
    if (m_loadWarnings.isEmpty())
        return;
    VTDocumentLoadDialog dialog;
    dialog.title = tr("There was a problem while loading \"%1\".").arg(displayName());
    for (const Error &warning : std::as_const(m_loadWarnings))
        dialog.messages << warning.localizedDescription();
    m_nonFatalErrorDialog = std::move(dialog);
}

std::optional<VTDocumentLoadDialog> VTTavloDocument::popNextDialog()
{
    if (m_nonFatalErrorDialog) {
        std::optional<VTDocumentLoadDialog> dialog = std::move(m_nonFatalErrorDialog);
        m_nonFatalErrorDialog.reset();
        m_loadWarnings.clear();
        return dialog;
    }
    return VTAbstractDocument::popNextDialog();
}

void VTTavloDocument::showWindows(const std::function<void()> &show)
{
    const bool layout = m_shouldScrambleAndLayout;
    m_shouldScrambleAndLayout = false;
    VTPortfolio *content = portfolio();
    VTModel *canvas = content && !content->models().empty() ? content->models().front().get() : nullptr;
    if (!layout || !canvas) {
        show();
        return;
    }
    // Imported graphics may all sit on one spot: a staircase from the origin gives the
    // layout distinct starting points.
    content->disallowNotifications();
    struct Allow
    {
        VTPortfolio *portfolio;
        ~Allow() { portfolio->allowNotifications(); }
    } allow {content};
    VFWithoutUndo(undoManager(), [&] {
        QPointF step(0, 0);
        for (const GraphicPtr &graphic : canvas->graphics()) {
            if (!graphic || graphic->isConsideredALine())
                continue;
            graphic->setBounds(QRectF(step, graphic->bounds().size()));
            step += QPointF(1, 2);
        }
    });
    show();
    if (LayoutManager *manager = LayoutManager::layoutManagerForModel(canvas))
        manager->layout();
}

PlistDictionary VTTavloDocument::documentPropertyListRepresentation(PropertyListExportContext &context)
{
    PlistDictionary plist = VTAbstractDocument::documentPropertyListRepresentation(context);
    if (!m_colorProfiles.empty())
        plist.insert(ColorProfilesKey, Plist(m_colorProfiles));
    if (!m_scriptLocalizations.isEmpty())
        plist.insert(ScriptLocalizationsKey, m_scriptLocalizations);
    return plist;
}

void VTTavloDocument::addScriptLocalizations(const PlistDictionary &localizations)
{
    PlistDictionary merged = m_scriptLocalizations;
    for (const auto &[language, texts] : localizations) {
        PlistDictionary kept = merged.dictionaryValue(language);
        for (const auto &[key, text] : texts.toDictionary())
            kept.insert(key, text);
        merged.insert(language, kept);
    }
    setScriptLocalizations(merged);
}

void VTTavloDocument::setScriptLocalizations(const PlistDictionary &localizations)
{
    // A read-only document keeps its texts; the refusal is announced (ReadOnlyRule).
    if (localizations == m_scriptLocalizations || ReadOnlyRule::refuses(portfolio()))
        return;
    const PlistDictionary old = m_scriptLocalizations;
    m_scriptLocalizations = localizations;
    if (UndoManager *undo = undoManager(); undo && undo->isUndoRegistrationEnabled())
        undo->registerUndo(this, [this, old] { setScriptLocalizations(old); });
}

bool VTTavloDocument::loadPropertyListRepresentation(const PlistDictionary &plist,
                                                     PropertyListImportContext &context, Error *error)
{
    m_loadedFromDocumentVersion = context.propertyListVersion();
    PlistArray profiles;
    const Plist &stored = plist.value(ColorProfilesKey);
    if (stored.isArray()) {
        const PlistArray &list = stored.toArray();
        for (const Plist &profile : list) {
            if (int(profiles.size()) == MaximumColorProfiles)
                break;
            if (profile.type() == Plist::Type::Dictionary)
                profiles.push_back(profile);
        }
        if (list.size() > profiles.size())
            possiblyCreateLoadWarning({Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                             tr("Some colour profiles of the document could not be read."))});
    }
    m_colorProfiles = std::move(profiles);
    // Only texts are kept: a language without a dictionary of texts, or an entry that is no
    // text, is left out.
    m_scriptLocalizations = {};
    for (const auto &[language, entry] : plist.dictionaryValue(ScriptLocalizationsKey)) {
        PlistDictionary texts;
        for (const auto &[key, text] : entry.toDictionary())
            if (text.isString())
                texts.insert(key, text);
        if (!texts.isEmpty())
            m_scriptLocalizations.insert(language, texts);
    }
    return VTAbstractDocument::loadPropertyListRepresentation(plist, context, error);
}
