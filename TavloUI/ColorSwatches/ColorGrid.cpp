/*
 * Shows a colour list as a wrapping grid of chits and handles choosing, adding, dragging, help and
 * menus on it. Everything is placed through cells(), which turns the keys, the drop indicator and
 * the plus button into one sequence; painting, hit tests and sizes all read that sequence, so they
 * agree during a drag. The keys are a copy of the list's, renewed by listChanged(). Clicks write
 * to the colour binding, while edits made by the grid go through the inspector's model, which is
 * fetched anew each time because it may be gone.
 */
#include "ColorGrid.h"

#include "ColorListSheets.h"

#include <TavloUI/ColorPicker/ColorDrag.h>
#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorSwatch.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Error.h>

#include <QtCore/QMimeData>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDrag>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>

namespace {

// Negative, so they cannot be mistaken for a key index, and different from the -1 that keyAt()
// returns for no key.
constexpr int indicatorCell = -2;
constexpr int addButtonCell = -3;

bool smallControls()
{
    const PaletteControlSize size = PaletteConstants::shared().controlSize.value();
    return size == PaletteControlSize::mini || size == PaletteControlSize::small;
}

/// The far part of a cell, past which a drop goes after the cell's colour.
int splitThreshold()
{
    // With the larger size, an x offset of 9 still drops before the colour and 10 drops after it.
    return smallControls() ? 7 : 9;
}

QString listLabel(const ColorList &list)
{
    return list.name().isEmpty() ? QObject::tr("<unknown>") : list.name();
}

} // namespace

ColorGrid::ColorGrid(std::shared_ptr<ColorList> list, ColorBinding color, bool showAddListAction, TavloViewModel *viewModel,
                     QWidget *parent)
    : QWidget(parent), m_list(std::move(list)), m_color(std::move(color)), m_showAddListAction(showAddListAction),
      m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("colorGrid"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Taken while the model is still there; colorViewModel() checks it before it touches the raw
    // pointer.
    if (m_viewModel)
        m_viewModelLifetime = m_viewModel->lifetime();
    if (m_list) {
        m_keys = m_list->allKeys();
        m_listToken = m_list->observeChanges([this] { listChanged(); });
    }
    // Only the look of the plus button depends on the current colour, so a repaint is enough and
    // the layout stays.
    m_colorToken = m_color.observe([this](const MultipleValues<VTColor> &) { update(); });
}

ColorGrid::~ColorGrid() = default;

int ColorGrid::chitSide()
{
    return smallControls() ? 14 : 18;
}

void ColorGrid::listChanged()
{
    // Cell numbers are indexes into this copy, so it is renewed before anything is laid out or
    // painted. The number of rows may change with it, hence the geometry update.
    m_keys = m_list->allKeys();
    updateGeometry();
    update();
}

