#pragma once
// QLayout adapters over the palette layout arithmetic: each item carries its layout values
// (palette type, setting, display mode, priority), and a widget answers the size questions with
// its minimum size hint for the zero proposal, its size hint for an open one, and the proposal
// itself, held within its minimum and maximum, otherwise.

#include "PaletteLayoutCore.h"

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QLayout>

#include <vector>

class TAVLOUI_EXPORT PaletteMeasuredLayout : public QLayout
{
    Q_OBJECT

public:
    using QLayout::QLayout;
    ~PaletteMeasuredLayout() override;

    /// Adds `widget` with its layout values (its `sizeThatFits` is filled in from the widget).
    void addWidget(QWidget *widget, const LayoutSubview &values);
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    Qt::Orientations expandingDirections() const override { return {}; }

    /// The size of an item under a proposal, as the layouts ask it.
    static QSizeF sizeOf(const QLayoutItem &item, const LayoutProposal &proposal);

protected:
    std::vector<LayoutSubview> subviews() const;
    QRect inner(const QRect &rect) const;
    void place(const std::vector<LayoutPlacement> &placements, const QRect &bounds);
    QSize outer(const QSizeF &size) const;

private:
    struct Entry
    {
        QLayoutItem *item;
        LayoutSubview values;
    };
    std::vector<Entry> m_items;
};

/// A palette column: collapses the lowest-priority palettes when short, gives the first flexible
/// palette the spare height.
class TAVLOUI_EXPORT PaletteColumnLayout : public PaletteMeasuredLayout
{
    Q_OBJECT

public:
    using PaletteMeasuredLayout::PaletteMeasuredLayout;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;
    const PaletteColumnLayoutCore &core() const;

private:
    void refreshCache() const;
    mutable PaletteColumnLayoutCore m_core;
    mutable bool m_cacheMade = false;
    mutable bool m_cacheStale = true;
};

/// A tab strip: every tab at its ideal width when there is room, else the selected (highest
/// priority) tab only, else all at their minimum.
class TAVLOUI_EXPORT PaletteTabLayout : public PaletteMeasuredLayout
{
    Q_OBJECT

public:
    using PaletteMeasuredLayout::PaletteMeasuredLayout;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    const PaletteTabLayoutCore &core() const;
    mutable PaletteTabLayoutCore m_core;
    mutable bool m_cacheStale = true;
};

/// A ruler row: palettes across that shrink to their minimum width from the lowest priority.
class TAVLOUI_EXPORT PaletteRulerLayout : public PaletteMeasuredLayout
{
    Q_OBJECT

public:
    using PaletteMeasuredLayout::PaletteMeasuredLayout;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;
    bool isShrunk(int index) const { return m_core.isShrunk(index); }

private:
    mutable PaletteRulerLayoutCore m_core;
    mutable bool m_cacheStale = true;
};

/// The tool column: equal cells, as many as the height holds; the rest out of sight below.
class TAVLOUI_EXPORT PaletteToolLayout : public PaletteMeasuredLayout
{
    Q_OBJECT

public:
    PaletteToolLayout(int minTools, double toolHeight, double toolWidth, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    int visibleCells(int height) const;

private:
    PaletteToolLayoutCore m_core;
};
