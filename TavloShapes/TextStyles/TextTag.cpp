/*
 * Turns "<%...%>" tokens in text into values taken from a graphic, its canvas, layer and document,
 * or the clock. A sorted list of tags, built once, pairs each tag string with a resolver and a set
 * of type bits. resolveTokens() and tagTypesInText() share one scanner and look up each token in
 * that list. The type bits link values to texts: when something changes, the notify functions
 * restyle the graphics whose tokens match the given mask, then post one notification carrying that
 * mask.
 */
#include "TextTag.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

#include <algorithm>

namespace {

const QString Open = QStringLiteral("<%");
const QString Close = QStringLiteral("%>");

QString tr(const char *text)
{
    return QCoreApplication::translate("TextTag", text);
}

VTPortfolio *portfolioOf(const Graphic *graphic)
{
    return graphic ? graphic->portfolio() : nullptr;
}

GraphDocument *documentOf(const Graphic *graphic)
{
    VTPortfolio *portfolio = portfolioOf(graphic);
    return portfolio ? portfolio->document() : nullptr;
}

// The one-based position of the canvas in the portfolio: the first gives "1". The result is empty
// when there is no portfolio or canvas, or when the canvas is not in the portfolio's list.
QString canvasNumber(const Graphic *graphic)
{
    VTPortfolio *portfolio = portfolioOf(graphic);
    const VTModel *model = graphic ? GraphicDisplay::displayModel(*graphic) : nullptr;
    if (!portfolio || !model)
        return {};
    const auto &models = portfolio->models();
    const auto it = std::find_if(models.begin(), models.end(), [&](const VTModelPtr &m) { return m.get() == model; });
    return it == models.end() ? QString() : QString::number(it - models.begin() + 1);
}

/// A length of `graphic` in its canvas's units (points off a canvas).
QString length(const Graphic *graphic, double points)
{
    if (const VTModel *canvas = graphic->model())
        return canvas->displayScale()->unitStringForValue(points, false);
    // Six significant digits in the user's locale: 123.45678 reads "123.457 pt" in English.
    return tr("%1 pt").arg(QLocale().toString(points, 'g', 6));
}

// Resolvers of tags that do not need a graphic can be called with null, so they must check for it
// and return an empty string when they have nothing to show.
std::vector<std::shared_ptr<const TextTag>> builtInTags()
{
    auto tag = [](const char *name, const char *tagString, double order, int types, TextTag::Resolver resolve,
                  bool needsGraphic = false) {
        // Only the name is translated. The tag string is saved inside texts and has to match in
        // every language. As the list is built once, the names keep the language in use at that
        // moment.
        return std::make_shared<const TextTag>(tr(name), QString::fromLatin1(tagString), order, types,
                                               std::move(resolve), needsGraphic);
    };
    return {
        tag("Canvas Name", "Canvas", 100, TextTagType::Canvas,
            [](const Graphic *g) {
                const VTModel *shownOn = g ? GraphicDisplay::displayModel(*g) : nullptr;
                return shownOn ? shownOn->sheetTitle() : QString();
            }),
        tag("Canvas Number", "CanvasNumber", 110, TextTagType::Canvas, canvasNumber),
        tag("Number of Canvases", "CanvasCount", 120, TextTagType::Canvas,
            [](const Graphic *g) {
                VTPortfolio *portfolio = portfolioOf(g);
                return portfolio ? QString::number(portfolio->models().size()) : QString();
            }),
        tag("Layer Name", "Layer", 130, TextTagType::Layer,
            [](const Graphic *g) { return g && g->layer() ? g->layer()->name() : QString(); }),
        tag("Current Date", "Date", 300, TextTagType::Date,
            [](const Graphic *) { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }),
        tag("Current Time", "Time", 310, TextTagType::Date,
            [](const Graphic *) { return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat); }),
        tag("File Name", "Filename", 500, TextTagType::DocumentFileIdentity,
            [](const Graphic *g) {
                GraphDocument *document = documentOf(g);
                return document ? QFileInfo(document->fileURL()).fileName() : QString();
            }),
        tag("File Path", "Filepath", 510, TextTagType::DocumentFileIdentity,
            [](const Graphic *g) {
                GraphDocument *document = documentOf(g);
                return document ? document->fileURL() : QString();
            }),
        tag("Modification Date", "ModDate", 520, TextTagType::DocumentFileIdentity,
            [](const Graphic *g) {
                GraphDocument *document = documentOf(g);
                // A document without a valid date gives an empty value, which removes the token
                // from the displayed text.
                return document && document->lastModificationDate().isValid()
                    ? QLocale().toString(document->lastModificationDate(), QLocale::ShortFormat)
                    : QString();
            }),
        tag("Object Name", "Name", 700, TextTagType::Graphic,
            [](const Graphic *g) { return g ? g->graphicName() : QString(); }, true),
        tag("Object Width", "Width", 710, TextTagType::Graphic | TextTagType::Units,
            [](const Graphic *g) { return g ? length(g, g->bounds().width()) : QString(); }, true),
        tag("Object Height", "Height", 720, TextTagType::Graphic | TextTagType::Units,
            [](const Graphic *g) { return g ? length(g, g->bounds().height()) : QString(); }, true),
    };
}

