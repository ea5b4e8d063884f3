#include "ControlHelpers.h"

#include <QtCore/QDateTime>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace ControlHelpers {

void clipRoundedRect(QPainter &painter, const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.setClipPath(path);
}

QStringList allowedImageTypes()
{
    static const QStringList eps {QStringLiteral("image/x-eps"), QStringLiteral("image/eps"),
                                  QStringLiteral("application/eps"), QStringLiteral("application/x-eps")};
    QStringList types;
    for (const QByteArray &type : QImageReader::supportedMimeTypes()) {
        const QString name = QString::fromLatin1(type);
        if (!eps.contains(name))
            types.append(name);
    }
    return types;
}

namespace {
double secondsSinceReferenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
}
// Script commands run on the main thread only, so this needs no lock.
double lastScriptCommandStart = 0.0;
} // namespace

void noteScriptCommandStarted()
{
    lastScriptCommandStart = secondsSinceReferenceDate();
}

double timeSinceLastScriptCommand()
{
    return secondsSinceReferenceDate() - lastScriptCommandStart;
}

} // namespace ControlHelpers
