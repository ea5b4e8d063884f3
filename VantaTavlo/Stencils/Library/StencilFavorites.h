#pragma once
// The user's favourite stencils, shared by every window: "FavoriteStencils", a JSON array of
// bookmarks (Base64 of each file's absolute path), in the user's order.
//
// The list is read entry by entry. A favourite whose file cannot be found now (a drive not
// mounted) is not listed but stays stored, so it comes back when the file does; only the user's
// own change removes it.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QJsonValue>
#include <QtCore/QStringList>

#include <vector>

class VANTATAVLOAPP_EXPORT StencilFavorites
{
public:
    static inline const QString FavoritesKey = QStringLiteral("FavoriteStencils");

    /// The stored list: the files found, and the raw entries kept for later.
    struct StoredList
    {
        QStringList paths;
        std::vector<QJsonValue> unresolved;
    };
    /// `problem`, when given, says why nothing could be read (nothing stored, not a list).
    static StoredList decodeList(const QByteArray &json, QString *problem = nullptr);
    /// `paths`, followed by the entries kept unresolved.
    static QByteArray encodeList(const QStringList &paths, const std::vector<QJsonValue> &unresolved = {});

    /// The favourite stencil files that exist, in the user's order.
    static QStringList favoriteStencils();
    /// Stores `paths` as the favourites, keeping the unresolved entries stored before.
    static void setFavoriteStencils(const QStringList &paths);
    static bool isFavorite(const QString &path);
    /// Adds `path` at the end of the favourites, or removes it.
    static void setFavorite(const QString &path, bool favorite);
};
