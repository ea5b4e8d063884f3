// Text tags: tokens resolved where text is drawn, kept where it is edited and saved.
#include "support/TextTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/ShapedGraphicCoding.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/TextStyles/TextTag.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDate>
#include <QtCore/QLocale>

#include <gtest/gtest.h>

namespace {

// Builds a document of two canvases in which the second canvas, its layer and its graphic carry
// different names, so a tag that looks at the wrong object resolves to the wrong string.
class TextTagTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }

    void SetUp() override
    {
        portfolio = document.portfolio();
        portfolio->setNotificationCenter(&center);
        VFWithoutUndo(portfolio->undoManager(), [&] {
            first = portfolio->addModel();
            second = portfolio->addModel();
            second->setSheetTitle(QStringLiteral("Upstairs"));
            second->layers().front()->setName(QStringLiteral("Rooms"));
            shape = std::make_shared<ShapedGraphic>(QRectF(0, 0, 120, 48));
            shape->setGraphicName(QStringLiteral("Kitchen"));
            second->addGraphic(shape);
        });
        // Needed by the two file tags: Filename resolves to the last path component, Filepath to
        // the whole path.
        document.setFileURL(QStringLiteral("/plans/House.tavlo"));
    }

    // Replaces the whole text with one run of default attributes, so a test that needs mixed
    // attributes has to build its own string.
    void setText(const QString &text)
    {
        VFWithoutUndo(portfolio->undoManager(), [&] { shape->setTextContents(AttributedString(text, defaultTextAttributes())); });
    }

    // Declared before the document so that it is destroyed after it: the portfolio is handed its
    // address in SetUp.
    NotificationCenter center;
    GraphDocument document;
    // Borrowed pointers into the document, which the fixture never deletes; they are usable from
    // SetUp until the document goes.
    VTPortfolio *portfolio = nullptr;
    VTModel *first = nullptr;
    VTModel *second = nullptr;
    std::shared_ptr<ShapedGraphic> shape;
};

TEST_F(TextTagTest, EachTagResolvesForTheGraphicItIsIn)
{
    struct Case
    {
        const char *tag;
        QString expected;
    };
    // CanvasNumber is 2 because the shape sits on the canvas added second, counting from one;
    // CanvasCount is 2 because SetUp adds two. Width and Height go through the canvas's own scale,
    // so the rows hold whatever units it starts with.
    const Case cases[] = {
        {"Canvas", QStringLiteral("Upstairs")},
        {"CanvasNumber", QStringLiteral("2")},
        {"CanvasCount", QStringLiteral("2")},
        {"Layer", QStringLiteral("Rooms")},
        {"Date", QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)},
        {"Filename", QStringLiteral("House.tavlo")},
        {"Filepath", QStringLiteral("/plans/House.tavlo")},
        {"Name", QStringLiteral("Kitchen")},
        // Lengths in the canvas's units.
        {"Width", second->displayScale()->unitStringForValue(120, false)},
        {"Height", second->displayScale()->unitStringForValue(48, false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        // The lookup takes the bare name, while token() gives the same name wrapped in its
        // delimiters.
        const auto tag = TextTag::tagWithString(QString::fromLatin1(c.tag));
        ASSERT_TRUE(tag);
        EXPECT_TRUE(tag->appliesToGraphic(shape.get()));
        // The brackets show that only the token is replaced: "[<%Canvas%>]" must come out as
        // "[Upstairs]".
        setText(QStringLiteral("[") + tag->token() + QStringLiteral("]"));
        EXPECT_EQ(shape->displayText().text(), QStringLiteral("[") + c.expected + QStringLiteral("]"));
        // The text itself keeps the token.
        EXPECT_EQ(shape->textContents().text(), QStringLiteral("[<%") + QLatin1String(c.tag) + QStringLiteral("%>]"));
    }
    // The Insert menu lists the tags by order and, asking with no graphic, offers every one.
    const auto &tags = TextTag::allTextTags();
    // The strict comparison lets two tags share an order; only a tag with a lower order after a
    // higher one fails.
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end(), [](const auto &a, const auto &b) { return a->tagOrder() < b->tagOrder(); }));
    for (const auto &tag : tags)
        EXPECT_TRUE(tag->appliesToGraphic(nullptr));
}

TEST_F(TextTagTest, UnknownAndUnclosedTokensStayAsTyped)
{
    // Each row breaks the token form in another way: an unknown name, no closing mark, an empty
    // name, and an opening mark inside ordinary text. The text must come back character for
    // character.
    const QString cases[] = {
        QStringLiteral("<%Nothing%> here"),
        QStringLiteral("open <%Canvas"),
        QStringLiteral("<%%>"),
        QStringLiteral("100% <% 5"),
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        setText(text);
        EXPECT_EQ(shape->displayText().text(), text);
    }
    // Every occurrence is replaced, and an unknown token later in the text does not keep the known
    // ones from resolving.
    setText(QStringLiteral("<%Canvas%>/<%Canvas%> <%Nothing%>"));
    EXPECT_EQ(shape->displayText().text(), QStringLiteral("Upstairs/Upstairs <%Nothing%>"));
}

