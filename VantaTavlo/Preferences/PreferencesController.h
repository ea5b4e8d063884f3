#pragma once
// The application's preferences: the typed accessors other parts read, the defaults the
// application registers in code, and the preferences window with its pages - the built-in ones
// and those plug-ins of kind "PreferencePane" provide. One shared controller serves the process.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <vector>

class Error;
class PreferenceClient;
class PreferencesWindow;
class VFBundleRegistry;
class VFPreference;

/// One page of the preferences window, made when the window is.
struct VANTATAVLOAPP_EXPORT PreferenceClientRecord
{
    QString identifier;
    QString title;
    QStringList defaultsKeys;
    /// Makes the page; null answers (a plug-in that failed to load) leave the page out.
    std::function<std::unique_ptr<PreferenceClient>(Error *error)> make;
};

class VANTATAVLOAPP_EXPORT PreferencesController : public QObject
{
    Q_OBJECT

public:
    static inline const QString PreferencePaneKind = QStringLiteral("PreferencePane");

    static inline const QString RulerUnitsKey = QStringLiteral("TavloRulerUnits");
    static inline const QString JPEGCompressionKey = QStringLiteral("JPEGCompression");
    static inline const QString InterlacePNGKey = QStringLiteral("InterlacePNG");
    static inline const QString DitherGIFSKey = QStringLiteral("DitherGIFS");
    static inline const QString ShapeSearchPathsKey = QStringLiteral("ShapeSearchPaths");
    static inline const QString ExportResolutionUnitsKey = QStringLiteral("ExportResolutionUnits");
    static inline const QString ExportTavloPreferredFileTypeKey = QStringLiteral("ExportTavloPreferredFileType");
    static inline const QString ExportOutlinerCompressKey = QStringLiteral("ExportOutlinerCompress");
    static inline const QString ExportTavloNotesKey = QStringLiteral("ExportTavloNotes");
    static inline const QString ContinuallyCheckSpellingKey = QStringLiteral("ContinuallyCheckSpelling");
    static inline const QString AutomaticQuoteSubstitutionKey = QStringLiteral("AutomaticQuoteSubstitutionEnabled");
    static inline const QString AutomaticDashSubstitutionKey = QStringLiteral("AutomaticDashSubstitutionEnabled");
    static inline const QString AutomaticTextReplacementKey = QStringLiteral("AutomaticTextReplacementEnabled");
    static inline const QString SingleClickTogglesHUDKey = QStringLiteral("SingleClickTogglesHUD");
    static inline const QString GroupEditingMaskKey = QStringLiteral("GroupEditingMask");
    static inline const QString DisplayRotationControlKey = QStringLiteral("DisplayRotationControl");
    static inline const QString InspectorHUDActivationKey = QStringLiteral("InspectorHUDActivation");
    static inline const QString CloseGroupWhenEditingOutsideBoundsKey = QStringLiteral("CloseGroupWhenEditingOutsideBounds");
    /// The touchpad gestures on canvases, and pinching and turning each on its own.
    static inline const QString MultiTouchGesturesKey = QStringLiteral("EnableMultiTouchGestures");
    static inline const QString MultiTouchZoomGestureKey = QStringLiteral("EnableMultiTouchZoomGesture");
    static inline const QString MultiTouchRotationGestureKey = QStringLiteral("EnableMultiTouchRotationGesture");

    /// The process's controller, made on first use with the built-in pages; the plug-in pages
    /// of the shared bundle registry join them when the window is first made.
    static PreferencesController &sharedPreferenceController();

    /// A controller with these pages (in this order); registers the application's defaults.
    explicit PreferencesController(std::vector<PreferenceClientRecord> clientRecords = {}, QObject *parent = nullptr);
    ~PreferencesController() override;

    /// The records of the built-in pages: appearance, canvas, general, tools and multi-touch.
    static std::vector<PreferenceClientRecord> builtInClientRecords();
    /// Adds one record per plug-in of kind "PreferencePane" in `registry`; its page is made
    /// (and its library loaded) when the window is. Highest priority first; answers the number added.
    int addPluginClientRecords(const VFBundleRegistry &registry);
    void addClientRecord(PreferenceClientRecord record);
    const std::vector<PreferenceClientRecord> &clientRecords() const { return m_records; }

    /// Registers "ExportTavloPreferredFileType" = "auto", "ExportOutlinerCompress" = false,
    /// "GroupEditingMask", "DisplayRotationControl", "CloseGroupWhenEditingOutsideBounds" and
    /// the three touchpad gesture switches = true and "ControlPointSize" = 1 (medium), and makes
    /// the export file type's enumerated preference.
    static void setUpTavloDefaults();

    /// The window (made on first use; needs a QApplication).
    PreferencesWindow *preferencesWindow();
    /// Whether the window has been made.
    bool hasPreferencesWindow() const { return !m_window.isNull(); }
    /// Selects the page `identifier` (empty or unknown: the current page stays) and shows the
    /// window. False when there is no QApplication to show it in.
    bool showPreferencesPanel(const QString &identifier = {});
    /// Selects the page that the window shows next; answers false for an unknown identifier.
    bool setCurrentClientRecord(const QString &identifier);
    QString currentClientIdentifier() const { return m_currentIdentifier; }

    // Typed preferences ---------------------------------------------------------------------
    QVariant measurementUnits() const;
    float compressionFactor() const;
    void setCompressionFactor(float factor);
    bool interlacePNG() const;
    bool ditherGIFS() const;
    QStringList shapeSearchPaths() const;
    QVariant exportResolutionUnits() const;
    void setExportResolutionUnits(const QVariant &units);
    /// 0 "flat", 1 "auto", 2 "package".
    int exportTavloPreferredFileType() const;
    void setExportTavloPreferredFileType(int fileType);
    bool exportOutlinerCompress() const;
    void setExportOutlinerCompress(bool compress);
    bool exportTavloNotes() const;
    void setExportTavloNotes(bool notes);
    bool continuallyCheckSpelling() const;
    /// Writes nothing when the value is already `check`.
    void setContinuallyCheckSpelling(bool check);
    bool automaticQuoteSubstitutionEnabled() const;
    void setAutomaticQuoteSubstitutionEnabled(bool enabled);
    bool automaticDashSubstitutionEnabled() const;
    void setAutomaticDashSubstitutionEnabled(bool enabled);
    bool automaticTextReplacementEnabled() const;
    void setAutomaticTextReplacementEnabled(bool enabled);
    bool singleClickTogglesSelectionHUD() const;
    void setSingleClickTogglesSelectionHUD(bool toggles);
    bool isGroupEditingMaskEnabled() const;
    bool displayRotationControl() const;
    /// Whether a touchpad gesture of `gestureKey` (MultiTouchZoomGestureKey or
    /// MultiTouchRotationGestureKey) acts on a canvas: the gestures and that one are on.
    bool isMultiTouchGestureEnabled(const QString &gestureKey) const;
    /// When the selection HUD shows: 0 "never", 1 "onSelection" (the default), 2
    /// "whenSelectionIsClicked".
    static VFPreference *inspectorHUDActivationPreference();
    bool closeGroupWhenEditingOutsideBounds() const;

    /// The enumerated preference of "ExportTavloPreferredFileType" (made once per process).
    static VFPreference *exportTavloPreferredFileTypePreference();

private:
    struct DeferredSetUp
    {
    };
    explicit PreferencesController(DeferredSetUp);

    std::vector<PreferenceClientRecord> m_records;
    QString m_currentIdentifier;
    const VFBundleRegistry *m_pluginRegistry = nullptr;
    QPointer<PreferencesWindow> m_window;
};
