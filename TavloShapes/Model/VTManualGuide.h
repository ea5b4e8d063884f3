#pragma once
// A guide the user placed on a canvas: a horizontal or vertical line at a position (canvas
// points: a y for horizontal guides, an x for vertical ones), with an optional own colour.
// Guides are held by their canvas (VTModel's guide lists) and selected by identity.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtGui/QColor>

#include <memory>
#include <optional>

class VTManualGuide;
using VTManualGuidePtr = std::shared_ptr<VTManualGuide>;

class TAVLOSHAPES_EXPORT VTManualGuide
{
public:
    /// Posted by views before they move a guide (no sender).
    static constexpr const char *VTManualGuideWillChangeNotification = "VTManualGuideWillChangeNotification";
    /// Guides closer than this are similar (points).
    static constexpr double SimilarityTolerance = 0.001;

    static VTManualGuidePtr make(bool vertical, double position);
    /// A guide from its property list, or null when "Position" is missing or not finite.
    static VTManualGuidePtr fromPropertyList(const PlistDictionary &plist);
    PlistDictionary propertyListRepresentation() const;
    /// A new guide, in no canvas, with this one's orientation, position and effective colour.
    VTManualGuidePtr copy() const;

    bool isVertical() const { return m_vertical; }
    double position() const { return m_position; }
    /// Changes the position without undo; the canvas's guide calls register undo.
    void setPosition(double position) { m_position = position; }
    /// Same orientation and (nearly) the same position: the canvas keeps only one of such guides.
    bool isSimilarToGuide(const VTManualGuide &other) const;
    /// The effective colours are alike (VTColor::isSimilarToColor): what "select similar" matches.
    bool hasColorLikeGuide(const VTManualGuide &other) const;

    std::optional<QColor> storedGuideColor() const { return m_color; }
    void setStoredGuideColor(const std::optional<QColor> &color) { m_color = color; }
    /// The own colour, else the default.
    QColor guideColor() const { return m_color.value_or(defaultGuideColor()); }
    static QColor defaultGuideColor();

    VTManualGuide(bool vertical, double position) : m_vertical(vertical), m_position(position) {}

private:
    bool m_vertical = false;
    double m_position = 0;
    std::optional<QColor> m_color;
};
