#pragma once
// A graphic's text or notes as scripts see them: styled text whose string form is its
// characters (so `g.text == "Hello"` and `g.text + "!"` work), with its runs of equal font, size
// and colour. The object is live: it reads the graphic each time, and a change of the text,
// of a run or of the whole text's font, size or colour is one named undo step.

#include "ScriptGraphic.h"

#include <TavloShapes/Text/AttributedString.h>

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtQml/QJSValue>

class VANTATAVLOAPP_EXPORT ScriptRichText : public ScriptObject
{
public:
    enum class Kind { Text, Notes };

    ScriptRichText(const GraphicPtr &graphic, Kind kind) : m_graphic(graphic), m_kind(kind) {}

    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    bool isValid() const override { return m_graphic.isValid(); }
    UndoManager *undoManager() const override { return m_graphic.undoManager(); }
    /// Its characters.
    std::optional<QString> textValue() const override;

    Kind kind() const { return m_kind; }
    /// The styled text as the graphic holds it now.
    AttributedString contents() const;
    /// Stores `text` (its colours made valid first) in one undo step named for the kind.
    void setContents(const AttributedString &text) const;
    /// The attributes plain text written to the graphic's text or notes takes: those of the
    /// first character, or where there is none, the graphic's text style (for notes the defaults).
    TextAttributes baseAttributes() const;

    /// The undo step of a change of a text of this kind.
    static QString undoName(Kind kind);
    /// The styled text a script value stands for: a text (in `base`), a rich text or a run, or
    /// a list of texts, runs and `{text, font, size, color}` records, each in `base` but for what
    /// it names. Error 6 for any other value.
    static AttributedString coerce(ScriptEngine &engine, const QJSValue &value, const TextAttributes &base,
                                   const QString &key);
    /// The runs of `text` as records {text, font, size, color}: what `coerce` takes back.
    static QJSValue runRecords(ScriptEngine &engine, const AttributedString &text);
    /// Colours a text may store: an invalid colour becomes black (foreground) or is removed.
    static AttributedString withValidColors(const AttributedString &text);

    GraphicPtr graphic() const { return m_graphic.target(); }

private:
    ScriptGraphic m_graphic;
    Kind m_kind;
};

/// One run of a rich text: the characters of equal attributes at an index of its runs.
class VANTATAVLOAPP_EXPORT ScriptTextRun : public ScriptObject
{
public:
    ScriptTextRun(const GraphicPtr &graphic, ScriptRichText::Kind kind, int index)
        : m_text(graphic, kind), m_index(index)
    {
    }

    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    bool isValid() const override { return m_text.isValid(); }
    UndoManager *undoManager() const override { return m_text.undoManager(); }
    std::optional<QString> textValue() const override;

    const ScriptRichText &richText() const { return m_text; }
    /// The run now; error -1728 when the text has no run at the index any more.
    CharacterRun run() const;

private:
    ScriptRichText m_text;
    int m_index;
};
