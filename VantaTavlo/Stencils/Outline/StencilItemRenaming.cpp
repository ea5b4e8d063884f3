/*
 * Turns a typed name into a path and moves the item there. rename() runs nameProblem() first, then
 * builds the path with destination(), and touches the disk only after the checks have passed.
 */
#include "StencilItemRenaming.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace StencilItemRenaming {

namespace {

const QString ErrorDomain = QStringLiteral("com.vantaworks.vantatavlo.stencils");

QString tr(const char *text)
{
    return QCoreApplication::translate("StencilItemRenaming", text);
}

} // namespace

// The slash test is what keeps a rename inside the item's own folder, since the name is joined to
// that folder's path as it stands.
QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return tr("A name cannot be empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return tr("\u201c%1\u201d cannot be used as a name.").arg(name);
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return tr("A name cannot contain \u201c/\u201d.");
    return QString();
}

// Only the last extension is kept: "Flow.v2.abc" renamed to "Chart" becomes "Chart.abc". A stencil
// without an extension gets just the name.
QString destination(const QString &source, const QString &name, Item item)
{
    const QFileInfo info(source);
    const QString extension = item == Item::stencil ? info.suffix() : QString();
    return QDir(info.absolutePath()).filePath(extension.isEmpty() ? name : name + QLatin1Char('.') + extension);
}

QString rename(const QString &source, const QString &name, Item kind, Error *error)
{
    // Every refusal leaves through here, so an empty result goes with a filled error unless the
    // caller passed none.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = Error(ErrorDomain, 1, why);
        return QString();
    };
    if (const QString problem = nameProblem(name); !problem.isEmpty())
        return fail(problem);
    if (!QFileInfo::exists(source))
        return fail(tr("\u201c%1\u201d no longer exists.").arg(QFileInfo(source).fileName()));
    const QString target = destination(source, name, kind);
    // An unchanged name counts as success. This must come before the next test, which would find
    // the item itself and call the name taken.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return target;
    // Another item may have the name only in another case: that is a different name here.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return fail(tr("The name \u201c%1\u201d is already taken. Please choose a different name.").arg(name));
    // QFile refuses to replace an existing item, also one made in the meantime.
    QFile item(source);
    if (!item.rename(target))
        return fail(tr("\u201c%1\u201d could not be renamed: %2").arg(QFileInfo(source).fileName(), item.errorString()));
    return target;
}

} // namespace StencilItemRenaming
