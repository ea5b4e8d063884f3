#pragma once
// The styles of a graphic's text as the font inspectors see them: one style per run of its
// text, each bound to its run, so that a value set on the style (as a user's edit) is given to
// the characters of that run, and to its paragraphs when it is a paragraph attribute, as one
// change of the graphic's text (which registers its undo). A graphic without text gives its
// text style, which its text follows by itself.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/TextStyles/VSStyle.h>

#include <memory>
#include <vector>

class SolidGraphic;

class TAVLOUI_EXPORT TextRunStyles : public VSStyleListener
{
public:
    /// The styles of `graphic`'s text (none for a graphic without a text style).
    explicit TextRunStyles(const GraphicPtr &graphic);
    ~TextRunStyles() override;
    TextRunStyles(const TextRunStyles &) = delete;
    TextRunStyles &operator=(const TextRunStyles &) = delete;

    const std::vector<VSStylePtr> &styles() const { return m_styles; }

    /// Whether `graphic` has text whose runs may be given styles of their own. The styles of
    /// a graphic without are its text style alone (textStyleOf()), which needs no binding.
    static bool hasText(const Graphic &graphic);
    /// The text style of a solid `graphic`, or null.
    static VSStylePtr textStyleOf(const Graphic &graphic);

    void styleWillChange(VSStyle &style) override;
    void styleDidChange(VSStyle &style) override;

private:
    struct Run
    {
        VSStylePtr style;
        int start = 0;
        int length = 0;
        TextAttributes before;
    };
    Run *runOf(const VSStyle &style);

    std::weak_ptr<Graphic> m_graphic;
    std::vector<VSStylePtr> m_styles;
    std::vector<Run> m_runs;
};