std::shared_ptr<ColorInspectorViewModel> ColorGrid::colorViewModel() const
{
    // The pointer does not own the view model, so its lifetime is tested first. Callers must
    // expect null.
    if (!m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
        return nullptr;
    return m_viewModel->selectionColorViewModel.get();
}

std::optional<VTColor> ColorGrid::singleColor() const
{
    return m_color.value().singleValue();
}

int ColorGrid::columnCount() const
{
    // At least one column even when the grid is narrower than a cell, because rectOfCell() divides
    // by this.
    return std::max(1, width() / cellPitch());
}

std::vector<int> ColorGrid::cells() const
{
    std::vector<int> cells;
    const int count = int(m_keys.size());
    const bool indicates = m_drag.destinationList && m_list && m_drag.destinationList->sameListAs(*m_list)
                           && m_drag.destinationIndex >= 0;
    // Runs one past the last key so that the indicator can also stand at the end. Three keys with
    // a drop at 1 in an editable list give 0, indicator, 1, 2, plus button.
    for (int index = 0; index <= count; ++index) {
        if (indicates && m_drag.destinationIndex == index)
            cells.push_back(indicatorCell);
        if (index < count)
            cells.push_back(index);
    }
    if (m_list && m_list->isEditable())
        cells.push_back(addButtonCell);
    return cells;
}

QRect ColorGrid::rectOfCell(int position) const
{
    const int columns = columnCount();
    // With 10 columns, position 23 falls in column 3 of row 2, both counted from zero.
    return QRect((position % columns) * cellPitch(), (position / columns) * cellPitch(), cellPitch(), cellPitch());
}

QRect ColorGrid::cellRect(int keyIndex) const
{
    // A key's position is not its index while the indicator stands before it, so it is looked up.
    // A cell that is not shown gives an empty rectangle, which contains no point.
    const std::vector<int> all = cells();
    const auto it = std::find(all.begin(), all.end(), keyIndex);
    return it == all.end() ? QRect() : rectOfCell(int(it - all.begin()));
}

QRect ColorGrid::addButtonRect() const
{
    return cellRect(addButtonCell);
}

int ColorGrid::keyAt(const QPoint &point) const
{
    // The whole cell counts, not just the painted chit. The indicator and the plus button are
    // skipped as they are no keys.
    const std::vector<int> all = cells();
    for (size_t position = 0; position < all.size(); ++position)
        if (all[position] >= 0 && rectOfCell(int(position)).contains(point))
            return all[position];
    return -1;
}

int ColorGrid::insertionIndex(const QPoint &point) const
{
    // The result counts keys only, as if the indicator were not there, and runs from 0 to the
    // number of keys.
    const std::vector<int> all = cells();
    for (size_t position = 0; position < all.size(); ++position) {
        const QRect cell = rectOfCell(int(position));
        if (!cell.contains(point))
            continue;
        // Over key 4 the near part gives 4 and the far part 5.
        if (all[position] >= 0)
            return all[position] + (point.x() - cell.left() > splitThreshold() ? 1 : 0);
        // Over the indicator the target stays as it is; otherwise the indicator would move away
        // from under the pointer and back again.
        if (all[position] == indicatorCell)
            return m_drag.destinationIndex;
        break;
    }
    // The plus button and empty grid space: the end.
    return int(m_keys.size());
}

int ColorGrid::heightForWidth(int width) const
{
    const int columns = std::max(1, width / cellPitch());
    const int count = int(cells().size());
    // Rounds up to whole rows: 17 cells in 8 columns give (17 + 7) / 8 = 3. An empty grid still
    // gets one row.
    return std::max(1, (count + columns - 1) / columns) * cellPitch();
}

QSize ColorGrid::sizeHint() const
{
    // Eight columns are only the preferred width; the real number follows from the width the grid
    // is given.
    const int columns = 8;
    const int count = int(cells().size());
    return QSize(columns * cellPitch(), std::max(1, (count + columns - 1) / columns) * cellPitch());
}

void ColorGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<int> all = cells();
    const int side = chitSide();
    for (size_t position = 0; position < all.size(); ++position) {
        // The chit sits in the cell's top left corner, so what is left of the pitch forms the gap.
        const QRectF chit(rectOfCell(int(position)).topLeft(), QSizeF(side, side));
        if (all[position] == indicatorCell) {
            painter.setPen(QPen(PaletteColors::controlAccent(palette()), 1));
            painter.setBrush(Qt::NoBrush);
            // The half-pixel inset puts the one-pixel line on whole pixels, so it is not blurred.
            painter.drawRect(QRectF(rectOfCell(int(position))).adjusted(0.5, 0.5, -0.5, -0.5));
            continue;
        }
        if (all[position] == addButtonCell) {
            // Dimmed when there is no single colour to add, which is also when addCurrentColor()
            // does nothing.
            painter.setPen(QPen(isEnabled() && singleColor() ? PaletteColors::label(palette()) : PaletteColors::tertiaryLabel(palette()), 1.5));
            const QPointF centre = chit.center();
            const double arm = side * 0.3;
            painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
            painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
            continue;
        }
        // The list needs no null check here: keys are only ever filled from a list, so a key index
        // means there is one.
        paintChit(painter, chit, m_list->colorWithKey(m_keys[all[position]]), isEnabled(), palette());
    }
}

