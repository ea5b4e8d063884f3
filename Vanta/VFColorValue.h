#pragma once
// A colour as the preference layer stores it: sRGB components and alpha, each 0...1.
//
// Stored form: the four numbers separated by single spaces, in the order red green blue alpha,
// written in the shortest form that reads back exactly ("0.1 0.2 0.3 1"). Reading also accepts
// three numbers (alpha 1) and any run of spaces or tabs between them.

#include <Vanta/VantaExport.h>

#include <QtCore/QString>

#include <optional>

class Error;

struct VANTA_EXPORT VFColorValue
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    bool operator==(const VFColorValue &) const = default;

    QString toString() const;
    /// Parses the stored form. Fails (nothing, with an error) on a wrong number of components,
    /// a component that is not a number, or one outside 0...1.
    static std::optional<VFColorValue> fromString(const QString &text, Error *error = nullptr);
};
