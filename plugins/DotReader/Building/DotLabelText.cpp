/*
 * Turns label values into attributed text. HTML-like values go through a temporary text document,
 * plain ones are taken as they are, and both then pass through one styling step that sets colour,
 * family and size on every run. Missing or unusable attributes fall back to defaults, so a bad
 * font or size never costs the label its text.
 */
#include "DotLabelText.h"

#include "DotColors.h"

#include <TavloShapes/Text/TextDocumentConversion.h>

#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>

#include <cmath>

namespace DotLabelText {

namespace {

/// A text document that never fetches what the markup refers to.
class ResourceFreeDocument : public QTextDocument
{
protected:
    // Qt asks here for images and style sheets the markup names; an invalid variant means there is
    // nothing to load.
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

QString textOf(const DotAttributes &attributes, const char *key)
{
    return attributeText(attributes, key).value_or(QString());
}

/// A usable point size, or the default.
double fontSizeOf(const DotAttributes &attributes, const char *key)
{
    bool ok = false;
    const double size = textOf(attributes, key).toDouble(&ok);
    return ok && std::isfinite(size) && size >= 1.0 && size <= 1000.0 ? size : DefaultFontSize;
}

/// The family of the font named `name`, or the application's font when the name is empty
/// or no installed family answers to it.
QString familyFor(const QString &name)
{
    if (!name.isEmpty() && QFontDatabase::hasFamily(name))
        return name;
    return QGuiApplication::font().family();
}

AttributedString styled(AttributedString text, const QString &color, const QString &fontName, double fontSize)
{
    const std::optional<VTColor> foreground = DotColors::colorForValue(color);
    const QString family = familyFor(fontName);
    // Works on a copy of the runs and writes them back afterwards, so the text is not changed
    // while its runs are being walked. Attributes not set here go back as they were read, and an
    // unreadable colour leaves each run its own.
    QList<CharacterRun> runs = text.characterRuns();
    for (CharacterRun &run : runs) {
        run.value.fontFamily = family;
        run.value.fontName.clear();
        run.value.fontSize = fontSize;
        if (foreground)
            run.value.foregroundColor = foreground->toQColor();
    }
    for (const CharacterRun &run : runs)
        text.setCharacterAttributes(run.start, run.length, run.value);
    return text;
}

} // namespace

AttributedString textFromHtml(const QString &html)
{
    ResourceFreeDocument document;
    document.setHtml(html);
    return attributedStringFromTextDocument(document);
}

AttributedString label(const DotValue &label, const DotAttributes &attributes)
{
    AttributedString text = label.isHtml() ? textFromHtml(label.text) : AttributedString(label.text);
    return styled(std::move(text), textOf(attributes, "fontcolor"), textOf(attributes, "fontname"),
                  fontSizeOf(attributes, "fontsize"));
}

std::optional<AttributedString> lineLabelForAttributes(const DotAttributes &attributes, bool isHead)
{
    // A rank group stored under this key counts as absent. An attribute that is present but empty
    // still gives a label, with empty text.
    const auto found = attributes.constFind(isHead ? QStringLiteral("headlabel") : QStringLiteral("taillabel"));
    if (found == attributes.cend() || found->isRankGroup())
        return std::nullopt;
    return styled(AttributedString(found->text), textOf(attributes, "labelfontcolor"),
                  textOf(attributes, "labelfontname"), fontSizeOf(attributes, "labelfontsize"));
}

} // namespace DotLabelText
