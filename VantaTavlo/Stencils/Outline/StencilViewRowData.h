#pragma once
// One entry of the stencil outline below a source: a group of stencils (a folder), a stencil
// file, or the document's symbols. Rows are plain values; nothing about them is cached, so a
// row's name, identity and children are read from the library each time they are asked for.
//
// A row's stored form (the outline keeps its expanded rows in it) is the JSON object
// {"domain": raw word, "bookmark": Base64 of the absolute path of the stencil file, or of the
// group's folder}; "bookmark" is null for a file that cannot be found, and absent for the
// symbols row and for groups that are not folders. Only a record with a bookmark that names an
// existing file reads back.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "Stencils/Library/StencilDomain.h"
#include "Stencils/Library/StencilResourceGroup.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <vector>

class VANTATAVLOAPP_EXPORT StencilViewRowData
{
public:
    StencilViewRowData() = default;
    /// Renamable when the group is editable; a row without a group is not.
    StencilViewRowData(StencilDomain domain, ResourceGroupPtr resource, std::optional<QString> url = std::nullopt);
    StencilViewRowData(StencilDomain domain, const QString &url, bool isRenamable);

    StencilDomain domain() const { return m_domain; }
    void setDomain(StencilDomain domain) { m_domain = domain; }
    const ResourceGroupPtr &resource() const { return m_resource; }
    void setResource(ResourceGroupPtr resource) { m_resource = std::move(resource); }
    const std::optional<QString> &url() const { return m_url; }
    void setURL(std::optional<QString> url) { m_url = std::move(url); }
    bool isRenamable() const { return m_renamable; }

    /// The group's name; else the file name of the stencil (extension included); else the
    /// source's title (the symbols row).
    QString name() const;
    /// The folder of a folder group; the group's own name for another group; the stencil's
    /// path; the source's raw word.
    QString id() const;
    /// The stencils and subgroups of a group row, sorted by name; nothing for any other row.
    std::optional<std::vector<StencilViewRowData>> contents() const;
    /// Whether contents() holds any list (a group row), without reading it.
    bool hasContents() const { return m_resource != nullptr; }
    /// The folder a group row stands for, or nothing.
    std::optional<QString> folder() const;

    /// The stored form (compact JSON).
    QByteArray toJson() const;
    /// The row of a stored form: no group, renamable; nothing (with `problem`) for a record
    /// without a known source or a bookmark of an existing file.
    static std::optional<StencilViewRowData> fromJson(const QByteArray &json, QString *problem = nullptr);

    /// Same source, same file, same group (a folder group and a row with its folder are the same).
    bool operator==(const StencilViewRowData &other) const;

    /// `rows` sorted by name: case-sensitive, not by locale, equal names keeping their order.
    static void sortByName(std::vector<StencilViewRowData> &rows);

private:
    StencilDomain m_domain = StencilDomain::none;
    ResourceGroupPtr m_resource;
    std::optional<QString> m_url;
    bool m_renamable = false;
};
