#pragma once
// What VTModel::styleGraphic() found on a canvas, kept until the canvas changes: a script that
// connects thousands of pairs asks for the connection style once per line, and each question
// would otherwise walk every graphic of the canvas.
//
// The memo of a canvas is the first graphic of each role (front to back, as styleGraphic()
// walks). It is forgotten whenever one of the canvas's layers gains or loses a graphic that
// names a role, the canvas gains or loses a layer, a graphic on it changes its user data, or
// the canvas goes away. Thread-safe.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>

class VTModel;

namespace StyleGraphicMemo {

/// The first graphic of each role on a canvas.
using Roles = QHash<QString, std::weak_ptr<Graphic>>;

/// The first graphic of `canvas` with the role `role`: from the memo, or from `findRoles`
/// (which walks the canvas) when there is none yet.
TAVLOSHAPES_EXPORT GraphicPtr graphicOfRole(const VTModel &canvas, const QString &role, const std::function<Roles()> &findRoles);
/// Forgets the memo of `canvas` (null: nothing).
TAVLOSHAPES_EXPORT void forget(const VTModel *canvas);
/// Forgets the memo of `canvas` when `graphic`, which joins or leaves one of its layers, names
/// a role: others change no answer.
TAVLOSHAPES_EXPORT void forgetFor(const VTModel *canvas, const Graphic &graphic);

} // namespace StyleGraphicMemo
