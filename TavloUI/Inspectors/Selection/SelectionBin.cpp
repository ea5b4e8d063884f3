/*
 * Keeps one bin's members and selected count and tells the observers after a change. Adding and
 * removing adjust the count by the state the caller passes, while setSelectionCount replaces it
 * after a recount. The picture is made on demand, and its graphic is held weakly, so a kept
 * picture does not keep the graphic alive.
 */
#include "SelectionBin.h"

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/GraphicDisplayModel.h>

#include <QtCore/QHashFunctions>

#include <algorithm>

SelectionBin::SelectionBin(GraphicList graphics, int selectionCount)
    : m_graphics(std::move(graphics)), m_selectionCount(selectionCount)
{
}

void SelectionBin::setSelectionCount(int count)
{
    if (count == m_selectionCount)
        return;
    m_selectionCount = count;
    m_observers.notify();
}

QString SelectionBin::countLabel() const
{
    return QStringLiteral("%1/%2").arg(m_selectionCount).arg(m_graphics.size());
}

void SelectionBin::addGraphic(const GraphicPtr &graphic, bool isSelected)
{
    m_graphics.push_back(graphic);
    if (isSelected)
        ++m_selectionCount;
    m_observers.notify();
}

void SelectionBin::removeGraphic(const Graphic *graphic, bool isSelected)
{
    std::erase_if(m_graphics, [graphic](const GraphicPtr &member) { return member.get() == graphic; });
    // The count follows isSelected alone, so the caller must pass the state the graphic was
    // counted with.
    if (isSelected)
        --m_selectionCount;
    m_observers.notify();
}

QImage SelectionBin::image()
{
    const GraphicPtr sample = m_sampleGraphic.lock();
    if (!m_cachedImage.isNull() && sample && !m_graphics.empty() && m_graphics.front() == sample)
        return m_cachedImage;
    const GraphicPtr drawn = sample ? sample : (m_graphics.empty() ? nullptr : m_graphics.front());
    if (!drawn)
        return {};
    VTGraphic2Image renderer({drawn}, GraphicDisplay::displayModel(*drawn));
    renderer.setBackgroundColor(QColor(Qt::white));
    const QImage image = renderer.newImage();
    if (image.isNull())
        return {};
    m_cachedImage = image;
    m_sampleGraphic = drawn;
    return m_cachedImage;
}

std::size_t SelectionBin::hash() const
{
    // The hash changes with the members, so a bin used as a key must not gain or lose any
    // meanwhile.
    std::size_t seed = qHash(m_graphics.size());
    for (const GraphicPtr &graphic : m_graphics)
        seed = qHashMulti(seed, graphic.get());
    return seed;
}

// Lists of different lengths are unequal, and a null bin equals only another null. The same bin
// object in both lists counts as equal even after its count changed; that news reaches the bin's
// own observers instead.
bool SelectionBinListEqual::operator()(const SelectionBinList &a, const SelectionBinList &b) const
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SelectionBinPtr &x, const SelectionBinPtr &y) { return x == y || (x && y && *x == *y); });
}
