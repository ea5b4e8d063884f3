#include "VSStyledTextStorage.h"

#include <TavloShapes/Text/TextDocumentConversion.h>

VSStyledTextStorage::VSStyledTextStorage(const AttributedString &text, VSStylePtr baseStyle)
    : m_document(std::make_unique<QTextDocument>()), m_baseStyle(baseStyle ? std::move(baseStyle) : VSStyle::create())
{
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(true);
    setAttributedString(text);
}

VSStyledTextStorage::~VSStyledTextStorage() = default;

AttributedString VSStyledTextStorage::attributedString() const
{
    return attributedStringFromTextDocument(*m_document);
}

void VSStyledTextStorage::setAttributedString(const AttributedString &text)
{
    // Loading a text is not an edit: the editor's undo starts from it.
    m_document->setUndoRedoEnabled(false);
    setTextDocumentContents(m_document.get(), text);
    m_document->setUndoRedoEnabled(true);
}

int VSStyledTextStorage::length() const
{
    return std::max(0, m_document->characterCount() - 1);
}

void VSStyledTextStorage::setBaseStyle(VSStylePtr style)
{
    m_baseStyle = style ? std::move(style) : VSStyle::create();
}

VSStylePtr VSStyledTextStorage::styleAtIndex(int index) const
{
    const AttributedString text = attributedString();
    const TextAttributes attributes = text.attributesAt(std::clamp(index, 0, std::max(0, text.length() - 1)));
    const TextAttributes base = m_baseStyle->textAttributes();
    VSStylePtr style = VSStyle::create();
    style->setCascadeStyles({m_baseStyle});
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes()) {
        const QVariant value = attribute->valueIn(attributes);
        if (value != attribute->valueIn(base))
            style->setValue(value, attribute, false);
    }
    return style;
}

std::vector<VSStylePtr> VSStyledTextStorage::styles() const
{
    std::vector<VSStylePtr> result;
    for (const CharacterRun &run : attributedString().characterRuns())
        result.push_back(styleAtIndex(run.start));
    return result;
}
