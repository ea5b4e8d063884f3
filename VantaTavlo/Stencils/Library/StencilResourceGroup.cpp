/*
 * Builds trees of stencil folders and answers questions about them by recursion. A group holds its
 * own files and shared pointers to its subgroups, and both tree walks visit a group before what
 * lies below it. The collection type beside it pairs a kind with a list of such trees, checks raw
 * numbers for the kind and gives its translated title.
 */
#include "StencilResourceGroup.h"

#include <QtCore/QCoreApplication>

ResourceGroup::ResourceGroup(QString name, QStringList stencilURLs, bool editable, QString folderURL,
                             std::vector<ResourceGroupPtr> subgroups)
    : m_name(std::move(name)), m_stencilURLs(std::move(stencilURLs)), m_editable(editable),
      m_folderURL(std::move(folderURL)), m_subgroups(std::move(subgroups))
{
}

const ResourceGroup *ResourceGroup::groupFor(const QString &folderURL) const
{
    // Groups without a folder hold an empty path, so without the first test a search for an empty
    // path would return one of them.
    if (!m_folderURL.isEmpty() && m_folderURL == folderURL)
        return this;
    for (const ResourceGroupPtr &subgroup : m_subgroups)
        if (const ResourceGroup *found = subgroup->groupFor(folderURL))
            return found;
    return nullptr;
}

QStringList ResourceGroup::allStencilURLs() const
{
    QStringList urls = m_stencilURLs;
    for (const ResourceGroupPtr &subgroup : m_subgroups)
        urls << subgroup->allStencilURLs();
    return urls;
}

bool ResourceGroup::operator==(const ResourceGroup &other) const
{
    // Subgroups take no part: two readings of a folder that differ only inside a subfolder compare
    // equal.
    return m_name == other.m_name && m_folderURL == other.m_folderURL && m_editable == other.m_editable
        && m_stencilURLs == other.m_stencilURLs;
}

bool StencilGroup::typeFromRawValue(qint64 raw, StencilGroupType *type)
{
    // `type` is written only on success and may be null when the caller only wants the check: 3
    // gives custom, 4 leaves `type` as it was.
    if (raw < 0 || raw > 3)
        return false;
    if (type)
        *type = StencilGroupType(raw);
    return true;
}

std::vector<StencilGroupType> StencilGroup::allTypes()
{
    return {StencilGroupType::favorites, StencilGroupType::document, StencilGroupType::builtIn, StencilGroupType::custom};
}

QString StencilGroup::localizedName() const
{
    switch (m_type) {
    case StencilGroupType::favorites:
        return QCoreApplication::translate("StencilGroup", "Favorites", "favorite stencils");
    case StencilGroupType::document:
        return QCoreApplication::translate("StencilGroup", "Document", "document stencils");
    case StencilGroupType::builtIn:
        return QCoreApplication::translate("StencilGroup", "Built-in", "app provided stencils");
    case StencilGroupType::custom:
        break;
    }
    return QCoreApplication::translate("StencilGroup", "Custom", "user stencils");
}
