#include "ScriptRichText.h"

#include "ScriptEngine.h"
#include "ScriptUndoStep.h"
#include "ScriptValues.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/TextStyles/VSStyle.h>

#include <QtCore/QCoreApplication>

namespace {

using Scripting::tr;

using R = ScriptRichText;
using Run = ScriptTextRun;

/// The faces a font name may end in, as font names spell them ("Helvetica-BoldItalic").
struct Face
{
    const char *suffix;
    bool bold;
    bool italic;
};
constexpr Face Faces[] = {{"-BoldItalic", true, true}, {"-BoldOblique", true, true}, {"-Bold", true, false},
                          {"-Italic", false, true}, {"-Oblique", false, true}};

/// The font a script reads: the specific font name where the text keeps one, else the family
/// with its face, as font names give it: "Helvetica", "Helvetica-Bold", "Helvetica-BoldItalic".
QString fontOf(const CharacterAttributes &attributes)
{
    if (!attributes.fontName.isEmpty())
        return attributes.fontName;
    if (!attributes.isBold() && !attributes.italic)
        return attributes.fontFamily;
    return attributes.fontFamily + QLatin1Char('-') + (attributes.isBold() ? QLatin1String("Bold") : QLatin1String()) +
           (attributes.italic ? QLatin1String("Italic") : QLatin1String());
}

/// Sets the font a script names: its family, and bold and italic from the face its name ends
/// in (a name without a face is the family's plain face).
void setFont(CharacterAttributes &attributes, const QString &font)
{
    if (font == fontOf(attributes))
        return;
    QString family = font;
    bool bold = false;
    bool italic = false;
    for (const Face &face : Faces)
        if (font.size() > int(qstrlen(face.suffix)) && font.endsWith(QLatin1String(face.suffix), Qt::CaseInsensitive)) {
            family.chop(int(qstrlen(face.suffix)));
            bold = face.bold;
            italic = face.italic;
            break;
        }
    attributes.fontFamily = family;
    attributes.fontName.clear();
    attributes.setBold(bold);
    attributes.italic = italic;
}

double requireSize(const QJSValue &value)
{
    const double size = ScriptValues::requireNumber(value, QStringLiteral("size"));
    if (!(size > 0))
        throw ScriptError(ScriptErrors::WrongType, tr("The size of a text must be more than 0."));
    return size;
}

/// `change` applied to the character attributes of every run of `text` within [start, end).
template<typename F>
void changeCharacters(AttributedString &text, int start, int end, F &&change)
{
    const QList<CharacterRun> runs = text.characterRuns();
    for (const CharacterRun &run : runs) {
        const int from = std::max(run.start, start);
        const int to = std::min(run.end(), end);
        if (from >= to)
            continue;
        CharacterAttributes attributes = run.value;
        change(attributes);
        text.setCharacterAttributes(from, to - from, attributes);
    }
}

/// A change of the character attributes over [start, end) of a rich text, made from a script value.
void changeRange(const ScriptRichText &richText, int start, int end, const QString &key, const QJSValue &value)
{
    AttributedString text = richText.contents();
    if (key == QLatin1String("font")) {
        const QString font = ScriptValues::requireText(value, key);
        changeCharacters(text, start, end, [&](CharacterAttributes &a) { setFont(a, font); });
    } else if (key == QLatin1String("size")) {
        const double size = requireSize(value);
        changeCharacters(text, start, end, [&](CharacterAttributes &a) { a.fontSize = size; });
    } else {
        const QColor color = ScriptValues::requireColor(value).toQColor();
        changeCharacters(text, start, end, [&](CharacterAttributes &a) { a.foregroundColor = color; });
    }
    richText.setContents(text);
}

QJSValue colorOf(ScriptEngine &engine, const QColor &color)
{
    const std::optional<VTColor> converted = VTColor::fromQColor(color);
    return converted ? ScriptValues::colorValue(engine.js(), *converted) : QJSValue(QJSValue::NullValue);
}

/// The attribute a script reads of a text: that of its first character (defaults when empty).
QJSValue attributeValue(ScriptEngine &engine, const CharacterAttributes &attributes, const QString &key)
{
    if (key == QLatin1String("font"))
        return fontOf(attributes);
    if (key == QLatin1String("size"))
        return attributes.fontSize;
    return colorOf(engine, attributes.foregroundColor);
}

const QStringList AttributeKeys {QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("color")};
const QStringList StringForms {QStringLiteral("toString"), QStringLiteral("valueOf"), QStringLiteral("toJSON")};

ScriptClass makeRichTextClass()
{
    ScriptClass c(QStringLiteral("RichText"), nullptr);
    c.property<R>(
        QStringLiteral("text"), [](R &r, ScriptEngine &) { return QJSValue(r.contents().plainText()); },
        [](R &r, ScriptEngine &e, const QJSValue &v) { r.setContents(R::coerce(e, v, r.baseAttributes(), QStringLiteral("text"))); },
        QString());
    c.property<R>(QStringLiteral("length"), [](R &r, ScriptEngine &) { return QJSValue(r.contents().length()); });
    c.property<R>(
        QStringLiteral("runs"), [](R &r, ScriptEngine &e) {
            std::vector<std::unique_ptr<ScriptObject>> runs;
            const GraphicPtr graphic = r.graphic();
            const qsizetype count = r.contents().characterRuns().size();
            for (int i = 0; i < int(count); ++i)
                runs.push_back(std::make_unique<ScriptTextRun>(graphic, r.kind(), i));
            return e.elements(std::move(runs));
        },
        [](R &r, ScriptEngine &e, const QJSValue &v) { r.setContents(R::coerce(e, v, r.baseAttributes(), QStringLiteral("runs"))); },
        QString());
    for (const QString &key : AttributeKeys)
        c.property<R>(
            key, [key](R &r, ScriptEngine &e) { return attributeValue(e, r.contents().characterAttributesAt(0), key); },
            [key](R &r, ScriptEngine &, const QJSValue &v) { changeRange(r, 0, r.contents().length(), key, v); }, QString());
    // The string form, which comparisons, concatenation and JSON.stringify use.
    const auto plain = [](R &r, ScriptEngine &, const QJSValueList &) { return QJSValue(r.contents().plainText()); };
    for (const QString &name : StringForms)
        c.method<R>(name, 0, plain);
    return c;
}

ScriptClass makeTextRunClass()
{
    ScriptClass c(QStringLiteral("TextRun"), nullptr);
    c.property<Run>(
        QStringLiteral("text"), [](Run &r, ScriptEngine &) {
            const CharacterRun run = r.run();
            return QJSValue(r.richText().contents().substring(run.start, run.length).plainText());
        },
        [](Run &r, ScriptEngine &, const QJSValue &v) {
            const QString replacement = ScriptValues::requireText(v, QStringLiteral("text"));
            const CharacterRun run = r.run();
            AttributedString text = r.richText().contents();
            text.replace(run.start, run.length, AttributedString(replacement, text.attributesAt(run.start)));
            r.richText().setContents(text);
        },
        QString());
    for (const QString &key : AttributeKeys)
        c.property<Run>(
            key, [key](Run &r, ScriptEngine &e) { return attributeValue(e, r.run().value, key); },
            [key](Run &r, ScriptEngine &, const QJSValue &v) {
                const CharacterRun run = r.run();
                changeRange(r.richText(), run.start, run.end(), key, v);
            },
            QString());
    const auto plain = [](Run &r, ScriptEngine &, const QJSValueList &) {
        const CharacterRun run = r.run();
        return QJSValue(r.richText().contents().substring(run.start, run.length).plainText());
    };
    for (const QString &name : StringForms)
        c.method<Run>(name, 0, plain);
    return c;
}

/// One piece of a list given as rich text.
AttributedString pieceOf(ScriptEngine &engine, const QJSValue &value, const TextAttributes &base, const QString &key)
{
    if (ScriptObject *object = engine.unwrap(value)) {
        if (auto *richText = dynamic_cast<ScriptRichText *>(object))
            return richText->contents();
        if (auto *run = dynamic_cast<ScriptTextRun *>(object)) {
            const CharacterRun found = run->run();
            return run->richText().contents().substring(found.start, found.length);
        }
        throw ScriptError::wrongType(key, object->scriptClass().name(), QStringLiteral("rich text"));
    }
    if (value.isString())
        return AttributedString(value.toString(), base);
    if (!value.isObject() || value.isArray() || value.isCallable())
        throw ScriptError::wrongType(key, ScriptValues::typeName(value), QStringLiteral("rich text"));
    TextAttributes attributes = base;
    const QJSValue font = value.property(QStringLiteral("font"));
    if (!ScriptValues::isMissing(font))
        setFont(attributes.character, ScriptValues::requireText(font, QStringLiteral("font")));
    const QJSValue size = value.property(QStringLiteral("size"));
    if (!ScriptValues::isMissing(size))
        attributes.character.fontSize = requireSize(size);
    const QJSValue color = value.property(QStringLiteral("color"));
    if (!ScriptValues::isMissing(color))
        attributes.character.foregroundColor = ScriptValues::requireColor(color).toQColor();
    const QJSValue text = value.property(QStringLiteral("text"));
    return AttributedString(ScriptValues::isMissing(text) ? QString() : ScriptValues::requireText(text, QStringLiteral("text")),
                            attributes);
}

} // namespace