// Calls `found(start, length, tagString)` for each "<%...%>" of the text, in order.
template<typename Found>
void eachToken(const QString &text, Found found)
{
    // For "A <%Date%> B" this reports start 2, length 8 and "Date", then goes on from position 10.
    // An opening mark without a closing one ends the scan, and the rest stays plain text.
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(Open, from);
        if (start < 0)
            return;
        // The search begins behind the opening mark, so the "%" in "<%>" is not used for both
        // marks.
        const qsizetype end = text.indexOf(Close, start + Open.size());
        if (end < 0)
            return;
        found(start, end + Close.size() - start, text.mid(start + Open.size(), end - start - Open.size()));
        from = end + Close.size();
    }
}

void refresh(int mask, VTModel &model)
{
    for (const GraphicPtr &graphic : model.allGraphics()) {
        auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
        // Texts without a matching token are left alone, so a change of date does not lay out the
        // whole canvas again.
        if (solid && (TextTag::tagTypesInText(solid->textContents().text()) & mask) != 0)
            solid->textStyleDidChange();
    }
}

// The sender is the canvas or the portfolio that changed, and the mask goes along so that
// observers can ignore types they do not show.
void post(int mask, const void *sender, VTPortfolio *portfolio)
{
    NotificationCenter &center = portfolio && portfolio->notificationCenter() ? *portfolio->notificationCenter()
                                                                              : NotificationCenter::defaultCenter();
    center.post(QString::fromLatin1(TextTagsDidChangeNotification), sender,
                {{QString::fromLatin1(TextTagTypesKey), mask}});
}

} // namespace

TextTag::TextTag(QString name, QString tagString, double tagOrder, int tagTypes, Resolver resolve, bool needsGraphic)
    : m_name(std::move(name)), m_tagString(std::move(tagString)), m_tagOrder(tagOrder), m_tagTypes(tagTypes),
      m_resolve(std::move(resolve)), m_needsGraphic(needsGraphic)
{
}

QString TextTag::token() const
{
    return Open + m_tagString + Close;
}

// Null stands for no particular graphic and is accepted. Tags that need a graphic apply to solid
// graphics alone, not to groups or lines.
bool TextTag::appliesToGraphic(const Graphic *graphic) const
{
    return !m_needsGraphic || graphic == nullptr || dynamic_cast<const SolidGraphic *>(graphic) != nullptr;
}

const std::vector<std::shared_ptr<const TextTag>> &TextTag::allTextTags()
{
    // Built on the first call and kept until the program ends, so the reference can be held. The
    // stable sort leaves tags of equal order as they were listed.
    static const std::vector<std::shared_ptr<const TextTag>> tags = [] {
        auto list = builtInTags();
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a->tagOrder() < b->tagOrder(); });
        return list;
    }();
    return tags;
}

// The match is exact, including case: "date" does not find "Date". An unknown string gives null,
// and callers then leave the token as it is.
std::shared_ptr<const TextTag> TextTag::tagWithString(const QString &tagString)
{
    for (const auto &tag : allTextTags()) {
        if (tag->tagString() == tagString)
            return tag;
    }
    return nullptr;
}

// Joins the bits of all known tokens, so a text with the "Width" token reports both the graphic
// and the units type and is refreshed when either changes.
int TextTag::tagTypesInText(const QString &text)
{
    int types = 0;
    if (!text.contains(Open))
        return types;
    eachToken(text, [&](qsizetype, qsizetype, const QString &tagString) {
        if (const auto tag = tagWithString(tagString))
            types |= tag->tagTypes();
    });
    return types;
}

// Unknown tokens, and those that do not apply to the graphic, stay in the text as written. With a
// null graphic, "<%Date%>" is still replaced while "<%Width%>" remains.
AttributedString TextTag::resolveTokens(const AttributedString &text, const Graphic *graphic)
{
    if (!text.text().contains(Open))
        return text;
    struct Replacement
    {
        qsizetype start, length;
        QString value;
    };
    // Collected first and applied later, because the scanner's positions refer to the unchanged
    // text.
    std::vector<Replacement> replacements;
    eachToken(text.text(), [&](qsizetype start, qsizetype length, const QString &tagString) {
        const auto tag = tagWithString(tagString);
        if (tag && graphic && tag->appliesToGraphic(graphic))
            replacements.push_back({start, length, tag->resolve(graphic)});
        else if (tag && !graphic && !tag->m_needsGraphic)
            replacements.push_back({start, length, tag->resolve(nullptr)});
    });
    // In "<%Layer%> of <%Canvas%>" the token at 13 is replaced before the one at 0, whatever
    // length the values have.
    AttributedString resolved = text;
    // From the end, so earlier positions stay where they were.
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
        if (it->value.isEmpty()) {
            resolved.replace(int(it->start), int(it->length), QString());
            continue;
        }
        // The value takes the attributes of the token's "<".
        const AttributedString value(it->value, text.attributesAt(int(it->start)));
        // The attributes were read from the original `text`, where the token's start is still
        // valid.
        resolved.replace(int(it->start), int(it->length), value);
    }
    return resolved;
}

void TextTag::notifyOfChangeToTagTypes(int mask, VTModel *model)
{
    if (!model)
        return;
    // The texts are refreshed before the notification goes out, so an observer that redraws finds
    // them up to date.
    refresh(mask, *model);
    post(mask, model, model->portfolio());
}

void TextTag::notifyOfChangeToTagTypes(int mask, VTPortfolio *portfolio)
{
    if (!portfolio)
        return;
    for (const VTModelPtr &model : portfolio->models())
        refresh(mask, *model);
    // Posted once for the whole portfolio, after every canvas is refreshed, and not once per
    // canvas.
    post(mask, portfolio, portfolio);
}
