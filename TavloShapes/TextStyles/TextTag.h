#pragma once
// Text tags: tokens "<%" tag string "%>" in a graphic's text that stand for a value worked out
// when the text is drawn or exported (the canvas's name, the date, the file's name...). The
// text keeps the tokens while it is edited and saved. Each tag has a type (bits of a mask);
// a change of what tags of some types show is announced with notifyOfChangeToTagTypes().

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class Graphic;
class VTModel;
class VTPortfolio;

/// Kinds of values tags show (the bits of a tag's type and of change notices).
namespace TextTagType {
inline constexpr int Canvas = 1;
inline constexpr int Date = 2;
inline constexpr int Graphic = 4;
inline constexpr int Units = 8;
inline constexpr int Layer = 16;
inline constexpr int DocumentFileIdentity = 32;
} // namespace TextTagType

/// Posted by notifyOfChangeToTagTypes(); the sender is the object given, the user info holds
/// the mask under TextTagTypesKey.
inline constexpr const char *TextTagsDidChangeNotification = "TextTagsDidChangeNotification";
inline constexpr const char *TextTagTypesKey = "TextTagTypes";

class TAVLOSHAPES_EXPORT TextTag
{
public:
    /// The value of the tag for a graphic (null: the graphic is not known, e.g. a menu asks).
    using Resolver = std::function<QString(const Graphic *graphic)>;

    TextTag(QString name, QString tagString, double tagOrder, int tagTypes, Resolver resolve,
            bool needsGraphic = false);

    /// What the Insert menu shows.
    const QString &name() const { return m_name; }
    /// What stands between "<%" and "%>".
    const QString &tagString() const { return m_tagString; }
    /// Place in the Insert menu (0: not offered; a gap of more than 100: a separator before).
    double tagOrder() const { return m_tagOrder; }
    int tagTypes() const { return m_tagTypes; }
    /// "<%" + tagString + "%>".
    QString token() const;
    /// Whether the tag can show something for `graphic` (null: for any graphic).
    bool appliesToGraphic(const Graphic *graphic) const;
    QString resolve(const Graphic *graphic) const { return m_resolve(graphic); }

    /// Every tag, by tag order.
    static const std::vector<std::shared_ptr<const TextTag>> &allTextTags();
    static std::shared_ptr<const TextTag> tagWithString(const QString &tagString);

    /// `text` with every token of a known tag that applies to `graphic` replaced by its value,
    /// in the attributes of the token's first character. Unknown tokens stay as they are.
    static AttributedString resolveTokens(const AttributedString &text, const Graphic *graphic);
    /// The types of the tags whose tokens `text` holds.
    static int tagTypesInText(const QString &text);

    /// Tells the graphics of `model` (or of every canvas of `portfolio`) whose text shows tags
    /// of the types in `mask` that they look different now, and posts TextTagsDidChangeNotification.
    static void notifyOfChangeToTagTypes(int mask, VTModel *model);
    static void notifyOfChangeToTagTypes(int mask, VTPortfolio *portfolio);

private:
    QString m_name;
    QString m_tagString;
    double m_tagOrder;
    int m_tagTypes;
    Resolver m_resolve;
    bool m_needsGraphic;
};
