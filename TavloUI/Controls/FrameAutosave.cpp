#include "FrameAutosave.h"

#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QStringList>

namespace FrameAutosave {

QString frameText(const QRect &frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> parseFrame(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

std::optional<QRect> savedFrame(const QString &autosaveName)
{
    return parseFrame(VFPreferenceWrapper::sharedPreferenceWrapper().stringForKey(autosaveName));
}

void saveFrame(const QString &autosaveName, const QRect &frame)
{
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(frameText(frame), autosaveName);
}

} // namespace FrameAutosave
