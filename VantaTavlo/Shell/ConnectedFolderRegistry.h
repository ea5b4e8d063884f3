#pragma once
// Connected folders: folders the user registers with the application, each with the uses it
// serves (linked documents, templates, themes ...). The registry keeps them in the user's
// preferences as plain paths, in the order they were added.
//
// The application has one registry, made on first use with the scheme word "vantatavlo" and
// the uses 0, 2, 1, 3 and 6, and installed as the default registry.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/CallbackList.h>

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

/// What a connected folder is used for. The values are stored.
namespace ConnectedFolderUse {
inline constexpr int LinkedDocuments = 0;
inline constexpr int Stencils = 1;
inline constexpr int Templates = 2;
inline constexpr int Themes = 3;
inline constexpr int Automation = 6;
} // namespace ConnectedFolderUse

struct VANTATAVLOAPP_EXPORT ConnectedFolder
{
    QString folderURL; ///< an absolute, clean path
    QList<int> uses;

    bool acceptsUse(int use) const { return uses.contains(use); }
    friend bool operator==(const ConnectedFolder &, const ConnectedFolder &) = default;
};

class VANTATAVLOAPP_EXPORT ConnectedFolderRegistry
{
public:
    /// The preference the folders are kept under: a list of {"Path", "Uses"} records.
    static inline const QString ConnectedFoldersKey = QStringLiteral("ConnectedFolders");
    static inline const QString ApplicationScheme = QStringLiteral("vantatavlo");

    ConnectedFolderRegistry(QString scheme, QList<int> supportedUses);

    /// The application's registry, made once and installed as the default one.
    static ConnectedFolderRegistry &applicationRegistry();
    /// The registry installed with setupDefaultRegistry(), or null.
    static ConnectedFolderRegistry *defaultRegistry();
    void setupDefaultRegistry();

    QString scheme() const { return m_scheme; }
    const QList<int> &supportedUses() const { return m_supportedUses; }

    /// The folders as stored, in order; records that are not absolute paths are skipped, uses
    /// the registry does not support are dropped.
    QList<ConnectedFolder> connectedFolders() const;
    /// The existing folders that accept `use`, in order.
    QStringList folderURLs(int use) const;
    /// Adds a folder (or gives one already connected the uses); false for a path that is not
    /// an existing folder. Uses the registry does not support are dropped.
    bool addFolder(const QString &path, const QList<int> &uses);
    void setUses(const QString &path, const QList<int> &uses);
    bool removeFolder(const QString &path);

    /// Called after every change of the folders.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    /// Also called after every change, while the token lives (the stencil library follows the
    /// folders that serve stencils).
    [[nodiscard]] NotificationToken observeChanges(std::function<void()> observer) { return m_observers.add(std::move(observer)); }

private:
    void store(const QList<ConnectedFolder> &folders);
    QList<int> supported(const QList<int> &uses) const;

    QString m_scheme;
    QList<int> m_supportedUses;
    std::function<void()> m_changed;
    CallbackList<> m_observers;
};
