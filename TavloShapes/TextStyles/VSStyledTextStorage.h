#pragma once
// Styled text as an editor holds it: a QTextDocument (the engine editing and laying it out)
// over the model's attributed string, with the text style its runs come from. Each run
// answers a style of its own: the attributes in which it differs from the base style, cascading
// on that base style.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyle.h>

#include <QtGui/QTextDocument>

#include <memory>

class TAVLOSHAPES_EXPORT VSStyledTextStorage
{
public:
    /// Needs a QGuiApplication (the document lays out with fonts).
    explicit VSStyledTextStorage(const AttributedString &text = AttributedString(), VSStylePtr baseStyle = nullptr);
    ~VSStyledTextStorage();
    VSStyledTextStorage(const VSStyledTextStorage &) = delete;
    VSStyledTextStorage &operator=(const VSStyledTextStorage &) = delete;

    QTextDocument *document() const { return m_document.get(); }
    /// The text as the model keeps it.
    AttributedString attributedString() const;
    void setAttributedString(const AttributedString &text);
    int length() const;

    /// The style new text and unstyled runs come from (never null).
    const VSStylePtr &baseStyle() const { return m_baseStyle; }
    void setBaseStyle(VSStylePtr style);
    /// The style of the run holding `index`: what it sets differently from the base style.
    VSStylePtr styleAtIndex(int index) const;
    /// One style per run, in order (empty text: none).
    std::vector<VSStylePtr> styles() const;

private:
    std::unique_ptr<QTextDocument> m_document;
    VSStylePtr m_baseStyle;
};
