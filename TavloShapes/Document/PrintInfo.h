#pragma once
// A document's page setup: the paper, how the canvas sits on it and how much it is scaled.
// A plain value owned by the document (GraphDocument::printInfo), saved with it and changed
// with undo; printing reads it, and canvases print with its margins unless they have their own.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

struct TAVLOSHAPES_EXPORT PrintInfo
{
    enum class Orientation { Portrait = 0, Landscape = 1 };

    /// Paper size in points as the paper is fed (portrait); US Letter by default.
    QSizeF paperSize {612, 792};
    Orientation orientation = Orientation::Portrait;
    /// Margins in points, on the paper as oriented.
    double leftMargin = 18;
    double rightMargin = 18;
    double topMargin = 18;
    double bottomMargin = 18;
    bool horizontallyCentered = true;
    bool verticallyCentered = true;
    /// Scale of the printed canvas (1 = actual size).
    double scalingFactor = 1.0;

    /// Largest paper side and scale accepted (anything beyond is not a page setup).
    static constexpr double maximumPaperSide = 14400; // 200 inches
    static constexpr double minimumScalingFactor = 0.01;
    static constexpr double maximumScalingFactor = 100;

    /// The paper as oriented: width and height swapped in landscape.
    QSizeF orientedPaperSize() const;
    /// The area inside the margins, in points on the oriented paper (empty when the margins
    /// leave none).
    QRectF imageableBounds() const;
    /// The same paper and orientation with no margins.
    PrintInfo withZeroMargins() const;
    /// Whether every value is one a page setup may hold (see the setters of GraphDocument).
    bool isValid() const;

    bool operator==(const PrintInfo &other) const = default;

    /// "PaperSize" (size string), "Orientation", "LeftMargin", "RightMargin", "TopMargin",
    /// "BottomMargin", "HorizontallyCentered", "VerticallyCentered", "ScalingFactor"; values
    /// equal to the defaults are left out.
    PlistDictionary propertyListRepresentation() const;
    /// A page setup from its dictionary: unusable values (wrong type, not finite, out of
    /// range, margins that leave no paper) read as the defaults.
    static PrintInfo fromPropertyList(const PlistDictionary &plist);
};