void ColorGrid::paintChit(QPainter &painter, const QRectF &chit, const std::optional<VTColor> &color, bool enabled,
                          const QPalette &palette)
{
    // A key without a colour shows white; a disabled chit is faded.
    QPainterPath rounded;
    rounded.addRoundedRect(chit, 2, 2);
    // The clip and the fading apply to the swatch only; the outline is drawn after the restore, at
    // full strength.
    painter.save();
    painter.setClipPath(rounded);
    if (!enabled)
        painter.setOpacity(0.5);
    ColorSwatch::paint(painter, chit, color.value_or(VTColor::whiteColor()));
    painter.restore();
    painter.setPen(QPen(PaletteColors::tertiaryLabel(palette), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(chit.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void ColorGrid::chooseKey(int keyIndex)
{
    if (keyIndex < 0 || keyIndex >= int(m_keys.size()))
        return;
    // A key without a colour is painted white but sets nothing when clicked.
    if (const std::optional<VTColor> color = m_list->colorWithKey(m_keys[keyIndex]))
        m_color.setValue(MultipleValues<VTColor>::one(*color));
}

void ColorGrid::addCurrentColor()
{
    const std::optional<VTColor> color = singleColor();
    const auto model = colorViewModel();
    // Quietly does nothing unless there is one colour, a live model and an editable list.
    if (!color || !model || !m_list || !m_list->isEditable())
        return;
    Error error;
    if (!model->add(*color, m_list, &error))
        ColorListSheets::reportNotSaved(this, error, mapToGlobal(addButtonRect().center()));
}

void ColorGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressAt = event->position().toPoint();
    const int pressed = keyAt(*m_pressAt);
    // Remembers the name, not the index, because the list may change before the button is
    // released.
    m_pressKey = pressed >= 0 ? std::optional<QString>(m_keys[pressed]) : std::nullopt;
    m_pressOnAdd = addButtonRect().contains(*m_pressAt);
}

void ColorGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt || !m_pressKey
        || (event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Ends the press, so further moves start no second drag and the release does not choose a
    // colour.
    m_pressAt.reset();
    // The list may have been edited or switched since the press: a colour that went is not
    // dragged, and one that moved is dragged from where it is now.
    const int key = int(m_keys.indexOf(*m_pressKey));
    const std::optional<VTColor> color = key >= 0 ? m_list->colorWithKey(m_keys[key]) : std::nullopt;
    if (!color)
        return;
    // Recorded before exec(), because the drag events that arrive while it runs read the source
    // from this record.
    beginDrag(key);
    // exec() runs its own event loop, in which the grid may be deleted; the guarded pointer tells
    // whether it is still there.
    QPointer<ColorGrid> self(this);
    auto *drag = new QDrag(this);
    drag->setMimeData(ColorDrag::mimeData(*color));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (self)
        self->endDrag();
}

void ColorGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return QWidget::mouseReleaseEvent(event);
    m_pressAt.reset();
    const QPoint at = event->position().toPoint();
    // Press and release must be on the same target. A colour is compared by name, so a list that
    // changed in between does not choose a neighbour.
    if (m_pressOnAdd && addButtonRect().contains(at))
        addCurrentColor();
    else if (const int key = keyAt(at); m_pressKey && key >= 0 && m_keys[key] == *m_pressKey)
        chooseKey(key);
}

void ColorGrid::beginDrag(int keyIndex)
{
    if (keyIndex < 0 || keyIndex >= int(m_keys.size()) || !m_list->colorWithKey(m_keys[keyIndex]))
        return;
    m_drag.sourceList = m_list;
    m_drag.sourceColorName = m_keys[keyIndex];
}

bool ColorGrid::dragMoved(const QPoint &point)
{
    // Refused for a read-only list, and when no source list has been recorded by beginDrag().
    if (!m_list || !m_list->isEditable() || !m_drag.sourceList)
        return false;
    const int index = insertionIndex(point);
    // Moves within the same slot change nothing; only a new slot shifts the cells and may need
    // another row.
    if (!m_drag.destinationList || m_drag.destinationIndex != index) {
        m_drag.destinationList = m_list;
        m_drag.destinationIndex = index;
        updateGeometry();
        update();
    }
    return true;
}

void ColorGrid::dragLeft()
{
    if (!m_drag.destinationList)
        return;
    m_drag.clearDestination();
    updateGeometry();
    update();
}

bool ColorGrid::drop(const QPoint &point, const QMimeData &data)
{
    const auto model = colorViewModel();
    if (!m_list || !m_list->isEditable() || !model)
        return false;
    const std::optional<VTColor> color = ColorDrag::color(data);
    if (!color)
        return false;
    // The index and the key are worked out before the reset, because insertionIndex() depends on
    // the indicator that the reset removes.
    const int index = insertionIndex(point);
    // Within the same list the key tells the model which colour is being moved; a colour from
    // another list comes with an empty key.
    const QString key = m_drag.sourceList && m_drag.sourceList->sameListAs(*m_list) ? m_drag.sourceColorName : QString();
    m_drag.reset();
    if (Error error; !model->insert(*color, key, index, m_list, &error))
        ColorListSheets::reportNotSaved(this, error, mapToGlobal(point));
    updateGeometry();
    update();
    return true;
}

void ColorGrid::endDrag()
{
    // Wherever the drag ended, its record goes with it.
    m_drag.reset();
    updateGeometry();
    update();
}

void ColorGrid::dragEnterEvent(QDragEnterEvent *event)
{
    // dragMoved() both decides whether the drop is welcome and places the indicator, so it shows
    // from the first event on.
    if (ColorDrag::hasColor(*event->mimeData()) && dragMoved(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (!ColorDrag::hasColor(*event->mimeData()) || !dragMoved(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // Within one list the colour is moved; into another it is copied.
    const bool move = m_drag.sourceList && m_drag.sourceList->sameListAs(*m_list);
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void ColorGrid::dragLeaveEvent(QDragLeaveEvent *)
{
    dragLeft();
}

void ColorGrid::dropEvent(QDropEvent *event)
{
    if (drop(event->position().toPoint(), *event->mimeData()))
        event->accept();
    else
        event->ignore();
}

bool ColorGrid::event(QEvent *event)
{
    // The help text differs from cell to cell, so it is made on request instead of being set once
    // for the widget.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int key = keyAt(help->pos());
        if (key < 0) {
            QToolTip::hideText();
            return true;
        }
        QString text = m_keys[key];
        if (const std::optional<VTColor> color = m_list->colorWithKey(m_keys[key]); color && !ColorGridMenuItems::spaceName(*color).isEmpty())
            text += QLatin1Char('\n') + ColorGridMenuItems::spaceName(*color);
        // The cell's rectangle makes the tip vanish once the pointer leaves that chit.
        QToolTip::showText(help->globalPos(), text, this, cellRect(key));
        return true;
    }
    return QWidget::event(event);
}

void ColorGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const int key = keyAt(event->pos());
    // Away from any chit the key is empty, which leaves out the items that act on one colour.
    QMenu *menu = contextMenu(key >= 0 ? m_keys[key] : QString());
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QString ColorGridMenuItems::spaceName(const VTColor &color)
{
    switch (color.space()) {
    case VTColor::Space::SRGB:
        return QObject::tr("sRGB");
    case VTColor::Space::DeviceRGB:
        return QObject::tr("Device RGB");
    case VTColor::Space::CMYK:
        return QObject::tr("Generic CMYK");
    case VTColor::Space::Gray:
        return QObject::tr("Generic Gray");
    case VTColor::Space::Pattern:
    case VTColor::Space::Catalog:
        break;
    }
    // Patterns and catalog colours have no name here; the tooltip then leaves out its second line.
    return {};
}

QMenu *ColorGrid::contextMenu(const QString &key)
{
    return ColorGridMenuItems::menu(this, m_list, key, m_color, colorViewModel(), m_showAddListAction);
}

QMenu *ColorGridMenuItems::menu(QWidget *owner, const std::shared_ptr<ColorList> &list, const QString &key,
                                const ControlBinding<MultipleValues<VTColor>> &color,
                                const std::shared_ptr<ColorInspectorViewModel> &model, bool showAddListAction)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("colorGridMenu"));
    // The caller still gets a menu, only an empty one, so it need not test for null.
    if (!list || !model)
        return menu;
    // Removing and adding hold the model weakly and skip the write if it has gone. The entries
    // that open a sheet hold it strongly.
    const std::weak_ptr<ColorInspectorViewModel> weak = model;
    // The refresh is handed on to the sheets and may run late, so it checks that the owner still
    // exists.
    QPointer<QWidget> self(owner);
    const auto refresh = [self] {
        if (self)
            self->update();
    };
    // The key is looked up again, since a menu may be asked for with a name the list does not
    // have.
    const bool colourItems = list->isEditable() && !key.isEmpty() && list->allKeys().contains(key);
    if (colourItems) {
        menu->addAction(QObject::tr("Rename Color…"), owner, [owner, list, key, model, refresh] {
            ColorListSheets::renameColor(owner, list, key, model, refresh);
        });
        menu->addAction(QObject::tr("Remove Color"), owner, [owner, list, key, weak] {
            // Taken out first, so that the list handed to write() no longer has the colour.
            list->removeColorWithKey(key);
            Error error;
            if (const auto now = weak.lock(); now && !now->write(list, &error))
                ColorListSheets::reportNotSaved(owner, error);
        });
        // Offered only for a single current colour that the list does not have yet, so this entry
        // adds no duplicate.
        if (const std::optional<VTColor> single = color.value().singleValue();
            single && !ColorInspectorViewModel::contains(list, *single))
            menu->addAction(QObject::tr("Add Color"), owner, [owner, list, key, weak, single] {
                Error error;
                if (const auto now = weak.lock(); now && !now->insert(*single, key, list, &error))
                    ColorListSheets::reportNotSaved(owner, error);
            });
        menu->addSeparator();
    }
    if (showAddListAction)
        menu->addAction(QObject::tr("New List…"), owner, [owner, model, refresh] { ColorListSheets::newList(owner, model, refresh); });
    const std::shared_ptr<ColorList> favorites = model->favoritesColorList();
    // The favourites list gets no rename or delete entry. There may be no such list, hence the
    // test before comparing.
    if (list->isEditable() && !(favorites && favorites->sameListAs(*list))) {
        menu->addAction(QObject::tr("Rename List \"%1\"…").arg(listLabel(*list)), owner,
                        [owner, list, model, refresh] { ColorListSheets::renameList(owner, list, model, refresh); });
        menu->addAction(QObject::tr("Delete List \"%1\"").arg(listLabel(*list)), owner,
                        [owner, list, refresh] { ColorListSheets::confirmDeleteList(owner, list, refresh); });
    }
    return menu;
}
