#include "NamedPasteboard.h"

#include <QtCore/QHash>
#include <QtCore/QMimeData>

#include <memory>

namespace NamedPasteboard {

QMimeData &pasteboardWithName(const QString &name)
{
    static QHash<QString, std::shared_ptr<QMimeData>> pasteboards;
    std::shared_ptr<QMimeData> &pasteboard = pasteboards[name];
    if (!pasteboard)
        pasteboard = std::make_shared<QMimeData>();
    return *pasteboard;
}

void declareOnly(QMimeData &pasteboard, const QString &type, const QByteArray &data)
{
    pasteboard.clear();
    pasteboard.setData(type, data);
}

} // namespace NamedPasteboard
