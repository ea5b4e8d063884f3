// Obscuring the text of a document before it goes out with a problem report.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ObscureText.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QDateTime>

#include <gtest/gtest.h>

using namespace ObscureText;

namespace {

TEST(ObscureTextTest, LettersDigitsAndSymbolsBecomeX)
{
    struct Row
    {
        const char *text;
        const char *expected;
    };
    const Row rows[] = {
        // Space, colon, comma and exclamation mark stay; the dollar sign is a symbol.
        {"Budget 2024: $1,500!", "xxxxxx xxxx: xx,xxx!"},
        {"", ""},
        {"tab\there\nnext line", "xxx\txxxx\nxxxx xxxx"},
        {"a+b=c <x>", "xxxxx xxx"},
        {"(quoted) \"text\" - ok.", "(xxxxxx) \"xxxx\" - xx."},
    };
    for (const Row &row : rows)
        EXPECT_EQ(obscuredString(QString::fromUtf8(row.text)), QString::fromUtf8(row.expected)) << row.text;

    // A character outside the basic plane is one character: one "x".
    EXPECT_EQ(obscuredString(QString::fromUtf8("\xF0\x9F\x98\x80 hi")), QStringLiteral("x xx"));
    EXPECT_EQ(obscuredString(QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x94 ok")), QString::fromUtf8("xxxx \xE2\x80\x94 xx"));
}

TEST(ObscureTextTest, PlaceholdersAreKept)
{
    struct Row
    {
        const char *text;
        const char *expected;
    };
    const Row rows[] = {
        {"Server <%Name%> in <%Canvas%>", "xxxxxx <%Name%> xx <%Canvas%>"},
        {"<%Page%>", "<%Page%>"},
        {"<%A%><%B%>tail", "<%A%><%B%>xxxx"},
        // An unclosed marker is obscured to the end: "<" is a symbol, "%" punctuation.
        {"Total <%unclosed", "xxxxx x%xxxxxxxx"},
        {"a %> b <% c", "x %x x x% x"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(obscuredStringKeepingPlaceholders(QString::fromUtf8(row.text)), QString::fromUtf8(row.expected))
            << row.text;

    // Two-unit characters before a placeholder do not shift it.
    EXPECT_EQ(obscuredStringKeepingPlaceholders(QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80 <%Name%> ab")),
              QStringLiteral("xx <%Name%> xx"));
}

TEST(ObscureTextTest, StyledTextKeepsItsRuns)
{
    AttributedString text(QStringLiteral("Bold and plain"));
    CharacterAttributes bold = text.characterAttributesAt(0);
    bold.setBold(true);
    text.setCharacterAttributes(0, 4, bold);
    const AttributedString obscured = obscuredAttributedString(text);
    EXPECT_EQ(obscured.text(), QStringLiteral("xxxx xxx xxxxx"));
    EXPECT_EQ(obscured.characterRuns(), text.characterRuns());
}

TEST(ObscureTextTest, EveryKeyAndValueOfUserDataIsObscuredAsText)
{
    PlistDictionary nested;
    nested.insert(QStringLiteral("Owner"), QStringLiteral("Ann Lee"));
    PlistDictionary data;
    // Keys of different lengths, since obscured keys of one length become the same key.
    data.insert(QStringLiteral("Room"), QStringLiteral("B12"));
    data.insert(QStringLiteral("Tag"), PlistArray{Plist(QStringLiteral("red")), Plist(QStringLiteral("big one")), Plist(7)});
    data.insert(QStringLiteral("Count"), 42);
    data.insert(QStringLiteral("Active"), true);
    data.insert(QStringLiteral("Details"), nested);
    data.insert(QStringLiteral("Deadline"), QDateTime(QDate(2024, 3, 9), QTime(14, 30), Qt::UTC));
    data.insert(QStringLiteral("Thumbnail"), QByteArray("secret"));
    data.insert(QStringLiteral("Percentage"), -12.5);

    const PlistDictionary obscured = obscuredUserData(data);
    EXPECT_EQ(obscured.keys(), (QStringList{"xxxx", "xxx", "xxxxx", "xxxxxx", "xxxxxxx", "xxxxxxxx", "xxxxxxxxx",
                                            "xxxxxxxxxx"}));
    EXPECT_EQ(obscured.stringValue(u"xxxx"), QStringLiteral("xxx"));
    const PlistArray tags = obscured.arrayValue(u"xxx");
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[1].toString(), QStringLiteral("xxx xxx"));
    EXPECT_EQ(tags[2], Plist(QStringLiteral("x")));
    EXPECT_EQ(obscured.dictionaryValue(u"xxxxxxx").stringValue(u"xxxxx"), QStringLiteral("xxx xxx"));
    // Numbers, truth values, dates and raw data go out as placeholder text: digits are obscured
    // like letters, and a truth value is one character whichever it is.
    const std::vector<std::pair<const char16_t *, QString>> texts = {
        {u"xxxxx", QStringLiteral("xx")},
        {u"xxxxxx", QStringLiteral("x")},
        {u"xxxxxxxx", QStringLiteral("xxxx-xx-xxxxx:xx:xxx")},
        {u"xxxxxxxxx", QStringLiteral("xxxxxxxxxxxx")},
        {u"xxxxxxxxxx", QStringLiteral("-xx.x")},
    };
    for (const auto &[key, text] : texts) {
        SCOPED_TRACE(QString::fromUtf16(key).toStdString());
        EXPECT_EQ(obscured.value(key), Plist(text));
    }
    PlistDictionary no;
    no.insert(QStringLiteral("Active"), false);
    EXPECT_EQ(obscuredUserData(no).value(u"xxxxxx"), Plist(QStringLiteral("x")));
}

TEST(ObscureTextTest, GraphicNameNotesTextAndLinks)
{
    auto shape = ShapedGraphic::make(QRectF(0, 0, 50, 50));
    shape->setGraphicName(QStringLiteral("Step <%Index%> of <%Count%>"));
    shape->setNotes(AttributedString(QStringLiteral("Call Bob at 5")));
    shape->setTextContents(AttributedString(QStringLiteral("Hello <%Page%>!")));
    shape->setLink(std::make_shared<const Link>(Link::withURLString(QStringLiteral("https://example.org/a?b=1"))));
    obscureText(*shape);
    EXPECT_EQ(shape->graphicName(), QStringLiteral("xxxx <%Index%> xx <%Count%>"));
    EXPECT_EQ(shape->notes().text(), QStringLiteral("xxxx xxx xx x"));
    EXPECT_EQ(shape->textContents().text(), QStringLiteral("xxxxx <%Page%>!"));
    ASSERT_TRUE(shape->link());
    EXPECT_EQ(shape->link()->linkType(), VTLinkType::URL);
    EXPECT_EQ(shape->link()->urlString(), QStringLiteral("xxxxx://xxxxxxx.xxx/x?xxx"));

    auto filed = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    filed->setLink(std::make_shared<const Link>(
        Link::withFileReference(VTFileReference::withRelativePath(QStringLiteral("/home/ann/Plans 2024.pdf")))));
    obscureText(*filed);
    ASSERT_TRUE(filed->link());
    ASSERT_EQ(filed->link()->linkType(), VTLinkType::File);
    ASSERT_TRUE(filed->link()->fileReference());
    EXPECT_EQ(filed->link()->fileReference()->relativePath(), QStringLiteral("/xxxx/xxx/xxxxx xxxx.xxx"));
    EXPECT_TRUE(filed->link()->fileReference()->absolutePath().isEmpty());

    // Nothing to obscure: nothing appears.
    auto plain = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    obscureText(*plain);
    EXPECT_TRUE(plain->graphicName().isEmpty());
    EXPECT_TRUE(plain->notes().isEmpty());
    EXPECT_FALSE(plain->link());
}

TEST(ObscureTextTest, WholeDocumentIncludingHiddenGroupMembers)
{
    AppTestSupport::ensureApplication();
    VTTavloDocument document;
    VTModel *canvas = nullptr;
    std::shared_ptr<ShapedGraphic> hidden;
    VFWithoutUndo(document.undoManager(), [&] {
        canvas = document.portfolio()->addModel();
        canvas->setSheetTitle(QStringLiteral("Floor 1"));
        canvas->layers().front()->setName(QStringLiteral("Walls"));
        PlistDictionary data;
        data.insert(QStringLiteral("Client"), QStringLiteral("Acme"));
        document.portfolio()->setUserData(data);
        hidden = ShapedGraphic::make(QRectF(0, 0, 10, 10));
        hidden->setTextContents(AttributedString(QStringLiteral("Secret")));
        hidden->setIsVisible(false);
        auto group = std::make_shared<Group>(GraphicList{hidden, ShapedGraphic::make(QRectF(20, 0, 10, 10))});
        canvas->addGraphic(group);
    });
    document.setCreator(QStringLiteral("ann"));
    document.setLastModifier(QStringLiteral("bob.k"));

    obscureAllText(document);
    EXPECT_EQ(canvas->sheetTitle(), QStringLiteral("xxxxx x"));
    EXPECT_EQ(canvas->layers().front()->name(), QStringLiteral("xxxxx"));
    EXPECT_EQ(document.portfolio()->userData().stringValue(u"xxxxxx"), QStringLiteral("xxxx"));
    EXPECT_EQ(hidden->textContents().text(), QStringLiteral("xxxxxx"));
    EXPECT_EQ(document.creator(), QStringLiteral("xxx"));
    EXPECT_EQ(document.lastModifier(), QStringLiteral("xxx.x"));
    // Done on behalf of the report: nothing to undo.
    EXPECT_FALSE(document.undoManager()->canUndo());
}

} // namespace
