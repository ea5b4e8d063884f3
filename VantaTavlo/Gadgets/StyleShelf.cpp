/*
 * Shows a fixed grid of styles, loaded from the user defaults at construction and written back
 * after each successful drop. A left press on a filled chit arms a drag and a move past the start
 * distance begins it, with dataForStyle supplying the data. A drop runs through concludeDrop,
 * which changes the chit, stores the shelf and renews the tool tips. StyleShelfWindow puts the
 * grid in a single tool window that is deleted on closing and built again, from the stored styles,
 * by the next show().
 */
#include "StyleShelf.h"

#include "StyleBox.h"

#include "Tools/EditingTools.h"

#include <Vanta/Error.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

// Chits ---------------------------------------------------------------------------------------

void VTStyleShelfCell::draw(QPainter &painter, const QRectF &frame) const
{
    // The saved state keeps the grey pen and empty brush from reaching the base drawing, which
    // comes second and so lies over the frame.
    painter.save();
    painter.setPen(QPen(QColor(Qt::gray), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
    VTStyleCell::draw(painter, frame);
}

// The shelf ------------------------------------------------------------------------------------

VTStyleShelfMatrix::VTStyleShelfMatrix(QWidget *parent) : VTStyleMatrix(parent)
{
    setObjectName(QStringLiteral("styleShelf"));
    // The order matters: the grid gets its size, then its cells, and only then can loadDefaults
    // fill them.
    renewRows(Rows, Columns);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            putCell(std::make_unique<VTStyleShelfCell>(), row, column);
    setStyleToolDelegate(this);
    setAcceptDrops(true);
    loadDefaults();
    fixTooltips();
}

void VTStyleShelfMatrix::storeDefaults()
{
    PlistArray cells;
    for (int row = 0; row < numberOfRows(); ++row) {
        for (int column = 0; column < numberOfColumns(); ++column) {
            // An empty chit still adds its empty dictionary, because an entry's index is its
            // position: row 1, column 2 is entry 1 * 6 + 2 = 8.
            PlistDictionary style;
            const VTStyleCell *cell = cellAtRow(row, column);
            if (cell->graphic())
                cell->addPropertyListRepresentation(style);
            cells.push_back(style);
        }
    }
    // Kept as the text of a property list: the preferences hold plain values.
    const QByteArray text = PlistIO::write(Plist(cells), PlistIO::Format::XML);
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(QString::fromUtf8(text), StyleShelfKey);
}

void VTStyleShelfMatrix::loadDefaults()
{
    const QString stored = VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(StyleShelfKey);
    // Nothing stored, or text that does not read as an array, leaves the chits as they are.
    if (stored.isEmpty())
        return;
    Error error;
    const Plist read = PlistIO::read(stored.toUtf8(), &error);
    if (!read.isArray())
        return;
    const PlistArray &cells = read.toArray();
    // A shorter list fills only the first chits, and entries beyond the grid's 12 are ignored.
    const int count = std::min(numberOfRows() * numberOfColumns(), int(cells.size()));
    for (int i = 0; i < count; ++i) {
        const PlistDictionary &style = cells[size_t(i)].toDictionary();
        // Undoes the numbering of storeDefaults: entry 8 goes to row 8 / 6 = 1, column 8 % 6 = 2.
        if (!style.isEmpty())
            cellAtRow(i / numberOfColumns(), i % numberOfColumns())->setPropertyListRepresentation(style);
    }
    update();
}

void VTStyleShelfMatrix::fixTooltips()
{
    // Runs again after each drop, so the old rectangles go first or they would pile up.
    removeAllToolTips();
    for (int row = 0; row < numberOfRows(); ++row) {
        for (int column = 0; column < numberOfColumns(); ++column) {
            VTStyleCell *cell = cellAtRow(row, column);
            cell->setTitleAsTooltip(true);
            addToolTipRect(cellFrameAtRow(row, column), cell);
        }
    }
}

std::optional<QByteArray> VTStyleShelfMatrix::dataForStyle(const PlistDictionary &style)
{
    const QByteArray data = PlistIO::write(Plist(style), PlistIO::Format::Binary);
    // Empty output means the style could not be written, and is reported as no data.
    return data.isEmpty() ? std::nullopt : std::optional<QByteArray>(data);
}

Qt::DropAction VTStyleShelfMatrix::dragOperationFor(const QMimeData *mime)
{
    return mime && mime->hasFormat(GraphicStyleType) ? Qt::CopyAction : Qt::IgnoreAction;
}

bool VTStyleShelfMatrix::concludeDrop(const QMimeData &mime, const QPointF &point)
{
    const std::optional<PlistDictionary> style = VTStyleTool::readStylePlistFromPasteboard(mime);
    const QPoint position = cellPositionAtPoint(point);
    VTStyleCell *cell = cellAtRow(position.y(), position.x());
    // Both checks come before the first change, so a refused drop leaves chit and store untouched.
    // In `position`, x is the column and y the row.
    if (!style || !cell)
        return false;
    cell->setPropertyListRepresentation(*style);
    update();
    // Reads the styles back out of the cells, so it must follow the change above.
    storeDefaults();
    fixTooltips();
    return true;
}

void VTStyleShelfMatrix::mousePressEvent(QMouseEvent *event)
{
    // Only a chit that holds a style can be dragged; a click does nothing else.
    m_pressedCell.reset();
    // The reset above applies to every button, so a right press also drops a pending drag.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = cellPositionAtPoint(event->position());
    const VTStyleCell *cell = cellAtRow(position.y(), position.x());
    if (cell && cell->graphic()) {
        m_pressedCell = position;
        m_pressPoint = event->position();
    }
}

void VTStyleShelfMatrix::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4
    // down is enough.
    if (!m_pressedCell || !(event->buttons() & Qt::LeftButton)
        || (event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const QPoint cell = *m_pressedCell;
    // Disarmed before the drag begins, so one press starts at most one.
    m_pressedCell.reset();
    dragCellAtRow(cell.y(), cell.x(), m_pressPoint, QPointF());
}

void VTStyleShelfMatrix::mouseReleaseEvent(QMouseEvent *)
{
    m_pressedCell.reset();
}

// Left empty on purpose to keep the base matrix's double-click handling from running.
void VTStyleShelfMatrix::mouseDoubleClickEvent(QMouseEvent *)
{
}

void VTStyleShelfMatrix::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends moves and the drop only to a widget that accepted the enter, so the same test
    // answers here.
    dragMoveEvent(event);
}

void VTStyleShelfMatrix::dragMoveEvent(QDragMoveEvent *event)
{
    if (dragOperationFor(event->mimeData()) == Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void VTStyleShelfMatrix::dropEvent(QDropEvent *event)
{
    if (event->mimeData() && concludeDrop(*event->mimeData(), event->position())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The window -------------------------------------------------------------------------------------

namespace StyleShelfWindow {

namespace {

QPointer<QWidget> &shared()
{
    // The pointer turns null when the window is deleted, which is how show() knows to build a new
    // one.
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget *show()
{
    if (!shared()) {
        auto *window = new QWidget(nullptr, Qt::Tool);
        window->setObjectName(QStringLiteral("styleShelfWindow"));
        window->setWindowTitle(QCoreApplication::translate("StyleShelf", "Style Shelf"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *outer = new QVBoxLayout(window);
        outer->setContentsMargins(8, 8, 8, 8);
        // The matrix starts without a parent; the box's layout adopts it, so it is deleted with
        // the window.
        auto *box = VTStyleBox::around(new VTStyleShelfMatrix, 6, window);
        outer->addWidget(box);
        window->adjustSize();
        // Fixed only once the content is in place, since the size hint comes from it.
        window->setFixedSize(window->sizeHint());
        shared() = window;
    }
    shared()->show();
    shared()->raise();
    shared()->activateWindow();
    return shared();
}

QWidget *window()
{
    // Null before the first show() and again once the closed window has been deleted.
    return shared();
}

} // namespace StyleShelfWindow
