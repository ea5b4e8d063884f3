#pragma once
// A canvas's grid: spacing, colours, snapping and display. Observable by key; every setter
// registers its own undo and posts ModelDidChangeNotification from the canvas.
// Lengths are canvas points. The minor spacing is the major spacing divided by the minor
// steps (1 = no minor lines); a minor colour with alpha 0 hides the minor lines.

#include <TavloShapes/Model/ObservableCanvasSettings.h>

#include <QtCore/QPointF>
#include <QtGui/QColor>

#include <memory>

class TAVLOSHAPES_EXPORT GridInfo : public ObservableCanvasSettings
{
public:
    static constexpr double MinimumSpacing = 0.1;
    static constexpr int MaximumMinorSteps = 1000;

    static std::shared_ptr<GridInfo> make() { return std::shared_ptr<GridInfo>(new GridInfo); }
    std::shared_ptr<GridInfo> copy() const { return std::shared_ptr<GridInfo>(new GridInfo(*this)); }

    static QColor defaultMajorGridColor();
    static QColor defaultGridColor();
    static int defaultMinorGridSteps() { return 4; }
    static double defaultMajorGridSpacing() { return 72.0; }

    QColor majorGridColor() const { return m_majorColor; }
    void setMajorGridColor(const QColor &color);
    QColor gridColor() const { return m_minorColor; }
    void setGridColor(const QColor &color);
    double majorGridSpacing() const { return m_majorSpacing; }
    /// Values below MinimumSpacing (and non-finite ones) are refused.
    void setMajorGridSpacing(double points);
    int minorGridSteps() const { return m_minorSteps; }
    /// Clamped to 1 ... MaximumMinorSteps.
    void setMinorGridSteps(int steps);
    double minorGridSpacing() const { return m_majorSpacing / m_minorSteps; }
    bool snapsToGrid() const { return m_snaps; }
    void setSnapsToGrid(bool snaps);
    bool showsGrid() const { return m_shows; }
    void setShowsGrid(bool shows);
    bool drawMajorGrid() const { return m_drawMajor; }
    void setDrawMajorGrid(bool draw);
    bool gridInFront() const { return m_inFront; }
    void setGridInFront(bool inFront);
    bool printsGrid() const { return m_prints; }
    void setPrintsGrid(bool prints);

    /// The grid point nearest to `point` (grid lines start at `origin`).
    QPointF nearestGridPoint(const QPointF &point, const QPointF &origin = {}) const;

    PlistDictionary propertyListRepresentation() const;
    /// Missing or wrong-typed values keep their defaults; out-of-range ones are clamped.
    static std::shared_ptr<GridInfo> fromPropertyList(const PlistDictionary &plist, int propertyListVersion = 0);

private:
    GridInfo();
    GridInfo(const GridInfo &other) = default;

    QColor m_majorColor;
    QColor m_minorColor;
    double m_majorSpacing = defaultMajorGridSpacing();
    int m_minorSteps = defaultMinorGridSteps();
    bool m_snaps = false;
    bool m_shows = false;
    bool m_drawMajor = true;
    bool m_inFront = false;
    bool m_prints = false;
};
