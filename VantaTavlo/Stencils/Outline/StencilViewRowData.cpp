/*
 * Derives a row's name, identity and children from what the row holds: its group first, then its
 * file path, then its source. Children are built afresh from the group on each call and sorted by
 * name before they are handed out. For storage a row is reduced to its source and an encoded path,
 * so reading it back yields a row with a path and no group, and only while that path exists on
 * disk.
 */
#include "StencilViewRowData.h"

#include "Stencils/Library/StencilResourceManager.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>

namespace {

const QString DomainKey = QStringLiteral("domain");
const QString BookmarkKey = QStringLiteral("bookmark");

// A bookmark is the Base64 of the item's absolute path; only an existing item has one.
std::optional<QString> bookmarkOf(const QString &path)
{
    const QFileInfo item(path);
    if (path.isEmpty() || !item.exists())
        return std::nullopt;
    return QString::fromLatin1(item.absoluteFilePath().toUtf8().toBase64());
}

std::optional<QString> resolveBookmark(const QString &bookmark)
{
    // Decoding is strict, so one damaged character rejects the whole bookmark. The lenient default
    // would skip it and could yield a different path. Characters outside Latin-1 become "?", which
    // is not Base64 either, and so fail here too.
    const auto decoded = QByteArray::fromBase64Encoding(bookmark.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    const QString path = QString::fromUtf8(decoded.decoded);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

// Lists a folder's stencils and then its subgroups, but that order does not last, because
// contents() sorts both together by name. A stencil takes its renamability from this group, while
// a subgroup row asks its own group.
std::vector<StencilViewRowData> folderContents(const ResourceGroup &group, StencilDomain domain)
{
    std::vector<StencilViewRowData> rows;
    for (const QString &url : group.stencilURLs())
        rows.emplace_back(domain, url, group.isEditable());
    for (const ResourceGroupPtr &subgroup : group.subgroups())
        rows.emplace_back(domain, subgroup);
    return rows;
}

/// Whether `a` and `b` name the same file, as their absolute paths compare. The outline looks for
/// a stencil among thousands of rows: equal paths, and paths whose last names differ (neither
/// empty, "." nor "..", which working out the absolute path would fold away), are told apart
/// without working the absolute paths out.
bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // A path without a slash gives -1 + 1 = 0, so the whole path counts as its last name. The
    // views point into `a` and `b`, which outlive them.
    const auto lastName = [](const QString &path) { return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1); };
    const auto plain = [](QStringView name) { return !name.isEmpty() && name != u"." && name != u".."; };
    const QStringView nameA = lastName(a);
    const QStringView nameB = lastName(b);
    // "/a/x" and "/b/y" part here, while "/a/x" and "/b/x" share a last name and need the full
    // comparison below. That one does not follow symbolic links, so a link and its target count as
    // two files.
    if (plain(nameA) && plain(nameB) && nameA != nameB)
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// The renamable flag must read m_resource, as the parameter has been moved from by then. This
// works because m_resource is declared before m_renamable and is therefore initialised first.
StencilViewRowData::StencilViewRowData(StencilDomain domain, ResourceGroupPtr resource, std::optional<QString> url)
    : m_domain(domain), m_resource(std::move(resource)), m_url(std::move(url)),
      m_renamable(m_resource && m_resource->isEditable())
{
}

StencilViewRowData::StencilViewRowData(StencilDomain domain, const QString &url, bool isRenamable)
    : m_domain(domain), m_url(url), m_renamable(isRenamable)
{
}

QString StencilViewRowData::name() const
{
    if (m_resource)
        return m_resource->name();
    if (m_url)
        return QFileInfo(*m_url).fileName();
    return StencilDomains::title(m_domain);
}

QString StencilViewRowData::id() const
{
    if (m_resource)
        return m_resource->isFolderGroup() ? m_resource->folderURL() : m_resource->name();
    if (m_url)
        return *m_url;
    return StencilDomains::rawValue(m_domain);
}

std::optional<QString> StencilViewRowData::folder() const
{
    if (m_resource && m_resource->isFolderGroup())
        return m_resource->folderURL();
    return std::nullopt;
}

std::optional<std::vector<StencilViewRowData>> StencilViewRowData::contents() const
{
    // Past this test m_resource is not null, which the rest of the method relies on.
    if (!hasContents())
        return std::nullopt;
    std::vector<StencilViewRowData> rows;
    if (m_resource->isFolderGroup()) {
        rows = folderContents(*m_resource, m_domain);
    } else {
        for (const QString &url : m_resource->stencilURLs())
            rows.emplace_back(m_domain, url, true);
    }
    sortByName(rows);
    return rows;
}

void StencilViewRowData::sortByName(std::vector<StencilViewRowData> &rows)
{
    // Plain comparison of the (composed) names: upper case before lower case, "10" before "9".
    std::vector<QString> names;
    // The names are worked out once per row, since name() may build a new string and a sort
    // compares each row many times. Composing them makes an accented letter compare equal whether
    // it is stored as one code point or two.
    names.reserve(rows.size());
    for (const StencilViewRowData &row : rows)
        names.push_back(row.name().normalized(QString::NormalizationForm_C));
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts positions rather than rows, so that `names` keeps matching its indexes. Names {b, a,
    // a} turn the order {0, 1, 2} into {1, 2, 0}: the two equal names stay in their first order.
    std::stable_sort(order.begin(), order.end(), [&names](size_t a, size_t b) { return names[a] < names[b]; });
    std::vector<StencilViewRowData> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order)
        sorted.push_back(rows[i]);
    rows.swap(sorted);
}

QByteArray StencilViewRowData::toJson() const
{
    QJsonObject object {{DomainKey, StencilDomains::rawValue(m_domain)}};
    // A row that has both a file and a folder group is stored by its file.
    std::optional<QString> item = m_url ? m_url : folder();
    if (item) {
        const std::optional<QString> bookmark = bookmarkOf(*item);
        object.insert(BookmarkKey, bookmark ? QJsonValue(*bookmark) : QJsonValue(QJsonValue::Null));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<StencilViewRowData> StencilViewRowData::fromJson(const QByteArray &json, QString *problem)
{
    const auto fail = [problem](const char *why) -> std::optional<StencilViewRowData> {
        if (problem)
            *problem = QString::fromLatin1(why);
        return std::nullopt;
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Malformed text leaves a null document, so this one test turns away both broken JSON and
    // valid JSON that is not an object, such as an array.
    if (!document.isObject())
        return fail("The row is not a record.");
    const QJsonObject object = document.object();
    const std::optional<StencilDomain> domain = StencilDomains::fromRawValue(object.value(DomainKey).toString());
    // toString() gives an empty string for a value that is not text, so the type is tested as well
    // and the outcome does not hang on how an empty word is looked up.
    if (!object.value(DomainKey).isString() || !domain)
        return fail("The row names no known source.");
    if (!object.value(BookmarkKey).isString())
        return fail("The row has no bookmark.");
    const std::optional<QString> path = resolveBookmark(object.value(BookmarkKey).toString());
    if (!path)
        return fail("The row's bookmark names nothing that exists.");
    return StencilViewRowData(*domain, *path, true);
}

bool StencilViewRowData::operator==(const StencilViewRowData &other) const
{
    if (m_domain != other.m_domain)
        return false;
    if (m_url.has_value() != other.m_url.has_value())
        return false;
    if (m_url && !sameFile(*m_url, *other.m_url))
        return false;
    if (m_resource && other.m_resource && !(*m_resource == *other.m_resource))
        return false;
    if (m_resource && m_resource->isFolderGroup() && other.m_url && m_resource->folderURL() != *other.m_url)
        return false;
    if (other.m_resource && other.m_resource->isFolderGroup() && m_url && other.m_resource->folderURL() != *m_url)
        return false;
    return true;
}
