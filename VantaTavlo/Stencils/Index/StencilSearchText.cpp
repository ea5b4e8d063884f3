#include "StencilSearchText.h"

#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Shapes/Shape.h>

#include <DocumentWalker/PlistDescription.h>
#include <DocumentWalker/RTFPlainText.h>
#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>

namespace StencilSearchText {

namespace {

const QString LinkTypeKey = QStringLiteral("LinkType");

// The link types that run code: a compiled script, a script's source, an automation action.
bool isScriptLink(const Plist &link)
{
    if (!link.isDictionary())
        return false;
    const qint64 type = link.toDictionary().integerValue(LinkTypeKey, -1);
    return type == 1 || type == 2 || type == 6;
}

void appendPart(QString &text, const QString &part)
{
    if (part.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += part;
}

void appendRTF(QString &text, const Plist &rtf)
{
    if (rtf.isString())
        if (std::optional<QString> plain = plainTextFromRTF(rtf.toString()))
            appendPart(text, *plain);
}

} // namespace

QString fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            kept += c;
    }
    return kept.toCaseFolded();
}

QStringList words(const QString &text)
{
    QStringList result;
    QString word;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (!word.isEmpty())
                result << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        result << word;
    return result;
}

bool matches(const QString &foldedText, const QStringList &searchWords)
{
    for (const QString &word : searchWords)
        if (!foldedText.contains(fold(word)))
            return false;
    return true;
}

std::optional<QString> plainTextFromRTF(const QString &rtf)
{
    return RTFPlainText::extract(rtf);
}

std::optional<QString> searchText(const PlistDictionary &graphic)
{
    QString text;
    const Plist &name = graphic.value(PlistKeys::Name);
    if (name.isString()) {
        appendPart(text, name.toString());
    } else if (graphic.value(PlistKeys::Class).isString()) {
        const QString className = graphic.stringValue(PlistKeys::Class);
        if (className == QLatin1String("Bezier"))
            appendPart(text, QCoreApplication::translate("TavloShapes", "Bézier"));
        else if (className == QLatin1String("ShapedGraphic"))
            appendPart(text, Shape::shortHumanReadableDescriptionForShapeName(
                                 graphic.value(PlistKeys::Shape).isString() ? graphic.stringValue(PlistKeys::Shape)
                                                                    : QStringLiteral("Rectangle")));
    }
    const Plist &textValue = graphic.value(PlistKeys::Text);
    if (textValue.isDictionary())
        appendRTF(text, textValue.toDictionary().value(PlistKeys::Text));
    appendRTF(text, graphic.value(PlistKeys::Notes));
    for (const Plist &label : graphic.arrayValue(PlistKeys::Labels)) {
        const Plist &inner = label[PlistKeys::Label];
        if (inner.isDictionary())
            appendRTF(text, inner[PlistKeys::Text]);
    }
    const Plist &userInfo = graphic.value(PlistKeys::UserInfo);
    if (userInfo.isDictionary())
        for (const auto &[key, value] : userInfo.toDictionary())
            appendPart(text, plistDescription(value));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool hasScriptAction(const PlistDictionary &graphic)
{
    if (isScriptLink(graphic.value(PlistKeys::Link)))
        return true;
    for (const Plist &child : graphic.arrayValue(PlistKeys::Graphics))
        if (child.isDictionary() && hasScriptAction(child.toDictionary()))
            return true;
    return false;
}

PlistDictionary withoutScriptActions(const PlistDictionary &graphic)
{
    PlistDictionary result = graphic;
    if (isScriptLink(result.value(PlistKeys::Link)))
        result.remove(PlistKeys::Link);
    if (Plist *children = result.find(PlistKeys::Graphics); children && children->isArray()) {
        PlistArray cleaned;
        for (const Plist &child : children->toArray())
            cleaned.push_back(child.isDictionary() ? Plist(withoutScriptActions(child.toDictionary())) : child);
        *children = Plist(cleaned);
    }
    return result;
}

namespace {

void addScriptActions(const PlistDictionary &graphic, QCryptographicHash &hash, bool &found)
{
    const Plist &link = graphic.value(PlistKeys::Link);
    if (isScriptLink(link)) {
        PlistIO::WriteOptions options;
        options.sortKeys = true;
        hash.addData(PlistIO::write(link, PlistIO::Format::Binary, options));
        found = true;
    }
    for (const Plist &child : graphic.arrayValue(PlistKeys::Graphics))
        if (child.isDictionary())
            addScriptActions(child.toDictionary(), hash, found);
}

} // namespace

QByteArray scriptActionsDigestOfFile(const QString &path)
{
    Error error;
    const std::optional<PlistDictionary> document = readTavloPlistFromPath(QString(), path, nullptr, nullptr, &error);
    if (!document)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool found = false;
    const Plist &sheets = document->value(PlistKeys::Sheets);
    const PlistArray canvases = sheets.isArray() ? sheets.toArray() : PlistArray {Plist(*document)};
    for (const Plist &canvas : canvases)
        for (const Plist &graphic : canvas.toDictionary().arrayValue(PlistKeys::GraphicsList))
            if (graphic.isDictionary())
                addScriptActions(graphic.toDictionary(), hash, found);
    return found ? hash.result() : QByteArray();
}

} // namespace StencilSearchText
