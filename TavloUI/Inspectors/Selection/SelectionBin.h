#pragma once
// One bin of the selection palette: graphics that look alike, in the order they joined, with
// how many of them are selected now, a count label ("2/5") and a picture of one of them,
// rendered once. Observers hear of each change of the members or of the count. Main thread only.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/CallbackList.h>

#include <QtGui/QImage>
#include <QtCore/QString>

#include <memory>

class TAVLOUI_EXPORT SelectionBin
{
public:
    SelectionBin(GraphicList graphics, int selectionCount);
    SelectionBin(const SelectionBin &) = delete;
    SelectionBin &operator=(const SelectionBin &) = delete;

    /// The members; the first is the one new graphics are compared with.
    const GraphicList &graphics() const { return m_graphics; }
    int selectionCount() const { return m_selectionCount; }
    /// Observers hear only of another count.
    void setSelectionCount(int count);
    /// The selected count, "/", the number of members: "2/5", "0/0".
    QString countLabel() const;

    /// Appends `graphic`; a selected one raises the count by one.
    void addGraphic(const GraphicPtr &graphic, bool isSelected);
    /// Removes every occurrence of `graphic`; a selected one lowers the count by one.
    void removeGraphic(const Graphic *graphic, bool isSelected);

    /// The picture of the first member on white, rendered on the first request and kept while
    /// the first member stays the graphic drawn; a null image when nothing can be drawn (the
    /// next request tries again).
    QImage image();
    /// Whether a picture is kept (rendering happens at most once per first member).
    bool hasCachedImage() const { return !m_cachedImage.isNull(); }

    /// Told after every change of the members or of the count.
    [[nodiscard]] NotificationToken observe(std::function<void()> observer) { return m_observers.add(std::move(observer)); }

    /// Equal bins hold the same graphics in the same order and the same count.
    friend bool operator==(const SelectionBin &a, const SelectionBin &b)
    {
        return a.m_selectionCount == b.m_selectionCount && a.m_graphics == b.m_graphics;
    }
    /// Combines the members alone, so that equal bins hash alike.
    std::size_t hash() const;

private:
    GraphicList m_graphics;
    int m_selectionCount = 0;
    QImage m_cachedImage;
    std::weak_ptr<Graphic> m_sampleGraphic;
    CallbackList<> m_observers;
};

using SelectionBinPtr = std::shared_ptr<SelectionBin>;
using SelectionBinList = std::vector<SelectionBinPtr>;

/// Lists of bins compare bin by bin (bin equality, not identity).
struct SelectionBinListEqual
{
    bool operator()(const SelectionBinList &a, const SelectionBinList &b) const;
};
