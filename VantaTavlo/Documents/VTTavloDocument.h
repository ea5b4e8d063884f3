#pragma once
// The drawing document: every native document, stencil, template and diagram style. It keeps
// the colour profiles stored in the file and queues its load warnings as one dialog, which the
// user interface pops before the model's own dialogs, one after another.

#include "VTAbstractDocument.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QList>

#include <optional>

class VANTATAVLOAPP_EXPORT VTTavloDocument : public VTAbstractDocument
{
public:
    /// The document property-list key of the colour profiles.
    static inline const QString ColorProfilesKey = QStringLiteral("ColorProfiles");
    /// More profiles than this in a file are ignored (with a load warning).
    static constexpr int MaximumColorProfiles = 64;

    VTTavloDocument();
    ~VTTavloDocument() override;

    /// The colour profiles as stored (one record each); none by default.
    const PlistArray &colorProfiles() const { return m_colorProfiles; }
    void setColorProfiles(PlistArray profiles) { m_colorProfiles = std::move(profiles); }

    /// The document property-list key of the localised texts scripts keep.
    static inline const QString ScriptLocalizationsKey = QStringLiteral("ScriptLocalizations");
    /// The localised texts scripts keep in the document: for each language code, a dictionary
    /// of texts by key. Saved with the document.
    const PlistDictionary &scriptLocalizations() const { return m_scriptLocalizations; }
    /// Adds `localizations` (the same form), a text replacing the one of its language and key;
    /// undoable.
    void addScriptLocalizations(const PlistDictionary &localizations);
    void setScriptLocalizations(const PlistDictionary &localizations);

    /// Adds non-fatal problems of a load and makes the pending warning dialog from them.
    void possiblyCreateLoadWarning(const QList<Error> &warnings);
    const QList<Error> &pendingLoadWarnings() const { return m_loadWarnings; }

    /// The pending load-warning dialog first, then the model's queue.
    std::optional<VTDocumentLoadDialog> popNextDialog() override;

    PlistDictionary documentPropertyListRepresentation(PropertyListExportContext &context) override;
    bool loadPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context,
                                        Error *error) override;

    /// Set for an imported document: when its window is first shown, the first canvas's
    /// graphics are staggered and the canvas is laid out automatically, once.
    bool shouldScrambleAndLayout() const { return m_shouldScrambleAndLayout; }
    void setShouldScrambleAndLayout(bool layout) { m_shouldScrambleAndLayout = layout; }
    void showWindows(const std::function<void()> &show) override;

    /// The property-list version of the file read last.
    int loadedFromDocumentVersion() const { return m_loadedFromDocumentVersion; }

private:
    void createLoadWarning();

    PlistArray m_colorProfiles;
    PlistDictionary m_scriptLocalizations;
    QList<Error> m_loadWarnings;
    std::optional<VTDocumentLoadDialog> m_nonFatalErrorDialog;
    int m_loadedFromDocumentVersion = 0;
    bool m_shouldScrambleAndLayout = false;
};
