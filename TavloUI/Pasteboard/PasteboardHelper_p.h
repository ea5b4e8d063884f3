#pragma once
// Pieces the pasteboard readers and writers share; not part of the library's interface.

#include "PasteboardHelper.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

class PropertyListExportContext;
class PropertyListImportContext;
class VTPortfolio;

namespace PasteboardDetail {

inline QString tr(const char *text)
{
    return QCoreApplication::translate("PasteboardHelper", text);
}

inline bool refuse(Error *error, int code, const QString &reason)
{
    return setError(error, Error(PasteboardErrors::Domain, code, tr("The clipboard contents could not be pasted."),
                                 reason));
}

/// False with an error when `list` holds more than `maximum` entries.
bool checkCount(const PlistArray &list, qsizetype maximum, const char *what, Error *error);
/// The image list of what the context collected, each with its identifier.
PlistArray imageList(PropertyListExportContext &context);
/// Registers the list's images with the context, replaced by the portfolio's own copy of each.
bool registerImages(const PlistArray &list, PropertyListImportContext &context, VTPortfolio *portfolio, Error *error);
/// Makes a graphic of every entry (identifiers kept), or none and false when any entry makes
/// none: a paste is all or nothing.
bool makeGraphics(const PlistArray &list, PropertyListImportContext &context, GraphicList *graphics, Error *error);
/// Glues lines to the graphics they name among `graphics` (by the identifiers of the list),
/// then wipes the identifiers so the destination gives new ones.
void restoreConnectionsAndWipeIDs(const GraphicList &graphics, PropertyListImportContext &context);

/// Holds a set of graphics' notices off for its lifetime.
class NotificationsOff
{
public:
    explicit NotificationsOff(const GraphicList &graphics) : m_graphics(graphics)
    {
        for (const GraphicPtr &g : m_graphics)
            g->disallowNotifications();
    }
    ~NotificationsOff()
    {
        for (const GraphicPtr &g : m_graphics)
            g->allowNotifications();
    }
    NotificationsOff(const NotificationsOff &) = delete;
    NotificationsOff &operator=(const NotificationsOff &) = delete;

private:
    GraphicList m_graphics;
};

} // namespace PasteboardDetail
