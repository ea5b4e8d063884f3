#pragma once
// One stencil as the palette knows it: its source and its file (none for the reference objects),
// and the stored list of them, "SelectedStencilBookmarks": a JSON array of
// {"stencilDomain": raw word, "bookmark": Base64 of the file's absolute path}, shared by every
// window.
//
// The list is read entry by entry: one damaged entry loses only itself. An entry whose file
// cannot be found now (a drive not mounted) is not shown but stays stored, so it comes back when
// the file does.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilDomain.h"

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>
#include <vector>

class VANTATAVLOAPP_EXPORT StencilSelection
{
public:
    static inline const QString SelectedStencilsKey = QStringLiteral("SelectedStencilBookmarks");

    StencilSelection() = default;
    StencilSelection(StencilDomain domain, std::optional<QString> path) : m_domain(domain), m_path(std::move(path)) {}

    StencilDomain stencilDomain() const { return m_domain; }
    void setStencilDomain(StencilDomain domain) { m_domain = domain; }
    const std::optional<QString> &url() const { return m_path; }
    void setURL(std::optional<QString> path) { m_path = std::move(path); }
    /// The same source with another file.
    StencilSelection withURL(std::optional<QString> path) const { return {m_domain, std::move(path)}; }

    bool operator==(const StencilSelection &other) const { return m_domain == other.m_domain && m_path == other.m_path; }

    /// The stored form; "bookmark" is null for a file that cannot be found.
    QJsonObject toJson() const;
    /// The record of a stored entry; nothing (with `problem`) for an entry that is not an object,
    /// has no text "stencilDomain", or (for any source but the reference objects) no bookmark
    /// that names an existing file. An unknown source word reads as `none`.
    static std::optional<StencilSelection> fromJson(const QJsonValue &value, QString *problem = nullptr);

    /// The stored list: the records that resolve, and the raw entries kept for later.
    struct StoredList
    {
        std::vector<StencilSelection> records;
        std::vector<QJsonValue> unresolved;
    };
    static StoredList decodeList(const QByteArray &json);
    /// `records`, followed by the entries kept unresolved that name none of them.
    static QByteArray encodeList(const std::vector<StencilSelection> &records, const std::vector<QJsonValue> &unresolved = {});

    /// The selected stencils stored for every window, and storing them (keeping the entries
    /// stored before that did not resolve only while their file's folder is away).
    static std::vector<StencilSelection> selectedStencils();
    static void setSelectedStencils(const std::vector<StencilSelection> &records);

private:
    StencilDomain m_domain = StencilDomain::local;
    std::optional<QString> m_path;
};
