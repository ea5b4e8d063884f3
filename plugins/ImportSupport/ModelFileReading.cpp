#include "ModelFileReading.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace ModelFileReading {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelFileReading", text);
}

} // namespace

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

bool readFileInFolder(const QString &folder, const QString &fileName, QByteArray *bytes, const QString &domain,
                      int code, const QString &description, Error *error)
{
    auto fail = [&](const QString &reason) { return setError(error, Error(domain, code, description, reason)); };
    if (!isPlainFileName(fileName))
        return fail(tr("\"%1\" does not name a file inside the model.").arg(fileName));
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo info(QDir(folder).filePath(fileName));
    if (root.isEmpty() || !info.exists())
        return fail(tr("The file \"%1\" does not exist.").arg(fileName));
    const QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty() || !resolved.startsWith(root + u'/'))
        return fail(tr("The file \"%1\" lies outside the model.").arg(fileName));
    if (!info.isFile())
        return fail(tr("\"%1\" is not a regular file.").arg(fileName));
    if (info.size() > MaximumFileBytes)
        return fail(tr("The file \"%1\" is larger than %2 bytes.").arg(fileName).arg(MaximumFileBytes));
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("The file \"%1\" could not be read: %2").arg(fileName, file.errorString()));
    *bytes = file.read(MaximumFileBytes + 1);
    if (bytes->size() > MaximumFileBytes)
        return fail(tr("The file \"%1\" is larger than %2 bytes.").arg(fileName).arg(MaximumFileBytes));
    return true;
}

} // namespace ModelFileReading
