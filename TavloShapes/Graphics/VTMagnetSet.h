#pragma once
// The predefined magnet sets a graphic can take, by code: 0 none; 1-5 cardinal points;
// 8-13 magnets along every segment of the outline; -1 custom (matches no set). Codes 6
// and 7 are known but not offered.

#include "ConnectionMagnet.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtGui/QPolygonF>

#include <vector>

class TAVLOSHAPES_EXPORT VTMagnetSet
{
public:
    static constexpr int None = 0;
    static constexpr int Custom = -1;
    /// The most magnets spacedMagnets() makes on one side.
    static constexpr int maximumSpacedMagnets = 100;

    explicit VTMagnetSet(int code = None) : m_code(code) {}
    int code() const { return m_code; }
    bool isCardinal() const { return m_code >= 1 && m_code <= 7; }
    bool isPerSegment() const { return m_code >= 8 && m_code <= 13; }

    QString name() const;
    /// The name of the set's picture, or empty.
    QString imageName() const;

    /// The codes a picker offers, in menu order (without -1).
    static const std::vector<int> &offeredCodes();

    /// The magnets of a cardinal set (codes 1-7); empty for other codes.
    static std::vector<ConnectionMagnet> cardinalMagnetsForTag(int code);
    /// The magnets of set `code` for a graphic whose outline, in unit coordinates, is
    /// `unitOutline` (a closed polygon; the unit square when empty).
    static std::vector<ConnectionMagnet> magnetsWithTag(int code, const QPolygonF &unitOutline = {});
    /// `count` magnets evenly spaced on every side of the unit square (0 = none;
    /// capped at maximumSpacedMagnets).
    static std::vector<ConnectionMagnet> spacedMagnets(int count);
    /// The code of the set `magnets` equal, 0 for none, -1 when they match no set.
    static int tagForMagnets(const std::vector<ConnectionMagnet> &magnets, const QPolygonF &unitOutline = {});

private:
    int m_code;
};
