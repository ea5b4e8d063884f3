#pragma once
// The text style of a solid graphic and how its text follows it. The text keeps concrete
// attributes on every run; the style is what those runs come from. When the style (or a named
// style it cascades on) changes an attribute, every run that still shows the old value takes
// the new one; runs with a value of their own (an override) keep it. Changes made while undoing
// or redoing leave the text alone: the text's own undo entries put it back exactly.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyle.h>

#include <QtCore/QStringList>

#include <memory>
#include <vector>

class SolidGraphic;
class VSStyleContext;

class TAVLOSHAPES_EXPORT GraphicTextStyle : public VSStyleListener
{
public:
    explicit GraphicTextStyle(SolidGraphic *graphic);
    /// A copy for `graphic`: the same own values and cascade.
    GraphicTextStyle(SolidGraphic *graphic, const GraphicTextStyle &other);
    ~GraphicTextStyle() override;

    const VSStylePtr &style() const { return m_style; }

    /// The cascade named by identifiers, bound once a context is known (readers, pasting).
    void setPendingCascade(const QStringList &identifiers) { m_pendingCascade = identifiers; }
    /// Binds the cascade to `context`: pending identifiers, then named styles of another
    /// context by identifier or name. The text is not changed.
    void configureWithStyleContext(const VSStyleContext &context);
    /// The cascade's identifiers, bound or pending (for writing).
    QStringList cascadeIdentifiers() const;
    /// Cascades on the named styles of `context` called `names` (as RTF gives them), in that
    /// order; names the context does not know are left out, and with none known nothing
    /// changes. The text is not changed (its runs keep their look).
    void cascadeOnNamedStyles(const QStringList &names, const VSStyleContext &context);

    /// Runs `change` on the style without the text following it.
    template<typename Change>
    void withoutFollowing(Change change)
    {
        ++m_suspended;
        change();
        --m_suspended;
    }

    void styleWillChange(VSStyle &style) override;
    void styleDidChange(VSStyle &style) override;

    /// `text` with the runs that show `before`'s value of an attribute given `after`'s.
    static AttributedString restyled(const AttributedString &text, const TextAttributes &before,
                                     const TextAttributes &after);

private:
    SolidGraphic *m_graphic;
    VSStylePtr m_style;
    QStringList m_pendingCascade;
    std::vector<TextAttributes> m_before;
    int m_suspended = 0;
};
