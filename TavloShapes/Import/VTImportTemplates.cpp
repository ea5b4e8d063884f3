/*
 * Passes template queries on to the functions given to setSource, answering with an empty result
 * where one is unset, and finds resource files installed beside the program.
 */
#include "VTImportTemplates.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

VTImportTemplates::Source &source()
{
    static VTImportTemplates::Source shared;
    return shared;
}

} // namespace

void VTImportTemplates::setSource(Source given)
{
    source() = std::move(given);
}

QStringList VTImportTemplates::titles()
{
    return source().titles ? source().titles() : QStringList();
}

QList<VTImportTemplates::Group> VTImportTemplates::groups()
{
    return source().groups ? source().groups() : QList<Group>();
}

QUrl VTImportTemplates::templateNamed(const QString &title)
{
    if (title.isEmpty() || !source().urlForTitle)
        return {};
    return source().urlForTitle(title);
}

QString VTImportTemplates::installedResource(const QString &name)
{
    // The name is cleaned before the check, so "a/../../b" becomes "../b" and is refused, while
    // "a/../b" becomes "b" and passes.
    if (name.isEmpty() || QDir::cleanPath(name).startsWith(QLatin1String("..")) || QDir::isAbsolutePath(name))
        return {};
    const QString program = QCoreApplication::applicationDirPath();
    if (program.isEmpty())
        return {};
    const QString path = QDir(program).filePath(QStringLiteral("../share/vantatavlo/") + name);
    // Only an existing file gives a path; a folder or a missing file gives an empty string.
    return QFileInfo(path).isFile() ? QDir::cleanPath(path) : QString();
}
