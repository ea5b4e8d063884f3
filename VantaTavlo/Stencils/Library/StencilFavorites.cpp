#include "StencilFavorites.h"

#include "StencilResourceManager.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>

namespace {

VFPreference *favoritesPreference()
{
    return VFPreference::preferenceForKey(StencilFavorites::FavoritesKey, QString());
}

QString normalized(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

/// A stencil file, or a stencil package (a folder named like one), that is there now.
bool isExistingStencil(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() || (info.isDir() && StencilResourceManager::isStencilFileName(path));
}

} // namespace

StencilFavorites::StoredList StencilFavorites::decodeList(const QByteArray &json, QString *problem)
{
    StoredList list;
    // Nothing stored is the first state, no problem.
    if (json.isEmpty())
        return list;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isArray()) {
        if (problem)
            *problem = error.error == QJsonParseError::NoError ? QStringLiteral("not an array") : error.errorString();
        return list;
    }
    for (const QJsonValue &entry : document.array()) {
        const auto decoded = QByteArray::fromBase64Encoding(entry.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        const QString path = decoded ? QString::fromUtf8(decoded.decoded) : QString();
        if (entry.isString() && !path.isEmpty() && isExistingStencil(path)) {
            if (!list.paths.contains(normalized(path)))
                list.paths << normalized(path);
        } else if (std::find(list.unresolved.begin(), list.unresolved.end(), entry) == list.unresolved.end()) {
            list.unresolved.push_back(entry);
        }
    }
    return list;
}

QByteArray StencilFavorites::encodeList(const QStringList &paths, const std::vector<QJsonValue> &unresolved)
{
    QJsonArray array;
    for (const QString &path : paths) {
        const QJsonValue entry(QString::fromLatin1(normalized(path).toUtf8().toBase64()));
        if (!array.contains(entry))
            array.append(entry);
    }
    for (const QJsonValue &entry : unresolved)
        if (!array.contains(entry))
            array.append(entry);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QStringList StencilFavorites::favoriteStencils()
{
    return decodeList(favoritesPreference()->stringValue().toUtf8()).paths;
}

void StencilFavorites::setFavoriteStencils(const QStringList &paths)
{
    VFPreference *preference = favoritesPreference();
    const StoredList stored = decodeList(preference->stringValue().toUtf8());
    preference->setStringValue(QString::fromUtf8(encodeList(paths, stored.unresolved)));
}

bool StencilFavorites::isFavorite(const QString &path)
{
    return favoriteStencils().contains(normalized(path));
}

void StencilFavorites::setFavorite(const QString &path, bool favorite)
{
    QStringList paths = favoriteStencils();
    paths.removeAll(normalized(path));
    if (favorite)
        paths << normalized(path);
    setFavoriteStencils(paths);
}
