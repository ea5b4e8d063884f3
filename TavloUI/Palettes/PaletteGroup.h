#pragma once
// One tab group of a palette column: its palettes are the tabs, one of them selected by kind.
//
// Invariants, kept on every store: after the palettes change, a group that holds no palette of
// the selected kind selects its first palette; after the selected kind is stored, the group is
// fixed-height exactly when its selected palette does not take spare height.

#include "Palette.h"
#include "PaletteObservable.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QUuid>

#include <memory>

class TAVLOUI_EXPORT PaletteGroup : public PaletteObservable
{
public:
    /// Not persisted; twice the tab groups' vertical spacing plus 16, plus 10.
    static constexpr double defaultMinHeight = 36;

    explicit PaletteGroup(const PaletteList &palettes);
    PaletteGroup(const PaletteList &palettes, qint64 layoutPriority);
    static std::shared_ptr<PaletteGroup> make(const PaletteList &palettes, qint64 layoutPriority = 1)
    {
        return std::make_shared<PaletteGroup>(palettes, layoutPriority);
    }

    const QUuid &id() const { return m_id; }
    void setId(const QUuid &id) { store(m_id, id); }
    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed) { store(m_collapsed, collapsed); }
    const PaletteList &palettes() const { return m_palettes; }
    /// Stores the list (notifying only when it differs); the selection invariant runs either way.
    void setPalettes(const PaletteList &palettes);
    PaletteType selectedType() const { return m_selectedType; }
    /// Stores the kind; the fixed-height invariant runs also for an equal kind.
    void setSelectedType(PaletteType type);
    double minHeight() const { return m_minHeight; }
    bool fixedHeight() const { return m_fixedHeight; }
    void setFixedHeight(bool fixed) { store(m_fixedHeight, fixed); }
    qint64 layoutPriority() const { return m_layoutPriority; }
    void setLayoutPriority(qint64 priority) { store(m_layoutPriority, priority); }

    // Edits in place; each notifies, the selection invariant running before the notice.
    void appendPalettes(const PaletteList &palettes);
    void insertPalette(qsizetype index, const PalettePtr &palette);
    void insertPalettes(qsizetype index, const PaletteList &palettes);
    void removePaletteAt(qsizetype index);

    /// The first palette of the selected kind; a fresh palette of kind none when there is none.
    PalettePtr selected() const;
    PaletteList visiblePalettes() const;
    PaletteList hiddenPalettes() const;
    /// Every palette hidden (also for an empty group).
    bool hidden() const;
    bool hasFlexibleHeight() const { return !m_fixedHeight && !m_collapsed; }
    /// The index of the first palette equal to `palette`, or -1.
    qsizetype indexOf(const Palette &palette) const;

    /// Equal palette lists, selected kinds and ids.
    bool operator==(const PaletteGroup &other) const;
    /// Same number of palettes, position by position of the same kind, stencil file and hidden flag.
    static bool similar(const PaletteGroup &lhs, const PaletteGroup &rhs);
    static bool shouldReload(const PaletteGroup &, const PaletteGroup &) { return false; }

    /// "id", "palettes", "selectedType", "fixedHeight", "layoutPriority".
    QByteArray toJson() const;
    /// Throws PaletteDecodeError; a palette that fails to read is skipped, an unusable
    /// "selectedType" ignored.
    static std::shared_ptr<PaletteGroup> fromJson(const QJsonValue &value);

private:
    void keepSelection();
    void deriveFixedHeight();
    void edited();

    QUuid m_id = QUuid::createUuid();
    bool m_collapsed = false;
    PaletteList m_palettes;
    PaletteType m_selectedType = PaletteType::none;
    double m_minHeight = defaultMinHeight;
    bool m_fixedHeight = true;
    qint64 m_layoutPriority = 1;
};

using PaletteGroupPtr = std::shared_ptr<PaletteGroup>;
using PaletteGroupList = QList<PaletteGroupPtr>;

TAVLOUI_EXPORT bool sameGroup(const PaletteGroupPtr &a, const PaletteGroupPtr &b);
TAVLOUI_EXPORT bool sameGroups(const PaletteGroupList &a, const PaletteGroupList &b);

// How a column lays out its (visible) groups.
/// Two or more groups, one of them not fixed-height: the column is a split view.
TAVLOUI_EXPORT bool needsGroupSplit(const PaletteGroupList &groups);
/// Every group fixed-height and none showing the tool palette (true for none).
TAVLOUI_EXPORT bool isFixedGroupStack(const PaletteGroupList &groups);
/// The smallest layout priority; 0 for no groups.
TAVLOUI_EXPORT qint64 lowestLayoutPriority(const PaletteGroupList &groups);
/// One section per flexible group, holding the fixed groups right above it; fixed groups after
/// the last flexible one join the last section. No flexible group: no sections.
TAVLOUI_EXPORT QList<PaletteGroupList> paletteGroupSections(const PaletteGroupList &groups);
