#pragma once
// The style shelf: a grid of style chits where the person keeps styles from one launch of the
// application to the next (the user default "Style Shelf", one style property list per chit,
// row by row; an empty chit stores an empty dictionary). A style is dragged out of a chit onto
// the canvas or onto another chit; a style dragged from anywhere in the application can be
// dropped onto a chit, which keeps it. A click neither selects a chit nor does anything else.
//
// The shelf sits in its own small window (Window ▸ Style Shelf), on a style box (StyleBox.h).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/Styles/VTStyleToolDelegate.h>

#include <QtWidgets/QWidget>

class QMimeData;

/// A chit of the shelf: framed with a one-point grey line, then drawn as any chit.
class VANTATAVLOAPP_EXPORT VTStyleShelfCell : public VTStyleCell
{
public:
    void draw(QPainter &painter, const QRectF &frame) const override;
};

class VANTATAVLOAPP_EXPORT VTStyleShelfMatrix : public VTStyleMatrix, private VTStyleToolDelegate
{
    Q_OBJECT

public:
    static inline const QString StyleShelfKey = QStringLiteral("Style Shelf");
    static constexpr int Rows = 2;
    static constexpr int Columns = 6;

    explicit VTStyleShelfMatrix(QWidget *parent = nullptr);

    /// Writes every chit's style to "Style Shelf".
    void storeDefaults();
    /// Gives the stored styles to the first chits; empty entries leave their chit as it is.
    void loadDefaults();
    /// Every chit shows its titles as its tool tip.
    void fixTooltips();
    /// Copy when `mime` carries a style, else nothing.
    static Qt::DropAction dragOperationFor(const QMimeData *mime);
    /// The chit under `point` takes the style of `mime` and the shelf is stored; false (and
    /// nothing changes) for a point between or outside the chits or without a readable style.
    bool concludeDrop(const QMimeData &mime, const QPointF &point);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The drag's data: the style as a binary property list.
    std::optional<QByteArray> dataForStyle(const PlistDictionary &style) override;
    int currentToolType() const override { return 0; }
    bool isInspectingTool(int) const override { return false; }
    GraphicPtr prototypeFor(int, VTModel *) const override { return nullptr; }

    std::optional<QPoint> m_pressedCell;
    QPointF m_pressPoint;
};

namespace StyleShelfWindow {

/// The one shelf window of the application, made on first use, brought to the front.
VANTATAVLOAPP_EXPORT QWidget *show();
/// The shelf window when it has been made, else null.
VANTATAVLOAPP_EXPORT QWidget *window();

} // namespace StyleShelfWindow
