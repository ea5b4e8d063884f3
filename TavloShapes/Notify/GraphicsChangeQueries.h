#pragma once
// Questions observers ask of a GraphicsDidChangeNotification: does it concern a graphic, a
// canvas, or anything a palette shows.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <vector>

struct Notification;
class Graphic;
class VTModel;

/// The graphics a notice names under GraphicsKey (the change and repaint notices alike), read
/// where the notice holds them: a moved selection names thousands. A value of another type is
/// converted into `converted`, which is then what is answered.
TAVLOSHAPES_EXPORT const std::vector<std::shared_ptr<Graphic>> &NotifiedGraphicList(
    const Notification &notification, std::vector<std::shared_ptr<Graphic>> &converted);
/// The value a notice names `graphics` by under GraphicsKey, taking the list over: a list of
/// thousands is not copied into the notice.
TAVLOSHAPES_EXPORT QVariant NamedGraphicList(std::vector<std::shared_ptr<Graphic>> &&graphics);
/// Whether one of the changed graphics is `graphic`, one of its groups, or one of its members.
TAVLOSHAPES_EXPORT bool GraphicsDidChangeNotificationAffectsGraphic(const Notification &notification, const Graphic &graphic);
/// Whether one of `graphics` is affected as by GraphicsDidChangeNotificationAffectsGraphic, in
/// time proportional to the graphics of both (a moved selection of thousands asks once).
TAVLOSHAPES_EXPORT bool GraphicsDidChangeNotificationAffectsAnyGraphic(const Notification &notification,
                                                                       const std::vector<std::shared_ptr<Graphic>> &graphics);
/// The same question of the graphics `isAsked` accepts (a selection's lookup, say), in time
/// proportional to the changed graphics and their groups' members: nothing is listed or copied.
TAVLOSHAPES_EXPORT bool GraphicsDidChangeNotificationAffectsAnyGraphicWhere(const Notification &notification,
                                                                            const std::function<bool(const Graphic &)> &isAsked);
/// Whether one of the changed graphics lies on `canvas`.
TAVLOSHAPES_EXPORT bool GraphicsDidChangeNotificationAffectsModel(const Notification &notification, const VTModel &canvas);
/// The kinds of change the notice tells of; every kind when it does not say.
TAVLOSHAPES_EXPORT GraphicChangeKind GraphicsDidChangeNotificationKinds(const Notification &notification);
/// Whether the change tells of nothing but where the graphics are, how large or how turned
/// (or asks for a redraw only): what they are, their styles, text and data are as they were.
TAVLOSHAPES_EXPORT bool GraphicsDidChangeOnlyGeometry(const Notification &notification);
/// Whether the change moved the graphics by one offset, each as a whole, and did nothing else
/// (GraphicTranslation says so): none was resized, turned, reshaped, connected or restyled, and
/// a line's glued ends stayed with targets that moved with it. Narrower than
/// GraphicsDidChangeOnlyGeometry.
TAVLOSHAPES_EXPORT bool GraphicsDidChangeOnlyByTranslation(const Notification &notification);
/// Whether the change is more than a redraw, so palettes showing the graphics must refresh.
TAVLOSHAPES_EXPORT bool GraphicsDidChangeShouldUpdatePalettes(const Notification &notification);
