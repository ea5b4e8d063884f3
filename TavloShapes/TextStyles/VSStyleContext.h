#pragma once
// The text styles of a document: its named styles, which graphics' text styles cascade on, and
// the property-list form of both. The context of a document is its portfolio's styleContext().
//
// Property lists (the document's "TextStyles" dictionary, see docs/file-format.md):
//   "namedStyles"  array of {"identifier": string, "name": string,
//                            "cascade": [identifiers], "attributes": {attribute key: value}}
// and the text style of a graphic: {"cascade": [identifiers], "attributes": {...}}.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/TextStyles/VSNamedStyle.h>

#include <Vanta/Plist.h>

#include <QtCore/QStringList>

#include <functional>

class Error;
class UndoManager;

class TAVLOSHAPES_EXPORT VSStyleContext
{
public:
    /// The most named styles a context holds, and the most styles one cascade names.
    static constexpr qsizetype maximumNamedStyles = 10000;
    static constexpr qsizetype maximumCascadeLength = 16;

    /// Explicit changes of the named styles register their undo with what `undoManagerSource`
    /// answers (null: no undo).
    explicit VSStyleContext(std::function<UndoManager *()> undoManagerSource = {},
                            QString containerKey = QStringLiteral("namedStyles"));
    ~VSStyleContext();
    VSStyleContext(const VSStyleContext &) = delete;
    VSStyleContext &operator=(const VSStyleContext &) = delete;

    UndoManager *undoManager() const { return m_undoManagerSource ? m_undoManagerSource() : nullptr; }
    /// Also for the named styles the context holds.
    void setUndoManagerSource(std::function<UndoManager *()> source);

    // Named styles --------------------------------------------------------------------------
    const VSNamedStyleList &namedStyles() const { return m_namedStyles; }
    bool isEmpty() const { return m_namedStyles.empty(); }
    VSNamedStylePtr namedStyleWithIdentifier(const QString &identifier) const;
    VSNamedStylePtr namedStyleWithName(const QString &name) const;
    /// A new named style at the end (a fresh identifier; the name made unique). W
    VSNamedStylePtr addNamedStyle(const QString &name);
    /// Adds a style made elsewhere at `index` (clamped); refused when its identifier is taken
    /// or the context is full. W
    bool insertNamedStyle(const VSNamedStylePtr &style, qsizetype index);
    /// Takes the style out; the text styles cascading on it keep what it gave them until they
    /// are read again. W
    void removeNamedStyle(const VSNamedStylePtr &style);

    // Property lists ------------------------------------------------------------------------
    PlistDictionary propertyListRepresentation() const;
    /// Replaces the named styles by those of `plist`. False with `error` set, the context
    /// unchanged, when the styles cascade in a loop, nest deeper than a lookup goes or are
    /// too many; entries that cannot be used are left out with a warning.
    bool loadPropertyListRepresentation(const PlistDictionary &plist, Error *error, QStringList *warnings = nullptr);

    /// The stored form of a text style (its own values and the named styles it cascades on).
    static PlistDictionary propertyListForStyle(const VSStyle &style);
    /// Sets `style`'s own values from `plist` (without undo) and answers the identifiers of
    /// the named styles its cascade names, for resolveCascade().
    static QStringList loadStyle(VSStyle &style, const PlistDictionary &plist, QStringList *warnings = nullptr);
    /// The named styles of this context the identifiers name (unknown ones left out, with a warning).
    std::vector<VSStylePtr> resolveCascade(const QStringList &identifiers, QStringList *warnings = nullptr) const;

private:
    QString uniqueIdentifier() const;
    void setNamedStyles(VSNamedStyleList styles);

    std::function<UndoManager *()> m_undoManagerSource;
    QString m_containerKey;
    VSNamedStyleList m_namedStyles;
};
