// How the canvas arranges objects, how many pages it prints, fitting the page count to the
// drawing, and taking the settings of another canvas.

#include "VTModel.h"

#include "GridInfo.h"

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/UndoStrings.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Stores `value` in `field` when it differs, registers the undo through `setter` and posts
// the canvas's change notice naming the setting.
template<typename T, typename Setter>
void changeArrangement(VTModel &canvas, T &field, const T &value, const char *key, Setter setter)
{
    if (field == value)
        return;
    // The old value is copied before the assignment so that the undo can hand it to the public
    // setter. That setter comes back through this function and registers the opposite change in
    // its turn.
    const T old = field;
    field = value;
    canvas.registerUndo([old, setter](VTModel &m) { setter(m, old); }, UndoStrings::tr("Change Arrangement"));
    canvas.postModelDidChange({{QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey), QString::fromLatin1(key)}});
}

// Alignments run from 0 to 2. The setters ignore other values instead of clamping them, so -1 or 3
// leaves the stored alignment as it was.
bool isAlignment(int alignment)
{
    return alignment >= 0 && alignment <= 2;
}

// Counts the pages needed to cover `length`: 1000 on pages of 400 is 2.5 pages, rounded up to 3.
// `pageLength` must be above zero, which fitPageCount() checks before calling.
int pagesFor(double length, double pageLength)
{
    // Written as a negation so that NaN is caught along with zero and negative lengths. These and
    // infinity count as one page.
    if (!(length > 0) || !std::isfinite(length))
        return 1;
    // The small subtraction keeps rounding noise from adding a page: a quotient of 2.0000000001
    // gives 2, not 3. Clamping is done in double, before the cast, so a huge quotient cannot
    // overflow the int.
    return int(std::clamp(std::ceil(length / pageLength - 1e-9), 1.0, double(VTModel::maximumPagesPerSide)));
}

} // namespace

void VTModel::setRowAlignment(int alignment)
{
    if (isAlignment(alignment))
        changeArrangement(*this, m_rowAlignment, alignment, "rowAlignment", [](VTModel &m, int v) { m.setRowAlignment(v); });
}

void VTModel::setColumnAlignment(int alignment)
{
    if (isAlignment(alignment))
        changeArrangement(*this, m_columnAlignment, alignment, "columnAlignment",
                          [](VTModel &m, int v) { m.setColumnAlignment(v); });
}

void VTModel::setSpaceBetweenObjectsInRow(double points)
{
    // NaN and infinity are dropped. A negative distance becomes 0 before the comparison in
    // changeArrangement(), so -5 on a spacing of 0 registers nothing.
    if (std::isfinite(points))
        changeArrangement(*this, m_rowSpacing, std::max(points, 0.0), "spaceBetweenObjectsInRow",
                          [](VTModel &m, double v) { m.setSpaceBetweenObjectsInRow(v); });
}

void VTModel::setSpaceBetweenObjectsInColumn(double points)
{
    if (std::isfinite(points))
        changeArrangement(*this, m_columnSpacing, std::max(points, 0.0), "spaceBetweenObjectsInColumn",
                          [](VTModel &m, double v) { m.setSpaceBetweenObjectsInColumn(v); });
}

QString VTModel::pageCountString() const
{
    if (printingPages() == 1)
        return QCoreApplication::translate("VTModel", "1 page");
    // Each arg() fills the lowest numbered marker left, so the calls must keep this order. With 3
    // pages across and 2 down the bracket reads "(3 × 2)".
    return QCoreApplication::translate("VTModel", "%1 pages (%2 × %3)")
        .arg(printingPages())
        .arg(m_horizontalPages)
        .arg(m_verticalPages);
}

void VTModel::autoAdjustPageCount()
{
    QRectF drawing;
    // united() ignores a rectangle with neither width nor height, so the empty start value does
    // not pull the origin into the union.
    for (const GraphicPtr &graphic : graphics())
        drawing = drawing.united(graphic->bounds());
    // Without a drawing the page count stays as it is instead of shrinking to one page.
    if (drawing.isNull())
        return;
    // The pages are counted from the canvas origin, so the right and bottom edges matter, not the
    // drawing's own size. A drawing from x 500 to 700 needs 700 of width.
    fitPageCount(QSizeF(drawing.right(), drawing.bottom()), false, 0);
}

