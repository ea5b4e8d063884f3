#pragma once
// The family a drawing's face is set in: the face's own name when this system can draw it
// (installed, or a family the font substitution knows, or a symbol face whose characters the
// text import maps itself), else a family of the same kind chosen from the face's PANOSE
// numbers and character set. A face that gives neither keeps its name: the font system
// matches it when the text is drawn.

#include <QtCore/QString>

namespace VisioFaceSubstitution {

/// `panose` is the face's "Panos" attribute (numbers separated by blanks), `characterSets`
/// its "CharSets".
QString familyFor(const QString &name, const QString &panose, int characterSets);

} // namespace VisioFaceSubstitution
