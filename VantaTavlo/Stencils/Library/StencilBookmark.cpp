#include "StencilBookmark.h"

#include "Preferences/VTIStencilPresenter.h"

#include <TavloShapes/Document/GraphDocument.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <cstdio>

namespace {

const QString BookmarkKey = QStringLiteral("bookmark");
const QString ViewModeKey = QStringLiteral("viewMode");

VFPreference *viewModesPreference()
{
    return VFPreference::preferenceForKey(StencilViewModes::Key, QString());
}

std::optional<std::vector<StencilBookmark>> storedBookmarks()
{
    return StencilBookmark::decodeList(viewModesPreference()->stringValue().toUtf8());
}

} // namespace

std::optional<StencilBookmark> StencilBookmark::make(const QString &path, VTStencilViewMode viewMode)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return std::nullopt;
    StencilBookmark bookmark;
    bookmark.m_bookmark = file.absoluteFilePath().toUtf8();
    bookmark.m_viewMode = viewMode;
    return bookmark;
}

std::optional<QString> StencilBookmark::url() const
{
    const QString path = QString::fromUtf8(m_bookmark);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QJsonObject StencilBookmark::toJson() const
{
    return {{BookmarkKey, QString::fromLatin1(m_bookmark.toBase64())}, {ViewModeKey, qint64(m_viewMode)}};
}

std::optional<StencilBookmark> StencilBookmark::fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue bookmark = object.value(BookmarkKey);
    const QJsonValue mode = object.value(ViewModeKey);
    if (!value.isObject() || !bookmark.isString() || !mode.isDouble() || mode.toDouble() != double(mode.toInteger()))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(bookmark.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    StencilBookmark result;
    result.m_bookmark = decoded.decoded;
    result.m_viewMode = VTStencilViewMode(mode.toInteger());
    return result;
}

QByteArray StencilBookmark::encodedData() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<StencilBookmark>> StencilBookmark::decodeList(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return std::nullopt;
    std::vector<StencilBookmark> list;
    for (const QJsonValue &entry : document.array()) {
        std::optional<StencilBookmark> bookmark = fromJson(entry);
        if (!bookmark)
            return std::nullopt;
        list.push_back(*bookmark);
    }
    return list;
}

QByteArray StencilBookmark::encodeList(const std::vector<StencilBookmark> &bookmarks)
{
    QJsonArray array;
    for (const StencilBookmark &bookmark : bookmarks)
        array.append(bookmark.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

namespace StencilViewModes {

std::optional<VTStencilViewMode> storedViewMode(const QString &path)
{
    const std::optional<StencilBookmark> probe = StencilBookmark::make(path, VTStencilViewMode::grid);
    if (!probe)
        return std::nullopt;
    const std::optional<std::vector<StencilBookmark>> stored = storedBookmarks();
    if (!stored)
        return std::nullopt;
    const auto found = std::find(stored->begin(), stored->end(), *probe);
    if (found == stored->end())
        return std::nullopt;
    return found->viewMode();
}

VTStencilViewMode storedViewMode(const VTIStencilPresenter *presenter)
{
    const GraphDocument *document = presenter ? presenter->document() : nullptr;
    if (!document || presenter->fileURL().isEmpty())
        return VTStencilViewMode::grid;
    return storedViewMode(presenter->fileURL()).value_or(document->stencilViewMode());
}

void saveViewMode(VTStencilViewMode mode, const QString &path)
{
    const std::optional<StencilBookmark> bookmark = StencilBookmark::make(path, mode);
    if (!bookmark)
        return;
    std::vector<StencilBookmark> list = storedBookmarks().value_or(std::vector<StencilBookmark>());
    if (const auto found = std::find(list.begin(), list.end(), *bookmark); found != list.end())
        list.erase(found);
    list.push_back(*bookmark);
    if (list.size() > MaximumEntries)
        list.erase(list.begin(), list.begin() + std::ptrdiff_t(list.size() - MaximumEntries));
    viewModesPreference()->setStringValue(QString::fromUtf8(StencilBookmark::encodeList(list)));
}

NotificationToken observe(std::function<void()> onChange)
{
    return VFPreference::addObserverForPreference(viewModesPreference(),
                                                  [onChange = std::move(onChange)](VFPreference *) { onChange(); });
}

} // namespace StencilViewModes