void VTModel::autoAdjustPageCount(const QSizeF &minimumSize, bool preferRatio)
{
    // The extent starts at the minimum size and only grows with the graphics, so an empty canvas
    // is fitted too. A side that is not finite counts as 0.
    QSizeF extent(std::isfinite(minimumSize.width()) ? minimumSize.width() : 0,
                  std::isfinite(minimumSize.height()) ? minimumSize.height() : 0);
    for (const GraphicPtr &graphic : graphics()) {
        const QRectF bounds = graphic->bounds();
        extent = extent.expandedTo(QSizeF(bounds.right(), bounds.bottom()));
    }
    // 0 stands for no usable proportion and also avoids dividing by a zero height.
    const double ratio = extent.height() > 0 && minimumSize.height() > 0 ? minimumSize.width() / minimumSize.height() : 0;
    fitPageCount(extent, preferRatio && ratio > 0 && std::isfinite(ratio), ratio);
}

void VTModel::fitPageCount(QSizeF extent, bool preferRatio, double ratio)
{
    // The size of one page comes from the present canvas size and page counts, so it has to be
    // read before either is changed. A canvas 1200 wide on 2 pages has pages 600 wide.
    const QSizeF page(m_canvasSize.width() / m_horizontalPages, m_canvasSize.height() / m_verticalPages);
    if (!(page.width() > 0) || !(page.height() > 0))
        return;
    int across = pagesFor(extent.width(), page.width());
    int down = pagesFor(extent.height(), page.height());
    if (preferRatio) {
        // Add whole pages on the side that is short for the wanted proportions.
        const double width = across * page.width();
        const double height = down * page.height();
        // With one page of 600 × 800 and a wanted ratio of 1.5, 600 / 800 is 0.75, so the width is
        // short: 800 × 1.5 = 1200 gives 2 pages across. std::max keeps the pages the drawing
        // itself needs.
        if (width / height < ratio)
            across = std::max(across, pagesFor(height * ratio, page.width()));
        else
            down = std::max(down, pagesFor(width / ratio, page.height()));
    }
    if (across == m_horizontalPages && down == m_verticalPages)
        return;
    setHorizontalPages(across, down);
    // Uses the stored counts, not `across` and `down`, so the canvas size agrees with what
    // setHorizontalPages() kept.
    setCanvasSize(QSizeF(page.width() * m_horizontalPages, page.height() * m_verticalPages));
}

void VTModel::takeAttributesFromModel(VTModel &other)
{
    if (&other == this)
        return;
    setCanvasSizingMode(other.canvasSizingMode());
    setHorizontalPages(other.horizontalPages(), other.verticalPages());
    setCanvasSize(other.canvasSize());
    setCanvasSizeIsMeasuredInPages(other.canvasSizeIsMeasuredInPages());
    setPageOrientation(other.pageOrientation());
    setCustomMargins(other.customMargins());
    setLeftMargin(other.leftMargin());
    setRightMargin(other.rightMargin());
    setTopMargin(other.topMargin());
    setBottomMargin(other.bottomMargin());
    setAutosizingBehavior(other.autosizingBehavior());
    setAutosizingMargin(other.autosizingMargin());
    // A grid info is tied to one canvas through setModel(), so this canvas gets its own copy and
    // the other keeps its object. The layout info below is copied for the same reason.
    setGridInfo(other.gridInfo() ? other.gridInfo()->copy() : nullptr);
    setLayoutInfo(other.layoutInfo() ? other.layoutInfo()->copy() : nullptr);
    setRowAlignment(other.rowAlignment());
    setColumnAlignment(other.columnAlignment());
    setSpaceBetweenObjectsInRow(other.spaceBetweenObjectsInRow());
    setSpaceBetweenObjectsInColumn(other.spaceBetweenObjectsInColumn());
    setScale(other.scale());
    setDisplayScale(*other.displayScale());
    setKeepGraphicsToScale(other.keepGraphicsToScale());
    setZoomWYSIWYG(other.zoomWYSIWYG());
    copyCanvasBackgroundGraphicFromModel(other);
    copyCanvasAppearanceSettingsFrom(other);
}
