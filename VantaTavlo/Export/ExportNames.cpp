#include "ExportNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace ExportNames {

namespace {
constexpr int LongestNameBytes = 255;
} // namespace

QString appendingPathExtension(const QString &path, const QString &extension)
{
    if (extension.isEmpty() || path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('.') + extension;
}

QString exportFileName(const QString &baseName, const QString &suffix, ExportType type)
{
    const QString name = baseName + suffix;
    if (type == ExportType::HTMLImageMap)
        return name;
    return appendingPathExtension(name, ExportTypes::preferredFileExtension(type).value_or(QString()));
}

QString canvasItemName(const QString &title)
{
    QString name = title;
    return name.replace(QLatin1Char('/'), QLatin1Char(':'));
}

QString fileSystemName(const QString &given)
{
    QString name = given;
    name.replace(QLatin1Char('/'), QLatin1Char(':'));
    name.remove(QChar(0));
    // A leading dot would hide the file.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QCoreApplication::translate("ExportNames", "Untitled");
    if (name.size() >= 253)
        name.truncate(250);
    if (name.toUtf8().size() <= LongestNameBytes)
        return name;
    // Too long for one folder entry: shorten the base, keeping a short extension.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString base = name.left(name.size() - extension.size());
    const int room = LongestNameBytes - int(extension.toUtf8().size());
    while (!base.isEmpty() && base.toUtf8().size() > room) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + extension;
}

} // namespace ExportNames