const ScriptClass &ScriptRichText::classInfo()
{
    static const ScriptClass info = makeRichTextClass();
    return info;
}

const ScriptClass &ScriptTextRun::classInfo()
{
    static const ScriptClass info = makeTextRunClass();
    return info;
}

AttributedString ScriptRichText::contents() const
{
    const GraphicPtr target = graphic();
    if (m_kind == Kind::Notes)
        return target->notes();
    const auto *solid = dynamic_cast<const SolidGraphic *>(target.get());
    return solid ? solid->textContents() : AttributedString();
}

void ScriptRichText::setContents(const AttributedString &text) const
{
    const GraphicPtr target = graphic();
    ScriptUndoStep step(undoManager(), undoName(m_kind));
    const AttributedString valid = withValidColors(text);
    if (m_kind == Kind::Notes)
        target->setNotes(valid);
    else if (auto *solid = dynamic_cast<SolidGraphic *>(target.get()))
        solid->setTextContents(valid);
}

TextAttributes ScriptRichText::baseAttributes() const
{
    const AttributedString current = contents();
    if (!current.isEmpty())
        return current.attributesAt(0);
    // A graphic without text starts its text as typing would: in its text style.
    if (m_kind == Kind::Text)
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(graphic().get()))
            return solid->textStyle()->textAttributes();
    return TextAttributes();
}

