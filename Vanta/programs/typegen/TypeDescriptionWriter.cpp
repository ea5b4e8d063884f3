#include "TypeDescriptionWriter.h"

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QXmlStreamWriter>

namespace {

// Every file is application/octet-stream to shared-mime-info already.
const QString OctetStream = QStringLiteral("application/octet-stream");
const QString DirectoryMime = QStringLiteral("inode/directory");

// The MIME types of a type's parents, walking past parents that have none.
QStringList parentMimeTypes(const VFTypeRegistry &types, const VFType &type)
{
    QStringList result;
    QStringList pending = type.conformsTo;
    QSet<QString> visited;
    while (!pending.isEmpty()) {
        const QString identifier = pending.takeFirst();
        if (visited.contains(identifier))
            continue;
        visited.insert(identifier);
        const VFType *parent = types.typeForIdentifier(identifier);
        if (!parent)
            continue;
        if (parent->preferredMimeType().isEmpty())
            pending += parent->conformsTo;
        else if (parent->preferredMimeType() != OctetStream && !result.contains(parent->preferredMimeType()))
            result.append(parent->preferredMimeType());
    }
    if (type.isPackage && !result.contains(DirectoryMime))
        result.append(DirectoryMime);
    return result;
}

// Whether a flat type claims the extension too. shared-mime-info matches globs on names
// alone, so such a package form gets no glob: the file manager learns that a folder is a
// package only from its subclassing inode/directory, and the application decides by
// looking at the item itself.
bool sharedWithFlatType(const VFTypeRegistry &types, const QString &extension)
{
    const VFType *flat = types.typeForExtension(extension, VFItemKind::File);
    return flat && !flat->isPackage;
}

} // namespace

namespace TypeDescriptionWriter {

QByteArray mimeInfo(const VFTypeRegistry &types)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeComment(QStringLiteral(" Generated from the application's type table; do not edit. "));
    writer.writeStartElement(QStringLiteral("mime-info"));
    writer.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    QSet<QString> written;
    for (const VFType *type : types.allTypes()) {
        if (!type->declaresMimeType || type->preferredMimeType().isEmpty() || written.contains(type->preferredMimeType()))
            continue;
        written.insert(type->preferredMimeType());
        writer.writeStartElement(QStringLiteral("mime-type"));
        writer.writeAttribute(QStringLiteral("type"), type->preferredMimeType());
        writer.writeTextElement(QStringLiteral("comment"), type->description);
        for (const QString &alias : type->mimeTypes.mid(1)) {
            writer.writeEmptyElement(QStringLiteral("alias"));
            writer.writeAttribute(QStringLiteral("type"), alias);
        }
        for (const QString &parent : parentMimeTypes(types, *type)) {
            writer.writeEmptyElement(QStringLiteral("sub-class-of"));
            writer.writeAttribute(QStringLiteral("type"), parent);
        }
        for (const QString &extension : type->extensions) {
            if (type->isPackage && sharedWithFlatType(types, extension))
                continue;
            writer.writeEmptyElement(QStringLiteral("glob"));
            writer.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + extension);
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

QString desktopMimeTypes(const VFTypeRegistry &types)
{
    QStringList list;
    for (const VFType *type : types.allTypes())
        if (type->opensInApplication)
            for (const QString &mime : type->mimeTypes)
                if (!list.contains(mime))
                    list.append(mime);
    list << QStringLiteral("x-scheme-handler/vantatavlo") << QStringLiteral("x-scheme-handler/com.vantaworks.vantatavlo");
    return list.join(QLatin1Char(';')) + QLatin1Char(';');
}

}
