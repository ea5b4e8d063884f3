#include "ThemeFileNames.h"

#include "StyleTypeIdentifiers.h"

#include <QtCore/QDir>

namespace ThemeFileNames {

bool isValidThemeName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString themeFilePath(const QString &name, const QString &folder)
{
    QString file = name;
    const QString extension = UTType::theme().preferredExtension();
    if (!extension.isEmpty() && !file.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        file += QLatin1Char('.') + extension;
    return QDir(folder).filePath(file);
}

} // namespace ThemeFileNames
