#include "GraphicReferenceBookmark.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {

const QString URLKey = QStringLiteral("URL");
const QString GraphicIDKey = QStringLiteral("GraphicID");

// The absolute, clean path `url` names, or none when it names no local file.
std::optional<QString> localPath(const QString &url)
{
    if (url.isEmpty())
        return std::nullopt;
    QString path = url;
    if (url.contains(QLatin1String("://"))) {
        const QUrl parsed(url);
        if (!parsed.isValid() || !parsed.isLocalFile())
            return std::nullopt;
        path = parsed.toLocalFile();
    }
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    return QDir::cleanPath(path);
}

} // namespace

std::shared_ptr<const GraphicReferenceBookmark> GraphicReferenceBookmark::create(const std::optional<QString> &url,
                                                                                 qint64 graphicID)
{
    QString path;
    if (url) {
        const std::optional<QString> local = localPath(*url);
        if (!local)
            return nullptr;
        path = *local;
    }
    return std::shared_ptr<const GraphicReferenceBookmark>(new GraphicReferenceBookmark(path, graphicID));
}

std::optional<QString> GraphicReferenceBookmark::url() const
{
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return std::nullopt;
    return m_path;
}

PlistDictionary GraphicReferenceBookmark::propertyListRepresentation() const
{
    PlistDictionary plist;
    if (!m_path.isEmpty())
        plist.insert(URLKey, QUrl::fromLocalFile(m_path).toString());
    plist.insert(GraphicIDKey, m_graphicID);
    return plist;
}

std::shared_ptr<const GraphicReferenceBookmark> GraphicReferenceBookmark::fromPropertyList(const PlistDictionary &plist)
{
    const Plist &identifier = plist.value(GraphicIDKey);
    if (!identifier.isInteger())
        return nullptr;
    const Plist &url = plist.value(URLKey);
    if (!url.isNull() && !url.isString())
        return nullptr;
    return create(url.isString() ? std::optional<QString>(url.toString()) : std::nullopt, identifier.toInteger());
}
