#pragma once
// The family a drawing's face is set in: the face's own name when this system can draw it
// (installed, or a family the font substitution knows, or a symbol face whose characters the
// text import maps itself), else a family of the same kind chosen from the face's PANOSE
// numbers and character set. A face that gives neither keeps its name: the font system
// matches it when the text is drawn. The weight comes from the third PANOSE number.

#include <QtCore/QString>

namespace VisioFaceSubstitution {

/// `panose` is the face's "Panos" attribute (numbers separated by blanks), `characterSets`
/// its "CharSets".
QString familyFor(const QString &name, const QString &panose, int characterSets);

/// The weight (100 to 900, 400 regular) text in `family` is set at: the face's third PANOSE
/// number read on the font manager's scale (5 regular, 9 bold; 6 when the face gives none),
/// matched to the nearest weight the family has here.
int weightFor(const QString &family, const QString &panose);

/// A face of the drawing's font table.
struct Face
{
    QString family;
    int weight = 400;
};

} // namespace VisioFaceSubstitution
