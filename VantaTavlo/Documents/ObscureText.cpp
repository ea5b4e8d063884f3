#include "ObscureText.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QStringView>

namespace ObscureText {

namespace {

const QString PlaceholderStart = QStringLiteral("<%");
const QString PlaceholderEnd = QStringLiteral("%>");

void appendObscured(QString &result, QStringView text)
{
    result.reserve(result.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        if (isObscured(character))
            result.append(QLatin1Char('x'));
        else
            result.append(text.mid(i, units));
        i += units - 1;
    }
}

} // namespace

bool isObscured(char32_t character)
{
    // QChar::isSpace covers the separators and the line and paragraph breaks.
    return !QChar::isSpace(character) && !QChar::isPunct(character);
}

QString obscuredString(const QString &text)
{
    QString result;
    appendObscured(result, text);
    return result;
}

QString obscuredStringKeepingPlaceholders(const QString &text)
{
    // Built by appending, so characters of two units before a placeholder cannot shift it.
    QString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype start = text.indexOf(PlaceholderStart, position);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(PlaceholderEnd, start + PlaceholderStart.size());
        if (end < 0)
            break;
        appendObscured(result, QStringView(text).mid(position, start - position));
        position = end + PlaceholderEnd.size();
        result.append(QStringView(text).mid(start, position - start));
    }
    appendObscured(result, QStringView(text).mid(position));
    return result;
}

AttributedString obscuredAttributedString(const AttributedString &text)
{
    const QString obscured = obscuredStringKeepingPlaceholders(text.text());
    if (obscured.size() == text.length())
        return AttributedString::fromRuns(obscured, text.characterRuns(), text.paragraphRuns());
    // Fewer units (characters outside the basic plane): the runs no longer fit, so the whole
    // text takes the style of its first character.
    AttributedString result = text;
    result.replace(0, result.length(), obscured);
    return result;
}

Plist obscuredValue(const Plist &value)
{
    switch (value.type()) {
    case Plist::Type::Null:
        return value;
    case Plist::Type::Array: {
        PlistArray elements;
        for (const Plist &element : value.toArray())
            elements.push_back(obscuredValue(element));
        return elements;
    }
    case Plist::Type::Dictionary:
        return obscuredUserData(value.toDictionary());
    case Plist::Type::String:
        return obscuredString(value.toString());
    case Plist::Type::Integer:
        return obscuredString(value.isUnsignedBeyondInt64() ? QString::number(value.toUnsigned())
                                                            : QString::number(value.toInteger()));
    case Plist::Type::Real:
        return obscuredString(QString::number(value.toReal(), 'g', 17));
    case Plist::Type::Boolean:
        // As a number, so that the length of the placeholder does not tell true from false.
        return obscuredString(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case Plist::Type::Date:
        return obscuredString(value.toDate().toUTC().toString(Qt::ISODate));
    case Plist::Type::Data:
        return obscuredString(QString::fromLatin1(value.toData().toHex()));
    }
    return value;
}

PlistDictionary obscuredUserData(const PlistDictionary &userData)
{
    PlistDictionary result;
    for (const auto &[key, value] : userData)
        result.insert(obscuredString(key), obscuredValue(value));
    return result;
}

void obscureText(GraphDocument &document)
{
    if (VTPortfolio *portfolio = document.portfolio())
        obscureText(*portfolio);
    document.setCreator(obscuredString(document.creator()));
    document.setLastModifier(obscuredString(document.lastModifier()));
}

void obscureText(VTPortfolio &portfolio)
{
    if (!portfolio.userData().isEmpty())
        portfolio.setUserData(obscuredUserData(portfolio.userData()));
}

void obscureText(VTModel &canvas)
{
    if (!canvas.userData().isEmpty())
        canvas.setUserData(obscuredUserData(canvas.userData()));
    if (!canvas.sheetTitle().isEmpty())
        canvas.setSheetTitle(obscuredString(canvas.sheetTitle()));
    for (const VTLayerPtr &layer : std::vector(canvas.layers()))
        obscureText(*layer);
}

void obscureText(VTLayer &layer)
{
    if (!layer.name().isEmpty())
        layer.setName(obscuredString(layer.name()));
}

void obscureText(Graphic &graphic)
{
    if (!graphic.userData().isEmpty())
        graphic.setUserData(obscuredUserData(graphic.userData()));
    if (!graphic.graphicName().isEmpty())
        graphic.setGraphicName(obscuredStringKeepingPlaceholders(graphic.graphicName()));

    if (const std::shared_ptr<const Link> link = graphic.link()) {
        if (link->linkType() == VTLinkType::File) {
            if (const std::optional<VTFileReference> reference = link->fileReference()) {
                const QString path =
                    reference->absolutePath().isEmpty() ? reference->relativePath() : reference->absolutePath();
                const QString obscured = obscuredString(path);
                if (!obscured.isEmpty())
                    graphic.setLink(
                        std::make_shared<const Link>(Link::withFileReference(VTFileReference::withRelativePath(obscured))));
            }
        } else if (link->linkType() == VTLinkType::URL) {
            graphic.setLink(std::make_shared<const Link>(Link::withURLString(obscuredString(link->urlString()))));
        }
    }

    if (!graphic.notes().isEmpty())
        graphic.setNotes(obscuredAttributedString(graphic.notes()));

    if (auto *solid = dynamic_cast<SolidGraphic *>(&graphic)) {
        if (!solid->textArea()->isEmpty())
            solid->textArea()->setContents(obscuredAttributedString(solid->textArea()->contents()));
    }
    if (auto *group = dynamic_cast<Group *>(&graphic)) {
        for (const GraphicPtr &member : GraphicList(group->graphics()))
            obscureText(*member);
    }
}

void obscureAllText(GraphDocument &document)
{
    VFWithoutUndo(document.undoManager(), [&] {
        obscureText(document);
        VTPortfolio *portfolio = document.portfolio();
        if (!portfolio)
            return;
        // The reference-objects canvas holds the symbol masters, whose text every instance shows.
        std::vector<VTModelPtr> canvases = portfolio->models();
        canvases.insert(canvases.end(), portfolio->masterModels().begin(), portfolio->masterModels().end());
        if (const VTModelPtr &symbols = portfolio->referenceGraphicsModel())
            canvases.push_back(symbols);
        for (const VTModelPtr &canvas : canvases) {
            obscureText(*canvas);
            for (const GraphicPtr &graphic : canvas->graphics())
                obscureText(*graphic);
        }
    });
}

} // namespace ObscureText
