#pragma once
// Line ends: the marks drawn where a line starts or ends (arrow heads, balls, bars, crow's
// feet). The process-wide registry holds the built-in ends in menu order; it is filled once on
// first use on the main thread and only read afterwards.
//
// Each end has a unit path in its own frame: the tip (where the line ends) at the origin and
// the line arriving along the negative x axis, one unit being one point for a line one point
// wide at arrow scale 1. At a line end the path is scaled by scale() (the arrow scale times the
// line's width, at least one point), turned to the line's direction and moved to the tip. The
// line itself stops lineInset() before the tip so that it does not show through the end.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <memory>
#include <vector>

class TAVLOSHAPES_EXPORT LineEnd
{
public:
    enum class Filling {
        Filled,  ///< the path's interior is painted in the line's colour
        Outlined ///< the path is only stroked with the line's pen
    };

    /// `unitLineInset` is in unit-path units.
    LineEnd(QString name, QPainterPath unitPath, Filling filling, double unitLineInset, const char *displayName = nullptr);

    // Registry ----------------------------------------------------------------------------
    /// Every registered end, in menu order. Menu index k (k >= 1) is entry k - 1; 0 means none.
    static const std::vector<std::shared_ptr<const LineEnd>> &allLineEnds();
    /// A fresh copy of the registered end of that name, or null.
    static std::shared_ptr<LineEnd> lineEndWithName(const QString &name);
    /// A fresh copy of the end for an import type code: 1 filled arrow, 2 hollow arrow,
    /// 3 filled ball, 4 ball, 5 and 11 crow's foot (to many), 7 filled box, 8 box, 9 filled
    /// diamond, 10 diamond, 16 bar. Null for 0 (no end) and for codes without an end.
    static std::shared_ptr<LineEnd> lineEndForType(int type);
    /// The 1-based menu index of the first registered end with the same name; 0 for null or
    /// an end that is not registered.
    static int indexOfLineEnd(const LineEnd *lineEnd);
    /// The registered end at a 1-based menu index; null for 0 and indexes out of range.
    static std::shared_ptr<const LineEnd> lineEndAtIndex(int index);
    /// Adds an end (ends loaded from libraries); refused when the name is taken or empty.
    /// Main thread only, before documents are read.
    static bool registerLineEnd(std::shared_ptr<const LineEnd> lineEnd);
    /// The title of "no line end" in menus.
    static QString defaultLocalizedLineEndName();

    // The end ------------------------------------------------------------------------------
    const QString &lineEndName() const { return m_name; }
    QString localizedLineEndName() const;
    const QPainterPath &unitPath() const { return m_unitPath; }
    bool isFilled() const { return m_filling == Filling::Filled; }
    double unitLineInset() const { return m_unitInset; }

    /// The width of the line the end sits on, and the gap of a double line (0 for single).
    void setLineWidth(double lineWidth, double gapWidth);
    void setArrowScale(double arrowScale);
    double lineWidth() const { return m_lineWidth; }
    double gapWidth() const { return m_gapWidth; }
    double arrowScale() const { return m_arrowScale; }
    /// Points per unit of the unit path for the width and arrow scale set on this end.
    double scale() const { return scaleFor(m_lineWidth, m_gapWidth, m_arrowScale); }
    /// Points per unit: arrowScale x max(1, lineWidth + gapWidth). Non-finite or negative
    /// inputs count as 1 (width) and 1 (scale).
    static double scaleFor(double lineWidth, double gapWidth, double arrowScale);

    /// The end placed at `tip` for a line arriving from `from`, in the caller's coordinates.
    QPainterPath pathAt(const QPointF &tip, const QPointF &from, double lineWidth, double gapWidth,
                        double arrowScale) const;
    QTransform placement(const QPointF &tip, const QPointF &from, double pointsPerUnit) const;
    /// How far before the tip the line stops, in points.
    double lineInset(double lineWidth, double gapWidth, double arrowScale) const
    {
        return m_unitInset * scaleFor(lineWidth, gapWidth, arrowScale);
    }

    /// Ends are the same end when their names are equal (width and scale are working state).
    bool operator==(const LineEnd &other) const { return m_name == other.m_name; }

private:
    QString m_name;
    const char *m_displayName;
    QPainterPath m_unitPath;
    Filling m_filling;
    double m_unitInset;
    double m_lineWidth = 1.0;
    double m_gapWidth = 0.0;
    double m_arrowScale = 1.0;
};

/// Ends loaded from shape libraries are plain line ends.
using LoadableLineEnd = LineEnd;
