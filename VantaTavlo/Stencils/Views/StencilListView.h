#pragma once
// A stencil canvas as rows one below the other: each row the graphic's name above its
// thumbnail, beside which stand its width and height in the canvas's units, its notes and its
// key/value data (keys in order), each as the four list settings choose; a divider closes the
// row, and below it lies the insertion strip for drops after the row's graphic.

#include "StencilCollectionView.h"

#include <vector>

class VANTATAVLOAPP_EXPORT StencilListView : public StencilCollectionView
{
    Q_OBJECT

public:
    static inline const QString ShowNameKey = QStringLiteral("VTStencilListViewShowNamePreference");
    static inline const QString ShowDimensionsKey = QStringLiteral("VTStencilListViewShowDimensionsPreference");
    static inline const QString ShowNotesKey = QStringLiteral("VTStencilListViewShowNotesPreference");
    static inline const QString ShowMetadataKey = QStringLiteral("VTStencilListViewShowMetadataPreference");

    StencilListView(GraphicCollectionViewModel &collection, StencilCollectionHost &host, QWidget *parent = nullptr);

    /// The texts of a row, top to bottom, as the settings choose (tests and accessibility).
    struct RowTexts
    {
        QString name;      ///< empty when names are not shown
        QString width;     ///< the width in the canvas's units; empty when not shown
        QString height;
        QString notes;
        QStringList data;  ///< "key value" per key, keys in ascending order
        bool showsDimensions = false;
    };
    RowTexts rowTexts(const Graphic &graphic) const;
    QRect cellRect(int displayIndex) const override;

protected:
    int layoutCells(int width) override;
    void paintCell(QPainter &painter, int displayIndex, const QRect &rect, bool selected) override;
    QRect dropStripRect(int displayIndex) const override;
    void paintDropMark(QPainter &painter, int displayIndex) override;
    /// A row shows its notes among its texts, not in a popover.
    bool showsNotesOnHover() const override { return false; }

private:
    int rowHeight(const RowTexts &texts, int width) const;
    QColor textColor(bool selected) const;

    std::vector<QRect> m_rows;
    std::vector<NotificationToken> m_settingTokens;
};
