#include "VantaLink.h"

#include "ConnectedFolderRegistry.h"
#include "URLSchemeHandler.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QUrlQuery>

#include <algorithm>

namespace {

/// The query's items in order; an item written without "=" has no value at all.
std::vector<std::pair<QString, std::optional<QString>>> queryItems(const QUrl &url)
{
    std::vector<std::pair<QString, std::optional<QString>>> items;
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return items;
    auto decode = [](QString text) {
        return QUrl::fromPercentEncoding(text.replace(QLatin1Char('+'), QLatin1String("%2B")).toUtf8());
    };
    for (const QString &item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            items.emplace_back(decode(item), std::nullopt);
        else
            items.emplace_back(decode(item.left(equals)), decode(item.mid(equals + 1)));
    }
    return items;
}

} // namespace

namespace VantaLink {

bool isVantaLink(const QUrl &url)
{
    if (!URLSchemeHandler::isVantaTavloURLScheme(url.scheme()) || url.path() != OpenPath)
        return false;
    return !documentPath(url).isEmpty();
}

QUrl makeLink(const QString &document, std::optional<qint64> canvasID, const std::vector<qint64> &selection,
              const ConnectedFolderRegistry *registry)
{
    QUrl url;
    url.setScheme(URLSchemeHandler::Scheme);
    url.setHost({});
    url.setPath(OpenPath);
    QUrlQuery query;
    const QString absolute = QFileInfo(document).absoluteFilePath();
    query.addQueryItem(VTVantaLinkQueryName::Document, absolute);
    if (!registry)
        registry = ConnectedFolderRegistry::defaultRegistry();
    if (registry) {
        for (const QString &folder : registry->folderURLs(ConnectedFolderUse::LinkedDocuments)) {
            const QString inside = QDir(folder).relativeFilePath(absolute);
            if (inside.startsWith(QLatin1String("../")) || inside == QLatin1String("..") || QDir::isAbsolutePath(inside))
                continue;
            query.addQueryItem(VTVantaLinkQueryName::FolderName, QFileInfo(folder).fileName());
            query.addQueryItem(VTVantaLinkQueryName::PathInFolder, inside);
            break;
        }
    }
    if (canvasID)
        query.addQueryItem(VTVantaLinkQueryName::CanvasID, QString::number(*canvasID));
    if (!selection.empty()) {
        QStringList ids;
        for (qint64 id : selection)
            ids << QString::number(id);
        query.addQueryItem(VTVantaLinkQueryName::Selection, ids.join(VTVantaLinkQueryValue::Separator));
    }
    url.setQuery(query);
    return url;
}

QString documentPath(const QUrl &url)
{
    const QString path = QUrlQuery(url).queryItemValue(VTVantaLinkQueryName::Document, QUrl::FullyDecoded);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

QString fileForLink(const QUrl &url, const ConnectedFolderRegistry &registry, int use)
{
    const QString named = documentPath(url);
    if (!named.isEmpty() && QFileInfo(named).isFile())
        return named;
    const QUrlQuery query(url);
    const QString inside = QDir::cleanPath(query.queryItemValue(VTVantaLinkQueryName::PathInFolder, QUrl::FullyDecoded));
    if (inside.isEmpty() || inside == QLatin1String(".") || QDir::isAbsolutePath(inside) ||
        inside.startsWith(QLatin1String("../")) || inside == QLatin1String(".."))
        return {};
    const QString folderName = query.queryItemValue(VTVantaLinkQueryName::FolderName, QUrl::FullyDecoded);
    QStringList folders = registry.folderURLs(use);
    // A folder of the link's folder's name is the likelier home of the document.
    std::stable_partition(folders.begin(), folders.end(),
                          [&](const QString &folder) { return QFileInfo(folder).fileName() == folderName; });
    for (const QString &folder : std::as_const(folders)) {
        const QString candidate = QDir(folder).filePath(inside);
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return {};
}

std::optional<qint64> parseIdentifier(const QString &text)
{
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    int start = (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')) ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    for (int i = start; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

VantaLinkTarget resolveTarget(const QUrl &url, const GraphDocument &document)
{
    VantaLinkTarget target;
    std::vector<qint64> selection;
    for (const auto &[name, value] : queryItems(url)) {
        if (name == VTVantaLinkQueryName::CanvasID) {
            const std::optional<qint64> id = value ? parseIdentifier(*value) : std::nullopt;
            if (!id)
                continue;
            target.canvas = nullptr;
            for (const VTModelPtr &model : document.portfolio()->models()) {
                if (model->uniqueID() == *id) {
                    target.canvas = model.get();
                    break;
                }
            }
        } else if (name == VTVantaLinkQueryName::Selection && value) {
            target.hasSelection = true;
            selection.clear();
            for (const QString &piece : value->split(VTVantaLinkQueryValue::Separator)) {
                if (int(selection.size()) == MaximumSelection)
                    break;
                if (const std::optional<qint64> id = parseIdentifier(piece))
                    selection.push_back(*id);
            }
        }
    }
    if (!target.canvas || !target.hasSelection)
        return target;
    QHash<qint64, GraphicPtr> byID;
    for (const GraphicPtr &graphic : target.canvas->allGraphics())
        byID.insert(graphic->uniqueID(), graphic);
    for (qint64 id : selection) {
        if (GraphicPtr graphic = byID.value(id))
            target.graphics.push_back(graphic);
    }
    return target;
}

} // namespace VantaLink
