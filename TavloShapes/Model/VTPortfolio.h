#pragma once
// A document's content: its canvases and master canvases, user data, the notification
// gate, and the undo manager every change in it registers with.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/NotificationToken.h>
#include <Vanta/Plist.h>

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <QtCore/QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Error;
class GraphDocument;
class ImageReference;
class UndoManager;
class VSStyleContext;
class NotificationCenter;

class TAVLOSHAPES_EXPORT VTPortfolio
{
public:
    VTPortfolio();
    ~VTPortfolio();
    VTPortfolio(const VTPortfolio &) = delete;
    VTPortfolio &operator=(const VTPortfolio &) = delete;

    GraphDocument *document() const { return m_document; }
    void setDocument(GraphDocument *document) { m_document = document; }
    /// The undo manager changes register with; null registers nothing.
    UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(UndoManager *undoManager) { m_undoManager = undoManager; }
    /// The centre notices are posted to (the default centre unless set).
    NotificationCenter *notificationCenter() const;
    void setNotificationCenter(NotificationCenter *center) { m_center = center; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    QUuid UUID() const { return m_uuid; }
    void setUUID(const QUuid &uuid) { m_uuid = uuid; }

    // Canvases ---------------------------------------------------------------------------
    const std::vector<VTModelPtr> &models() const { return m_models; }
    const std::vector<VTModelPtr> &masterModels() const { return m_masterModels; }
    /// Appends a new canvas with one layer and a unique title. W
    VTModel *addModel();
    void insertModel(const VTModelPtr &model, int index); // W; DocumentDidChangeNotification
    void insertMasterModel(const VTModelPtr &model, int index); // W
    bool deleteModel(VTModel *model); // W; refuses the last canvas
    bool deleteMasterModel(VTModel *model); // W
    void moveModel(VTModel *model, int index); // W
    int indexOfModel(const VTModel *model) const;
    /// A new canvas (one layer, unique title) at `index` (clamped). W
    VTModel *addModelAtIndex(int index);
    /// Deletes canvases and master canvases in one undo step; at least one canvas stays,
    /// else nothing is deleted and the answer is false.
    bool deleteModels(const std::vector<VTModel *> &models, const std::vector<VTModel *> &masterModels);
    /// A copy of `model` (graphics, layers, settings; a fresh identifier, UUID and unique
    /// title) inserted at `index` among the canvases, or among the masters with `isMaster`. W
    VTModel *duplicateModel(VTModel &model, int index, bool isMaster);
    /// The canvas the document shows: its index is what the document remembers.
    VTModel *activeModel() const;
    void setActiveModel(VTModel *model);
    /// Detaches every canvas (they answer isInvalid()) and drops them, as a closing document does.
    void invalidate();
    /// The canvas holding the document's reference objects (symbol masters), kept apart from
    /// the canvases and master canvases; null until one is made or read.
    const VTModelPtr &referenceGraphicsModel() const { return m_referenceModel; }
    /// The reference-objects canvas, made (with one layer) when the document has none yet.
    /// Making it is not an undoable change of the document.
    VTModel *makeReferenceGraphicsModel();
    /// Makes `model` the reference-objects canvas (null drops it); used when reading.
    void setReferenceGraphicsModel(const VTModelPtr &model);
    VTModel *modelWithUniqueID(int uniqueID) const;
    /// A canvas title no other canvas uses, based on `title`.
    QString uniqueSheetTitle(const QString &title) const;
    /// Identifiers for canvases and layers, unique within the document.
    int nextModelID() { return m_nextModelID++; }
    int nextLayerID() { return m_nextLayerID++; }
    void noteModelID(int id);
    void noteLayerID(int id);

    // Themes (Themes/ThemeCanvas.cpp) ------------------------------------------------------
    /// The theme of every canvas with theme scope 0, or null.
    VTModelPtr sharedTheme() const { return m_sharedTheme; }
    /// The document's text styles: the named styles graphics' text styles cascade on.
    VSStyleContext &styleContext() const;
    /// W; applies the theme to those canvases, each posting ThemeDidChangeNotification.
    void setSharedTheme(const VTModelPtr &theme);

    // Data -------------------------------------------------------------------------------
    const PlistDictionary &userData() const { return m_userData; }
    void setUserData(const PlistDictionary &userData); // W
    /// The stencil files the document lists as its own (its related stencils), in order.
    const QStringList &documentStencils() const { return m_documentStencils; }
    void setDocumentStencils(const QStringList &stencils); // W

    // Images (Images/PortfolioImages.cpp) ---------------------------------------------------
    /// The images graphics of the document show, each once.
    const std::vector<std::shared_ptr<ImageReference>> &imageReferences() const { return m_images; }
    /// The document's image with these bytes, added when new; null with `error` set when the
    /// data is not an image the program reads.
    std::shared_ptr<ImageReference> addImage(const QByteArray &data, const QString &extension, Error *error = nullptr);
    /// The document's image equal to `image` (same bytes or same linked file), `image` itself
    /// when the document has none yet.
    std::shared_ptr<ImageReference> addImageFromReference(const std::shared_ptr<ImageReference> &image);
    /// Drops `image` from the list when nothing else holds it any more (no graphic, no undo
    /// step, no caller). Answers whether it was dropped.
    bool removeImageReferenceIfUnused(const std::shared_ptr<ImageReference> &image);

    // Notices ----------------------------------------------------------------------------
    void disallowNotifications() { m_notifications.disallow(); }
    /// Balances one disallowNotifications(); a call beyond them changes nothing.
    void allowNotifications() { m_notifications.allow(); }
    bool allowsNotifications() const { return m_notifications.isAllowed(); }
    /// Runs `block` with notices switched off.
    void pauseNotifications(const std::function<void()> &block);
    /// While accumulating, graphics-changed notices are held and posted together at the end,
    /// with every kind of change the held ones made.
    void setIsAccumulatingGraphicChanges(bool accumulating);
    /// While translating, the changes accumulated are those of graphics moved as a whole by one
    /// offset: a held notice whose every change came meanwhile says so (TranslatedKey).
    void setIsTranslatingGraphics(bool translating) { m_translating += translating ? 1 : -1; }
    /// Posts GraphicsDidChangeNotification for `graphic` (or holds it while accumulating).
    void graphicDidChange(Graphic *graphic, GraphicChangeKind kind);
    void post(const char *name, const void *sender, const QVariantMap &userInfo = {});

private:
    void postDocumentDidChange(const std::vector<VTModelPtr> &previousModels,
                               const std::vector<VTModelPtr> &previousMasters);
    void adopt(const VTModelPtr &model, bool master);
    /// Themes may outlive the portfolio (undo steps, theme lists): they forget it.
    void releaseThemes();

    GraphDocument *m_document = nullptr;
    int m_activeModelIndex = 0; // without a document
    UndoManager *m_undoManager = nullptr;
    NotificationCenter *m_center = nullptr;
    bool m_readOnly = false;
    QUuid m_uuid;
    std::vector<VTModelPtr> m_models;
    std::vector<VTModelPtr> m_masterModels;
    VTModelPtr m_referenceModel;
    PlistDictionary m_userData;
    QStringList m_documentStencils;
    std::vector<std::shared_ptr<ImageReference>> m_images;
    NotificationSuppression m_notifications;
    int m_accumulating = 0;
    std::vector<std::weak_ptr<Graphic>> m_accumulated; // each once: its change notice mark says so
    quint64 m_accumulationRound = 0;
    unsigned m_accumulatedKinds = 0; // GraphicChangeKind bits
    int m_translating = 0;
    bool m_accumulatedOnlyTranslations = true; // no held change came outside a translation
    int m_nextModelID = 1;
    int m_nextLayerID = 1;
    VTModelPtr m_sharedTheme;
    mutable std::shared_ptr<VSStyleContext> m_styleContext;

public:
    // View flags (Model/PortfolioViewFlags.cpp): document-wide, shared by the document's
    // windows. Setters register undo and tell observers the flag's name ("magnetsVisible" ...).
    enum class ViewFlag {
        MagnetsVisible,
        LinksVisible,
        NotesVisible,
        OriginVisible,
        ShowGuides,
        LockGuides,
        ReferenceGraphicsBadgesVisible,
        SmartGuidesEnabled,
        DistanceGuidesEnabled,
        PageBreaksVisible,
    };
    static constexpr int viewFlagCount = 10;
    /// The name observers are told and the flag's default.
    static QString viewFlagName(ViewFlag flag);
    static bool viewFlagDefault(ViewFlag flag);
    bool viewFlag(ViewFlag flag) const { return m_viewFlags[size_t(flag)]; }
    void setViewFlag(ViewFlag flag, bool on);
    /// Calls `observer` with the name of every changed flag until the token goes away.
    [[nodiscard]] NotificationToken observeViewFlags(std::function<void(const QString &name)> observer);

    bool magnetsVisible() const { return viewFlag(ViewFlag::MagnetsVisible); }
    void setMagnetsVisible(bool on) { setViewFlag(ViewFlag::MagnetsVisible, on); }
    bool linksVisible() const { return viewFlag(ViewFlag::LinksVisible); }
    void setLinksVisible(bool on) { setViewFlag(ViewFlag::LinksVisible, on); }
    bool notesVisible() const { return viewFlag(ViewFlag::NotesVisible); }
    void setNotesVisible(bool on) { setViewFlag(ViewFlag::NotesVisible, on); }
    bool originVisible() const { return viewFlag(ViewFlag::OriginVisible); }
    void setOriginVisible(bool on) { setViewFlag(ViewFlag::OriginVisible, on); }
    bool showGuides() const { return viewFlag(ViewFlag::ShowGuides); }
    void setShowGuides(bool on) { setViewFlag(ViewFlag::ShowGuides, on); }
    bool lockGuides() const { return viewFlag(ViewFlag::LockGuides); }
    void setLockGuides(bool on) { setViewFlag(ViewFlag::LockGuides, on); }
    bool referenceGraphicsBadgesVisible() const { return viewFlag(ViewFlag::ReferenceGraphicsBadgesVisible); }
    void setReferenceGraphicsBadgesVisible(bool on) { setViewFlag(ViewFlag::ReferenceGraphicsBadgesVisible, on); }
    bool smartGuidesEnabled() const { return viewFlag(ViewFlag::SmartGuidesEnabled); }
    void setSmartGuidesEnabled(bool on) { setViewFlag(ViewFlag::SmartGuidesEnabled, on); }
    bool distanceGuidesEnabled() const { return viewFlag(ViewFlag::DistanceGuidesEnabled); }
    void setDistanceGuidesEnabled(bool on) { setViewFlag(ViewFlag::DistanceGuidesEnabled, on); }
    bool pageBreaksVisible() const { return viewFlag(ViewFlag::PageBreaksVisible); }
    void setPageBreaksVisible(bool on) { setViewFlag(ViewFlag::PageBreaksVisible, on); }

private:
    std::array<bool, viewFlagCount> m_viewFlags = defaultViewFlags();
    static std::array<bool, viewFlagCount> defaultViewFlags();
    CallbackList<const QString &> m_viewFlagObservers;
};
