#include "StencilSelection.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <iterator>

namespace {

const QString DomainKey = QStringLiteral("stencilDomain");
const QString BookmarkKey = QStringLiteral("bookmark");

VFPreference *selectedStencilsPreference()
{
    return VFPreference::preferenceForKey(StencilSelection::SelectedStencilsKey, QString());
}

/// Whether a stored entry that did not decode names a file that may come back: its folder is
/// away too (a drive not mounted now). A file deleted from its folder, a null or damaged
/// bookmark and an entry without one (the search) will not, and are let go.
bool mayComeBack(const QJsonValue &entry)
{
    const QJsonValue bookmark = entry.toObject().value(BookmarkKey);
    if (!bookmark.isString())
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(bookmark.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return false;
    return !QFileInfo(QString::fromUtf8(decoded.decoded)).dir().exists();
}

} // namespace

QJsonObject StencilSelection::toJson() const
{
    QJsonObject object {{DomainKey, StencilDomains::rawValue(m_domain)}};
    if (!m_path)
        return object;
    const QFileInfo file(*m_path);
    object.insert(BookmarkKey, file.exists() ? QJsonValue(QString::fromLatin1(file.absoluteFilePath().toUtf8().toBase64()))
                                             : QJsonValue(QJsonValue::Null));
    return object;
}

std::optional<StencilSelection> StencilSelection::fromJson(const QJsonValue &value, QString *problem)
{
    const auto fail = [problem](const char *why) -> std::optional<StencilSelection> {
        if (problem)
            *problem = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!value.isObject())
        return fail("The entry is not an object.");
    const QJsonObject object = value.toObject();
    if (!object.value(DomainKey).isString())
        return fail("The entry names no source.");
    const StencilDomain domain = StencilDomains::fromRawValue(object.value(DomainKey).toString()).value_or(StencilDomain::none);
    if (domain == StencilDomain::referenceObjects)
        return StencilSelection(domain, std::nullopt);
    if (!object.value(BookmarkKey).isString())
        return fail("The entry has no bookmark.");
    const QByteArray encoded = object.value(BookmarkKey).toString().toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return fail("The bookmark is damaged.");
    const QString path = QString::fromUtf8(decoded.decoded);
    if (!QFileInfo::exists(path))
        return fail("The bookmarked file cannot be found.");
    return StencilSelection(domain, path);
}

StencilSelection::StoredList StencilSelection::decodeList(const QByteArray &json)
{
    StoredList list;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    for (const QJsonValue &entry : document.array()) {
        if (std::optional<StencilSelection> record = fromJson(entry))
            list.records.push_back(*record);
        else if (entry.isObject())
            list.unresolved.push_back(entry);
    }
    return list;
}

QByteArray StencilSelection::encodeList(const std::vector<StencilSelection> &records, const std::vector<QJsonValue> &unresolved)
{
    QJsonArray array;
    for (const StencilSelection &record : records)
        array.append(record.toJson());
    for (const QJsonValue &entry : unresolved)
        if (!array.contains(entry))
            array.append(entry);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::vector<StencilSelection> StencilSelection::selectedStencils()
{
    return decodeList(selectedStencilsPreference()->stringValue().toUtf8()).records;
}

void StencilSelection::setSelectedStencils(const std::vector<StencilSelection> &records)
{
    VFPreference *preference = selectedStencilsPreference();
    const StoredList stored = decodeList(preference->stringValue().toUtf8());
    std::vector<QJsonValue> kept;
    std::copy_if(stored.unresolved.begin(), stored.unresolved.end(), std::back_inserter(kept), mayComeBack);
    // Stored only when it changes: each letter typed in the search chooses its results again,
    // and every store writes the whole preferences file on the main thread.
    const QString encoded = QString::fromUtf8(encodeList(records, kept));
    if (encoded != preference->stringValue())
        preference->setStringValue(encoded);
}