TEST_F(TextTagTest, ResolvedValuesTakeTheTokensAttributesAndTheGraphicSizesToThem)
{
    TextAttributes bold = defaultTextAttributes();
    bold.character.setBold(true);
    AttributedString text(QStringLiteral("On "), defaultTextAttributes());
    text.append(QStringLiteral("<%Canvas%>"), bold);
    VFWithoutUndo(portfolio->undoManager(), [&] {
        // With wrapping off, fitting can change the width, which is what the two measurements
        // below compare.
        shape->setAutoWrap(false);
        shape->setTextContents(text);
    });
    const AttributedString shown = shape->displayText();
    EXPECT_EQ(shown.text(), QStringLiteral("On Upstairs"));
    // Index 4 lies inside "Upstairs", which starts at 3, and index 1 inside "On ". The value has 8
    // characters where the token has 10, so attributes must be carried over by run and not by
    // stored position.
    EXPECT_TRUE(shown.characterAttributesAt(4).isBold());
    EXPECT_FALSE(shown.characterAttributesAt(1).isBold());

    // Fitting to the resolved text and to the stored one gives different widths.
    shape->sizeToFitTextWithTokensResolved(false);
    const double storedWidth = shape->bounds().width();
    shape->sizeToFitTextWithTokensResolved(true);
    // Only inequality is checked, since which of the two strings is wider depends on the font.
    EXPECT_NE(shape->bounds().width(), storedWidth);

    // Saved as typed.
    PlistDictionary plist;
    ShapedGraphicCoding::encodeShapedGraphic(*shape, plist, {});
    AttributedString saved;
    Error error;
    // The coder nests the rich text as a Text string inside a Text dictionary, so it is parsed
    // back before the plain characters are compared.
    ASSERT_TRUE(RTFReader::read(plist.dictionaryValue(QStringLiteral("Text")).stringValue(QStringLiteral("Text")), &saved, &error));
    EXPECT_EQ(saved.text(), QStringLiteral("On <%Canvas%>"));
}

TEST_F(TextTagTest, ChangeNoticesReachOnlyTextsShowingThoseTypes)
{
    // A second graphic on the same canvas showing a different type of tag, so a notice that
    // reaches too many graphics counts 2 instead of 1.
    auto other = std::make_shared<ShapedGraphic>(QRectF(0, 0, 50, 50));
    VFWithoutUndo(portfolio->undoManager(), [&] {
        second->addGraphic(other);
        other->setTextContents(AttributedString(QStringLiteral("<%Width%>"), defaultTextAttributes()));
    });
    setText(QStringLiteral("<%Filename%>"));
    // Equality, not a bit test: the text must report this type and no other.
    EXPECT_EQ(TextTag::tagTypesInText(shape->textContents().text()), TextTagType::DocumentFileIdentity);

    int changes = 0;
    QList<int> masks;
    // Observing starts after the texts are set, so the counts hold nothing from the preparation.
    const NotificationToken graphicsToken = center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), nullptr, [&](const Notification &) { ++changes; });
    const NotificationToken tagsToken = center.addObserver(QString::fromLatin1(TextTagsDidChangeNotification), nullptr,
                                                           [&](const Notification &n) { masks.append(n.userInfo.value(TextTagTypesKey).toInt()); });
    TextTag::notifyOfChangeToTagTypes(TextTagType::Units, second);
    EXPECT_EQ(changes, 1); // only the graphic showing a width

    changes = 0;
    // The portfolio is the scope here, where the call above named one canvas; graphics on its
    // canvases must be reached all the same.
    TextTag::notifyOfChangeToTagTypes(TextTagType::DocumentFileIdentity, portfolio);
    EXPECT_EQ(changes, 1);
    // Unlike the counter, the list was not cleared between the calls, so it shows both types in
    // the order they were posted.
    EXPECT_EQ(masks, (QList<int> {TextTagType::Units, TextTagType::DocumentFileIdentity}));

    // Moving the document's file is such a change.
    changes = 0;
    document.setFileURL(QStringLiteral("/plans/Cottage.tavlo"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(shape->displayText().text(), QStringLiteral("Cottage.tavlo"));
}

TEST_F(TextTagTest, ChangingACanvassUnitsShowsLengthsInTheNewUnits)
{
    setText(QStringLiteral("<%Width%>"));
    QList<const void *> senders;
    const NotificationToken tagsToken = center.addObserver(
        QString::fromLatin1(TextTagsDidChangeNotification), nullptr, [&](const Notification &n) {
            // Other tag types may be announced as well, so only senders of a units notice are
            // kept.
            if (n.userInfo.value(TextTagTypesKey).toInt() == TextTagType::Units)
                senders.append(n.sender);
        });
    bool set = false;
    VFWithoutUndo(portfolio->undoManager(),
                  [&] { set = second->displayScale()->setDisplay(1, DistanceUnit::Inches, 1, DistanceUnit::Inches); });
    // If the scale refused the new units, nothing below would mean anything, so the test stops
    // here.
    ASSERT_TRUE(set);
    // Comparing the whole list also demands exactly one such notice.
    EXPECT_EQ(senders, (QList<const void *>{second})) << "the canvas whose units changed tells its texts";
    EXPECT_EQ(shape->displayText().text(), second->displayScale()->unitStringForValue(120, false));
    // The line above reads its expected string from the same scale and would also pass if both
    // still showed points; this rules out "120 pt".
    EXPECT_NE(shape->displayText().text(), QLocale().toString(120.0, 'g', 6) + QStringLiteral(" pt"));
}

} // namespace
