#pragma once
// A text style: values for some text-style attributes, and the styles it cascades on. A value a
// style does not set itself comes from the first style of its cascade that has one (looked up
// the same way), else from the attribute's default. Styles are shared and observed: a change of
// a style is announced to its listeners, and to the listeners of every style cascading on it.
//
// A change made as an explicit user action registers its undo with the style's undo manager
// (named styles: the document's; a graphic's style: the graphic's); other changes (readers,
// set-up) register nothing.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/TextStyles/VAFontDescriptor.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>

#include <QtCore/QSet>
#include <QtCore/QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class UndoManager;
class VSStyle;

using VSStylePtr = std::shared_ptr<VSStyle>;

/// Hears of changes of the styles it listens to (and of the styles they cascade on). A listener
/// leaves every style it listens to when it is destroyed.
class TAVLOSHAPES_EXPORT VSStyleListener
{
public:
    virtual ~VSStyleListener();
    virtual void styleWillChange(VSStyle &style) { (void)style; }
    virtual void styleDidChange(VSStyle &style) { (void)style; }

private:
    friend class VSStyle;
    std::vector<std::weak_ptr<VSStyle>> m_styles;
};

class TAVLOSHAPES_EXPORT VSStyle : public std::enable_shared_from_this<VSStyle>
{
public:
    /// The most styles one lookup goes through; deeper chains answer the attribute's default.
    static constexpr int maximumCascadeDepth = 32;

    static VSStylePtr create();
    virtual ~VSStyle();
    VSStyle(const VSStyle &) = delete;
    VSStyle &operator=(const VSStyle &) = delete;

    // Values ------------------------------------------------------------------------------
    /// The effective value: the style's own, else its cascade's, else the default.
    QVariant valueForAttribute(const VSStyleAttribute *attribute) const;
    /// The value the style sets itself (invalid when it sets none).
    QVariant localValueForAttribute(const VSStyleAttribute *attribute) const;
    bool definesAttributeLocally(const VSStyleAttribute *attribute) const;
    /// Sets (an invalid value removes) the style's own value; a value that does not fit the
    /// attribute changes nothing.
    void setValue(const QVariant &value, const VSStyleAttribute *attribute, bool isExplicitUserAction);
    /// The attributes the style sets itself, in the attributes' order.
    QList<const VSStyleAttribute *> locallyDefinedAttributes() const;
    void removeLocallyDefinedAttributes(bool isExplicitUserAction = false);

    // Cascade -----------------------------------------------------------------------------
    const std::vector<VSStylePtr> &cascadeStyles() const { return m_cascade; }
    /// Refuses (false) a cascade that would lead back to this style.
    bool setCascadeStyles(std::vector<VSStylePtr> styles, bool isExplicitUserAction = false);
    /// Whether `style` is this style or one it cascades on, at any depth.
    bool cascadesOn(const VSStyle *style) const;

    // Fonts and whole text attributes -----------------------------------------------------
    VAFontDescriptor fontDescriptor() const;
    QFont font() const { return fontDescriptor().font(); }
    /// Sets family, face, size, weight and slant; values equal to what the cascade gives are
    /// not kept locally, unless their key is in `allowedRedundantAttributeKeys`.
    void setFontDescriptor(const VAFontDescriptor &descriptor, const QSet<QString> &allowedRedundantAttributeKeys = {},
                           bool isExplicitUserAction = false);
    /// Chooses another face of the family (a stored font name).
    void convertToFace(const QString &faceName, bool isExplicitUserAction = false);
    /// Every effective value, written into `attributes`.
    void applyTo(TextAttributes &attributes) const;
    TextAttributes textAttributes() const;
    /// A style without a cascade that sets every attribute's effective value.
    VSStylePtr flattenedCopy() const;
    /// A new style with the same own values and cascade (no listeners, no undo manager).
    VSStylePtr copy() const;

    // Listeners ---------------------------------------------------------------------------
    void addListener(VSStyleListener *listener);
    void removeListener(VSStyleListener *listener);
    bool hasListener(const VSStyleListener *listener) const;

    /// Where explicit changes register their undo (answers null: no undo).
    void setUndoManagerSource(std::function<UndoManager *()> source) { m_undoManagerSource = std::move(source); }
    UndoManager *undoManager() const { return m_undoManagerSource ? m_undoManagerSource() : nullptr; }

    // Changes of many styles at once (the font panel and inspectors) ------------------------
    static void changeStyles(const std::vector<VSStylePtr> &styles, const QString &fontFamily);
    static void changeFont(const std::vector<VSStylePtr> &styles, const VAFontDescriptor &font);
    static void changeAttributes(const std::vector<VSStylePtr> &styles,
                                 const std::map<const VSStyleAttribute *, QVariant> &values);

protected:
    VSStyle();

private:
    class CascadeRelay;
    class VisitedStyles;
    QVariant lookUp(const VSStyleAttribute *attribute, int depth, VisitedStyles *visited) const;
    /// What the style would answer without its own value.
    QVariant inheritedValue(const VSStyleAttribute *attribute) const;
    void replaceValues(std::map<const VSStyleAttribute *, QVariant> values, bool isExplicitUserAction);
    void notifyWillChange();
    void notifyDidChange();
    void registerUndo(std::function<void(VSStyle &)> undo);

    std::map<const VSStyleAttribute *, QVariant> m_values;
    std::vector<VSStylePtr> m_cascade;
    std::vector<VSStyleListener *> m_listeners;
    std::unique_ptr<CascadeRelay> m_relay;
    std::function<UndoManager *()> m_undoManagerSource;
};

TAVLOSHAPES_EXPORT bool VSStyleHasListener(const VSStyle &style, const VSStyleListener *listener);
