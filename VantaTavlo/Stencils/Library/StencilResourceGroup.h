#pragma once
// A group of stencils of the resource manager: a name, the stencil files directly in it and,
// for a group that stands for a folder, the folder and the groups of its subfolders. Groups are
// immutable snapshots, so an index pass on another thread can walk them while the manager makes
// new ones.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class ResourceGroup;
using ResourceGroupPtr = std::shared_ptr<const ResourceGroup>;

class VANTATAVLOAPP_EXPORT ResourceGroup
{
public:
    ResourceGroup(QString name, QStringList stencilURLs, bool editable, QString folderURL = {},
                  std::vector<ResourceGroupPtr> subgroups = {});

    const QString &name() const { return m_name; }
    /// The stencil files directly in the group, not those of its subgroups.
    const QStringList &stencilURLs() const { return m_stencilURLs; }
    bool isEditable() const { return m_editable; }
    /// Whether the group stands for a folder (a folder group).
    bool isFolderGroup() const { return !m_folderURL.isEmpty(); }
    /// The folder of a folder group; empty otherwise.
    const QString &folderURL() const { return m_folderURL; }
    const std::vector<ResourceGroupPtr> &subgroups() const { return m_subgroups; }
    /// The group itself, or a descendant, whose folder is `folderURL`; null when none is.
    const ResourceGroup *groupFor(const QString &folderURL) const;
    /// Every stencil file of the group and its subgroups, depth first (a group's own files
    /// before those of its subgroups).
    QStringList allStencilURLs() const;

    bool operator==(const ResourceGroup &other) const;

private:
    QString m_name;
    QStringList m_stencilURLs;
    bool m_editable;
    QString m_folderURL;
    std::vector<ResourceGroupPtr> m_subgroups;
};

/// The kinds of stencil collections, with their display titles.
enum class StencilGroupType : qint64 { favorites = 0, document = 1, builtIn = 2, custom = 3 };

class VANTATAVLOAPP_EXPORT StencilGroup
{
public:
    StencilGroup(StencilGroupType type, std::vector<ResourceGroupPtr> contents)
        : m_type(type), m_contents(std::move(contents))
    {
    }
    /// The type of `raw` (0 to 3); false for any other value.
    static bool typeFromRawValue(qint64 raw, StencilGroupType *type);
    static std::vector<StencilGroupType> allTypes();

    StencilGroupType type() const { return m_type; }
    void setType(StencilGroupType type) { m_type = type; }
    const std::vector<ResourceGroupPtr> &contents() const { return m_contents; }
    void setContents(std::vector<ResourceGroupPtr> contents) { m_contents = std::move(contents); }
    QString localizedName() const;

private:
    StencilGroupType m_type;
    std::vector<ResourceGroupPtr> m_contents;
};