QString ScriptRichText::undoName(Kind kind)
{
    return kind == Kind::Notes ? tr("Change Notes") : tr("Typing");
}

AttributedString ScriptRichText::coerce(ScriptEngine &engine, const QJSValue &value, const TextAttributes &base,
                                        const QString &key)
{
    if (!value.isArray())
        return withValidColors(pieceOf(engine, value, base, key));
    AttributedString text;
    const int count = value.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
        text.append(pieceOf(engine, value.property(quint32(i)), base, key));
    return withValidColors(text);
}

QJSValue ScriptRichText::runRecords(ScriptEngine &engine, const AttributedString &text)
{
    const QList<CharacterRun> &runs = text.characterRuns();
    QJSValue list = engine.js().newArray(quint32(runs.size()));
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QJSValue record = engine.js().newObject();
        record.setProperty(QStringLiteral("text"), text.text().mid(runs[i].start, runs[i].length));
        for (const QString &key : AttributeKeys)
            record.setProperty(key, attributeValue(engine, runs[i].value, key));
        list.setProperty(quint32(i), record);
    }
    return list;
}

AttributedString ScriptRichText::withValidColors(const AttributedString &text)
{
    AttributedString valid = text;
    changeCharacters(valid, 0, valid.length(), [](CharacterAttributes &a) {
        if (!a.foregroundColor.isValid())
            a.foregroundColor = QColor(0, 0, 0);
        for (std::optional<QColor> *color : {&a.backgroundColor, &a.underlineColor, &a.strikethroughColor})
            if (*color && !(*color)->isValid())
                color->reset();
    });
    return valid;
}

CharacterRun ScriptTextRun::run() const
{
    const AttributedString text = m_text.contents();
    const QList<CharacterRun> &runs = text.characterRuns();
    if (m_index < 0 || m_index >= runs.size())
        throw ScriptError(ScriptErrors::NoSuchObject, tr("The text has no run %1 any more.").arg(m_index + 1));
    return runs[m_index];
}

std::optional<QString> ScriptRichText::textValue() const
{
    return contents().plainText();
}

std::optional<QString> ScriptTextRun::textValue() const
{
    const CharacterRun found = run();
    return m_text.contents().substring(found.start, found.length).plainText();
}
