// Text styles: the cascade, named styles the texts of graphics follow (with their overrides and
// undo), and their place in documents.
#include "support/ModelFixture.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Text/TextErrors.h>
#include <TavloShapes/Themes/StyleOverride.h>
#include <TavloShapes/TextStyles/TextCommands.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>
#include <TavloShapes/TextStyles/VSTextCaseStyle.h>
#include <TavloShapes/TextStyles/VSTextSelectionStyle.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

namespace {

using A = VSStyleAttribute;

// GoogleTest builds a new fixture for each test, so the document, its named styles and its undo
// history start afresh every time.
class TextStyleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }

    /// A shape on the canvas with `runs` of text: each (characters, font size).
    std::shared_ptr<ShapedGraphic> shapeWithText(const std::vector<std::pair<QString, double>> &runs)
    {
        auto shape = std::make_shared<ShapedGraphic>(QRectF(0, 0, 200, 100));
        AttributedString text;
        for (const auto &[characters, size] : runs) {
            // Only the size departs from the default attributes, so the size is what tells the
            // runs apart and what can make one an override.
            TextAttributes attributes = defaultTextAttributes();
            attributes.character.fontSize = size;
            text.append(characters, attributes);
        }
        // Adding the shape leaves no undo step. The first undo in a test then takes back the
        // test's own edit and not this setup.
        VFWithoutUndo(&model.undo, [&] {
            shape->setTextContents(text);
            model.canvas->addGraphic(shape);
        });
        return shape;
    }

    // Gives one size per character run, in text order. Neighbouring runs whose attributes become
    // equal count as one, so "Plain " and "Big" both at 40 points give {40}, not {40, 40}.
    static std::vector<double> sizes(const SolidGraphic &graphic)
    {
        std::vector<double> result;
        for (const CharacterRun &run : graphic.textContents().characterRuns())
            result.push_back(run.value.fontSize);
        return result;
    }

    ModelFixture model;
};

// Builds a chain of three, style to middle to base, and asks the style alone, so each expected
// value shows how far down the chain the lookup had to go.
TEST_F(TextStyleTest, ValuesComeFromTheStyleItsCascadeOrTheDefault)
{
    VSStylePtr base = VSStyle::create();
    VSStylePtr middle = VSStyle::create();
    VSStylePtr style = VSStyle::create();
    // The last argument is true in these tests for changes made inside model.step, which undo can
    // take back, and false elsewhere.
    base->setValue(30.0, A::fontSize(), false);
    base->setValue(QColor(Qt::red), A::fontFillColor(), false);
    middle->setValue(20.0, A::fontSize(), false);
    // setCascadeStyles returns false when it refuses a cascade, so the result is checked before
    // anything rests on it.
    ASSERT_TRUE(middle->setCascadeStyles({base}));
    ASSERT_TRUE(style->setCascadeStyles({middle}));
    style->setValue(true, A::fontItalic(), false);

    struct Case
    {
        const VSStyleAttribute *attribute;
        QVariant expected;
    };
    // For the font size the style has nothing of its own, and middle's 20 is met before base's 30.
    // The colour is set only in base, two steps down. An attribute with neither a value nor a
    // default gives an invalid QVariant.
    const Case cases[] = {
        {A::fontItalic(), true},                       // its own
        {A::fontSize(), 20.0},                         // the nearer style of the cascade
        {A::fontFillColor(), QColor(Qt::red)},         // further down
        {A::fontFamilyName(), QStringLiteral("Helvetica Neue")}, // the default
        {A::paragraphAlignment(), int(TextAlignment::Centered)},
        {A::kerningAdjustment(), QVariant()},          // no default: the font's standard
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attribute->key().toStdString());
        EXPECT_EQ(style->valueForAttribute(c.attribute), c.expected);
    }
    // What the cascade supplies is not listed here: the size and the colour are visible through
    // the style but do not belong to it.
    EXPECT_EQ(style->locallyDefinedAttributes(), QList<const VSStyleAttribute *> {A::fontItalic()});
    EXPECT_EQ(style->textAttributes().character.fontSize, 20.0);
    // The flattened copy holds red as a local value although the style gets it from base, so the
    // copy no longer needs the cascade to answer for it.
    EXPECT_EQ(style->flattenedCopy()->localValueForAttribute(A::fontFillColor()), QColor(Qt::red));

    // Values that do not fit are refused; a cascade back onto the style is refused.
    style->setValue(QStringLiteral("big"), A::fontSize(), false);
    style->setValue(-3.0, A::fontSize(), false);
    // One check covers both refusals, the text and the negative number. The style still answers 20
    // through middle, but nothing was stored in it.
    EXPECT_FALSE(style->definesAttributeLocally(A::fontSize()));
    // Base onto style would close the ring base, style, middle, base. The refused call leaves
    // base's cascade empty, as it was.
    EXPECT_FALSE(base->setCascadeStyles({style}));
    EXPECT_TRUE(base->cascadeStyles().empty());

    // Redundant font values stay out unless allowed.
    style->setFontDescriptor(VAFontDescriptor(QStringLiteral("Helvetica Neue"), {}, 20.0, FontWeight::Bold), {A::fontSize()->key()});
    // The family equals the default the style already shows, so it is not stored. The size of 20
    // equals middle's value too, but its key is in the allowed set and so it is stored.
    EXPECT_FALSE(style->definesAttributeLocally(A::fontFamilyName()));
    EXPECT_TRUE(style->definesAttributeLocally(A::fontSize()));
    EXPECT_TRUE(style->fontDescriptor().bold());
}

TEST_F(TextStyleTest, AWideCascadeSharingAStyleAsksEachStyleOnce)
{
    // Twenty parents cascade onto one shared base: a lookup asks the base once, through the
    // first parent, and goes on to the later parents; more styles than a lookup keeps in place.
    VSStylePtr root = VSStyle::create();
    // Set on the root, which is reached only through base, so finding it shows that the walk also
    // follows the cascade of the shared style.
    root->setValue(true, A::fontItalic(), false);
    VSStylePtr base = VSStyle::create();
    base->setValue(QColor(Qt::blue), A::fontFillColor(), false);
    ASSERT_TRUE(base->setCascadeStyles({root}));
    std::vector<VSStylePtr> parents;
    for (int i = 0; i < 20; ++i) {
        VSStylePtr parent = VSStyle::create();
        ASSERT_TRUE(parent->setCascadeStyles({base}));
        parents.push_back(parent);
    }
    // Set on the last parent, so the lookup has to pass the other nineteen, and the base they
    // share, before it meets the value.
    parents.back()->setValue(18.0, A::fontSize(), false);
    VSStylePtr style = VSStyle::create();
    ASSERT_TRUE(style->setCascadeStyles(parents));

    // The walk goes from the style to the first parent, to base and to root without finding a
    // size, then on through the later parents to the twentieth, which gives 18.
    EXPECT_EQ(style->valueForAttribute(A::fontSize()), 18.0);            // past the shared base
    EXPECT_EQ(style->valueForAttribute(A::fontFillColor()), QColor(Qt::blue)); // the base's own
    EXPECT_EQ(style->valueForAttribute(A::fontItalic()), true);          // below the base
    // No style here sets the family, so the default may come only after the walk has run through
    // all 23 styles: the style, twenty parents, base and root.
    EXPECT_EQ(style->valueForAttribute(A::fontFamilyName()), QStringLiteral("Helvetica Neue"));
    EXPECT_EQ(style->textAttributes().character.fontSize, 18.0);
}

TEST_F(TextStyleTest, ListenersHearOfChangesDownTheCascadeAndLeaveWhenDestroyed)
{
    // Counter does not take itself off the style. The end of the block destroys it, and the change
    // made after that must not reach it.
    struct Counter : VSStyleListener
    {
        int will = 0, did = 0;
        void styleWillChange(VSStyle &) override { ++will; }
        void styleDidChange(VSStyle &) override { ++did; }
    };
    VSStylePtr base = VSStyle::create();
    VSStylePtr style = VSStyle::create();
    style->setCascadeStyles({base});
    {
        Counter counter;
        style->addListener(&counter);
        EXPECT_TRUE(VSStyleHasListener(*style, &counter));
        // The listener sits on `style` while the change is made in `base`, so the notice has to
        // travel from a style to the ones that cascade onto it. Of the two calls only the first
        // changes the value, hence one notice of each kind.
        base->setValue(9.0, A::fontSize(), false);
        base->setValue(9.0, A::fontSize(), false); // no change, no notice
        EXPECT_EQ(counter.will, 1);
        EXPECT_EQ(counter.did, 1);
    }
    // The destroyed listener left: changes go on without it.
    base->setValue(10.0, A::fontSize(), false);
    EXPECT_EQ(style->valueForAttribute(A::fontSize()), 10.0);
}

// Follows one named style through change, undo and redo over two shapes bound to it and a third
// that is not, reading the result from the font sizes of their runs.
TEST_F(TextStyleTest, ANamedStyleChangeReachesEveryTextUsingItButNotItsOverrides)
{
    VSNamedStylePtr heading;
    VFWithoutUndo(&model.undo, [&] { heading = model.portfolio.styleContext().addNamedStyle(QStringLiteral("Heading")); });
    // The heading gets 16 points before the shapes are bound to it. Their 16-point runs then agree
    // with the style and follow it, while the 40-point run differs and counts as an override.
    heading->setValue(16.0, A::fontSize(), false);
    auto first = shapeWithText({{QStringLiteral("Plain "), 16.0}, {QStringLiteral("Big"), 40.0}});
    auto second = shapeWithText({{QStringLiteral("Other"), 16.0}});
    auto unrelated = shapeWithText({{QStringLiteral("Alone"), 16.0}});
    VFWithoutUndo(&model.undo, [&] {
        first->textStyle()->setCascadeStyles({heading});
        second->textStyle()->setCascadeStyles({heading});
    });
    // Binding the shapes changes no text by itself.
    EXPECT_EQ(sizes(*first), (std::vector<double> {16.0, 40.0}));

    model.step([&] { heading->setValue(24.0, A::fontSize(), true); });
    EXPECT_EQ(sizes(*first), (std::vector<double> {24.0, 40.0})); // the 40-point run is an override
    EXPECT_EQ(sizes(*second), (std::vector<double> {24.0}));
    // This shape has the same size as the others but no cascade onto the heading: texts follow a
    // style by being bound to it, not by having equal values.
    EXPECT_EQ(sizes(*unrelated), (std::vector<double> {16.0}));
    EXPECT_EQ(model.undo.undoActionName(), QStringLiteral("Change Text Style"));

    // One undo takes back the style's value together with the sizes it changed in both shapes,
    // since they were made in one step.
    ASSERT_TRUE(model.undo.undo());
    EXPECT_EQ(heading->valueForAttribute(A::fontSize()), 16.0);
    EXPECT_EQ(sizes(*first), (std::vector<double> {16.0, 40.0}));
    EXPECT_EQ(sizes(*second), (std::vector<double> {16.0}));

    ASSERT_TRUE(model.undo.redo());
    EXPECT_EQ(sizes(*first), (std::vector<double> {24.0, 40.0}));
    EXPECT_EQ(sizes(*second), (std::vector<double> {24.0}));

    // An override equal to the new value stays the run's own through undo.
    model.step([&] { heading->setValue(40.0, A::fontSize(), true); });
    // Both parts are now 40 points and show as one run. The sizes alone no longer say which part
    // was the override, yet undo has to bring back 24 and 40 as two runs.
    EXPECT_EQ(sizes(*first), (std::vector<double> {40.0}));
    ASSERT_TRUE(model.undo.undo());
    EXPECT_EQ(sizes(*first), (std::vector<double> {24.0, 40.0}));

    // A graphic's own style value wins over the named style's.
    model.step([&] { first->textStyle()->setValue(30.0, A::fontSize(), true); });
    EXPECT_EQ(sizes(*first), (std::vector<double> {30.0, 40.0}));
    // The second shape goes to 12 with the heading. The first keeps 30, as its own value is met
    // before the cascade is asked.
    model.step([&] { heading->setValue(12.0, A::fontSize(), true); });
    EXPECT_EQ(sizes(*first), (std::vector<double> {30.0, 40.0}));
    EXPECT_EQ(sizes(*second), (std::vector<double> {12.0}));
}

// The references form a chain, reference to instance to ofInstance, with `overriding` as a second
// instance beside it. One change at the head of the chain is then looked for in each of them.
TEST_F(TextStyleTest, InstancesFollowTheTextStyleOfTheirReferenceUnlessTheyOverrideIt)
{
    auto reference = shapeWithText({{QStringLiteral("Master"), 16.0}});
    auto instance = shapeWithText({{QStringLiteral("Copy "), 16.0}, {QStringLiteral("big"), 40.0}});
    auto ofInstance = shapeWithText({{QStringLiteral("Deeper"), 16.0}});
    auto overriding = shapeWithText({{QStringLiteral("Own"), 16.0}});
    VFWithoutUndo(&model.undo, [&] {
        ASSERT_TRUE(instance->setReferenceGraphic(reference));
        ASSERT_TRUE(ofInstance->setReferenceGraphic(instance));
        ASSERT_TRUE(overriding->setReferenceGraphic(reference));
        // The bit is added to the overrides already there, so whatever else the graphic overrides
        // stays as it was.
        overriding->setStyleOverrides(overriding->styleOverrides() | StyleOverrides::bit(StyleOverride::TextStyle));
    });

    // Only the reference is edited. The sizes found in the other shapes have come to them through
    // their reference graphics.
    model.step([&] { reference->textStyle()->setValue(20.0, A::fontSize(), true); });
    EXPECT_EQ(sizes(*reference), (std::vector<double> {20.0}));
    EXPECT_EQ(sizes(*instance), (std::vector<double> {20.0, 40.0})) << "the 40-point run is the instance's own";
    EXPECT_EQ(sizes(*ofInstance), (std::vector<double> {20.0})) << "through the instance";
    EXPECT_EQ(sizes(*overriding), (std::vector<double> {16.0})) << "its text style is its own";

    // A single undo brings back the instances too, so their changes belong to the same step as the
    // edit of the reference.
    ASSERT_TRUE(model.undo.undo());
    EXPECT_EQ(sizes(*instance), (std::vector<double> {16.0, 40.0}));
    EXPECT_EQ(sizes(*ofInstance), (std::vector<double> {16.0}));
}

TEST_F(TextStyleTest, NewTextStartsInTheStyleAndCopiesBindToTheirDocumentsStyles)
{
    VSNamedStylePtr heading;
    VFWithoutUndo(&model.undo, [&] { heading = model.portfolio.styleContext().addNamedStyle(QStringLiteral("Heading")); });
    heading->setValue(24.0, A::fontSize(), false);
    heading->setValue(QStringLiteral("Courier"), A::fontFamilyName(), false);
    // This shape holds no text, so its font can only come from the style and not from an existing
    // run.
    auto empty = std::make_shared<ShapedGraphic>(QRectF(0, 0, 50, 50));
    empty->textStyle()->setCascadeStyles({heading});
    // The style of a graphic is a VSTextSelectionStyle that knows its owner, here the graphic it
    // was taken from.
    EXPECT_EQ(std::dynamic_pointer_cast<VSTextSelectionStyle>(empty->textStyle())->owner(), empty.get());
    EXPECT_EQ(empty->defaultFont().size(), 24.0);
    EXPECT_EQ(empty->defaultFont().family(), QStringLiteral("Courier"));
    EXPECT_EQ(empty->textArea()->startingFontAttributes().fontSize, 24.0);

    // A copy taken to another document takes that document's style of the same name.
    VSStyleContext other;
    // The size of 11 differs from the first heading's 24, so the copy's font tells which of the
    // two styles it follows.
    VSNamedStylePtr otherHeading = VSNamedStyle::create(QStringLiteral("h2"), QStringLiteral("Heading"));
    otherHeading->setValue(11.0, A::fontSize(), false);
    ASSERT_TRUE(other.insertNamedStyle(otherHeading, 0));
    auto copy = std::static_pointer_cast<ShapedGraphic>(empty->copy());
    // Until this call the copy has not met the other document's styles. The call replaces the
    // cascade on the first heading with one on the second and does not touch the original shape.
    copy->configureTextStyleWithStyleContext(&other);
    EXPECT_TRUE(copy->textStyle()->cascadesOn(otherHeading.get()));
    EXPECT_FALSE(copy->textStyle()->cascadesOn(heading.get()));
    EXPECT_EQ(copy->defaultFont().size(), 11.0);
    EXPECT_TRUE(empty->textStyle()->cascadesOn(heading.get()));
}

TEST_F(TextStyleTest, NamedStylesComeAndGoWithUndo)
{
    VSStyleContext &styles = model.portfolio.styleContext();
    VSNamedStylePtr first, second;
    model.step([&] { first = styles.addNamedStyle(QStringLiteral("Note")); });
    model.step([&] { second = styles.addNamedStyle(QStringLiteral("Note")); });
    // A name already taken gets a number, so the second "Note" becomes "Note 2". Its identifier
    // differs as well, which keeps the two apart even after a renaming.
    EXPECT_EQ(second->name(), QStringLiteral("Note 2"));
    EXPECT_NE(second->identifier(), first->identifier());

    // Three steps are now on the undo stack: add first, add second, remove first. Two undos and a
    // redo walk back and forth over them.
    model.step([&] { styles.removeNamedStyle(first); });
    EXPECT_EQ(styles.namedStyles(), (VSNamedStyleList {second}));
    ASSERT_TRUE(model.undo.undo());
    // The style returns to its old place at the front rather than to the end of the list.
    EXPECT_EQ(styles.namedStyles(), (VSNamedStyleList {first, second}));
    ASSERT_TRUE(model.undo.undo());
    EXPECT_EQ(styles.namedStyles(), (VSNamedStyleList {first}));
    ASSERT_TRUE(model.undo.redo());
    EXPECT_EQ(styles.namedStyles(), (VSNamedStyleList {first, second}));

    // Renaming and changing a named style undo like any other edit.
    model.step([&] { second->setName(QStringLiteral("Aside"), true); });
    model.step([&] { second->setValue(true, A::fontItalic(), true); });
    // Steps are undone newest first: this undo removes the italic value and the next one brings
    // back the name.
    ASSERT_TRUE(model.undo.undo());
    ASSERT_TRUE(model.undo.undo());
    EXPECT_EQ(second->name(), QStringLiteral("Note 2"));
    EXPECT_FALSE(second->definesAttributeLocally(A::fontItalic()));
}

// Copies the font style of one shape onto another through a property list, then checks which
// values the target takes over as its own and which it leaves to the named style.
TEST_F(TextStyleTest, CopiedStylesCarryTheFontAndItsNamedStyle)
{
    VSNamedStylePtr heading;
    VFWithoutUndo(&model.undo, [&] { heading = model.portfolio.styleContext().addNamedStyle(QStringLiteral("Heading")); });
    heading->setValue(30.0, A::fontSize(), false);
    auto source = shapeWithText({{QStringLiteral("Source"), 30.0}});
    auto target = shapeWithText({{QStringLiteral("Tar"), 12.0}, {QStringLiteral("get"), 18.0}});
    VFWithoutUndo(&model.undo, [&] {
        source->textStyle()->setCascadeStyles({heading});
        // The heading says nothing about weight, so bold becomes something the source adds to it.
        // That gives the copy both an inherited and an own value to carry.
        TextCommands::bold(*source);
    });

    PlistDictionary style;
    // Writes the font style into the dictionary, which is all that passes from source to target.
    source->addStyle(StyleType::Font, style);
    ASSERT_TRUE(target->canApplyStyle(style));
    model.step([&] { target->applyStyle(style); });
    // The two runs of 12 and 18 points become one of 30, so applying a style replaces the sizes of
    // the whole text, overrides included.
    EXPECT_EQ(sizes(*target), (std::vector<double> {30.0}));
    // Index 4 is the "e" of "get", in what was the second run: "Tar" takes 0 to 2 and "get" 3 to
    // 5.
    EXPECT_TRUE(target->textContents().characterAttributesAt(4).isBold());
    EXPECT_TRUE(target->textStyle()->cascadesOn(heading.get()));
    // Only what the named style does not give is the target's own.
    EXPECT_FALSE(target->textStyle()->definesAttributeLocally(A::fontSize()));
    // The heading gives the 30 points, so the size is not stored in the target. It gives no
    // weight, so bold is.
    EXPECT_TRUE(target->textStyle()->definesAttributeLocally(A::fontWeight()));
    // And it follows the named style from now on.
    model.step([&] { heading->setValue(36.0, A::fontSize(), true); });
    EXPECT_EQ(sizes(*target), (std::vector<double> {36.0}));

    // The first undo takes the heading back from 36 to 30, the second takes back the applied style
    // with its sizes, its weight and its cascade.
    ASSERT_TRUE(model.undo.undo());
    ASSERT_TRUE(model.undo.undo());
    EXPECT_EQ(sizes(*target), (std::vector<double> {12.0, 18.0}));
    EXPECT_FALSE(target->textStyle()->cascadesOn(heading.get()));
    EXPECT_FALSE(target->textContents().characterAttributesAt(4).isBold());
}

TEST_F(TextStyleTest, ParagraphAttributesFollowTheStyleToo)
{
    VSNamedStylePtr body;
    VFWithoutUndo(&model.undo, [&] { body = model.portfolio.styleContext().addNamedStyle(QStringLiteral("Body")); });
    auto shape = shapeWithText({{QStringLiteral("One\nTwo"), 12.0}});
    VFWithoutUndo(&model.undo, [&] { shape->textStyle()->setCascadeStyles({body}); });
    // Enumerated values are stored as plain integers, hence the cast. The alignment is set on the
    // named style alone, and the text gets it through the cascade.
    model.step([&] { body->setValue(int(TextAlignment::Right), A::paragraphAlignment(), true); });
    for (const ParagraphRun &run : shape->textContents().paragraphRuns())
        EXPECT_EQ(run.value.alignment, TextAlignment::Right);
}

// Gives a document in the form it is saved in. Two documents can then be compared by their
// property lists, which takes in whatever the writer puts there.
PlistDictionary documentPlist(const VTPortfolio &portfolio)
{
    // The export context takes a pointer that is not const, although the portfolio is passed here
    // for reading.
    PropertyListExportContext context(const_cast<VTPortfolio *>(&portfolio));
    PlistDictionary plist;
    PortfolioCoding::addPropertyListRepresentation(portfolio, plist, context);
    return plist;
}

// Sends a document through saving and loading with a cascade of two named styles, a text bound to
// the upper one, an overriding run and a value of the shape's own, then checks that the links
// still work and not just the values.
TEST_F(TextStyleTest, DocumentsKeepNamedStylesCascadesAndOverrides)
{
    VSStyleContext &styles = model.portfolio.styleContext();
    VSNamedStylePtr body, heading;
    VFWithoutUndo(&model.undo, [&] {
        body = styles.addNamedStyle(QStringLiteral("Body"));
        heading = styles.addNamedStyle(QStringLiteral("Heading"));
    });
    body->setValue(16.0, A::fontSize(), false);
    body->setValue(QColor(0x12, 0x34, 0x56), A::fontFillColor(), false);
    heading->setValue(int(TextAlignment::Centered), A::paragraphAlignment(), false);
    // The size and the colour live in Body and the alignment in Heading. A text bound to Heading
    // therefore needs the link between the two to get its size.
    heading->setCascadeStyles({body});
    // The 40-point run departs from Body's 16 and holds a token, so the file has to keep both an
    // override and a tag inside it.
    auto shape = shapeWithText({{QStringLiteral("Title "), 16.0}, {QStringLiteral("<%Canvas%>"), 40.0}});
    VFWithoutUndo(&model.undo, [&] {
        shape->textStyle()->setCascadeStyles({heading});
        shape->textStyle()->setValue(true, A::fontOutline(), false);
    });

    const PlistDictionary plist = documentPlist(model.portfolio);
    VTPortfolio reread;
    PropertyListImportContext context(plist);
    Error error;
    ASSERT_TRUE(PortfolioCoding::loadPropertyListRepresentation(reread, plist, context, &error)) << error.toString().toStdString();
    // A warning would mean that the reader left out or changed something the writer had just
    // written.
    EXPECT_TRUE(context.warnings().isEmpty()) << context.warnings().join('\n').toStdString();
    // Writing the loaded document again has to give the same property list, which checks what is
    // saved without naming each part.
    EXPECT_EQ(documentPlist(reread), plist);

    const VSStyleContext &read = reread.styleContext();
    ASSERT_EQ(read.namedStyles().size(), 2u);
    VSNamedStylePtr readBody = read.namedStyleWithName(QStringLiteral("Body"));
    VSNamedStylePtr readHeading = read.namedStyleWithName(QStringLiteral("Heading"));
    ASSERT_TRUE(readBody && readHeading);
    // Heading has no colour of its own, so the right answer shows that its cascade onto Body was
    // read back.
    EXPECT_EQ(readHeading->valueForAttribute(A::fontFillColor()), QColor(0x12, 0x34, 0x56));

    auto readShape = std::dynamic_pointer_cast<ShapedGraphic>(reread.models().front()->graphics().front());
    ASSERT_TRUE(readShape);
    // The text came back through its RTF with its tokens and runs, and still follows its style.
    EXPECT_EQ(readShape->textContents(), shape->textContents());
    EXPECT_TRUE(readShape->textStyle()->cascadesOn(readHeading.get()));
    EXPECT_EQ(readShape->textStyle()->valueForAttribute(A::fontOutline()), true);
    // The change goes from Body through Heading to the text: the run of 16 becomes 20. The
    // 40-point run stays, so it is still known as an override after loading.
    readBody->setValue(20.0, A::fontSize(), false);
    EXPECT_EQ(sizes(*readShape), (std::vector<double> {20.0, 40.0}));
}

TEST_F(TextStyleTest, DocumentsFromBeforeTextStylesOpenAndSaveUnchanged)
{
    // A canvas as files without text styles hold it: RTF texts with their own fonts and
    // alignment, one of them holding a text tag.
    const char *rtf = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\pard\\qr\\f0\\fs28 Plain \\b\\cf1 bold\\b0\\cf0  <%Canvas%>\\par\\ql\\i second}";
    PlistDictionary text {{QStringLiteral("Text"), QString::fromLatin1(rtf)}, {QStringLiteral("Alignment"), 2}};
    PlistDictionary graphic {{QStringLiteral("Class"), QStringLiteral("ShapedGraphic")},
                             {QStringLiteral("ID"), 3},
                             {QStringLiteral("Bounds"), QStringLiteral("{{10, 20}, {200, 80}}")},
                             {QStringLiteral("LayerIndex"), 0},
                             {QStringLiteral("Text"), text}};
    PlistDictionary canvas {{QStringLiteral("SheetTitle"), QStringLiteral("Old")},
                            {QStringLiteral("GraphicsList"), PlistArray {graphic}}};
    // Starts from a property list the current writer made and puts the hand-written canvas in
    // place of its sheets, so the rest of the document is in a form the reader accepts.
    PlistDictionary old = documentPlist(model.portfolio);
    old.insert(QStringLiteral("Sheets"), PlistArray {canvas});

    VTPortfolio first;
    PropertyListImportContext context(old);
    Error error;
    ASSERT_TRUE(PortfolioCoding::loadPropertyListRepresentation(first, old, context, &error)) << error.toString().toStdString();
    // SolidGraphic is enough here, as the text methods used below are reached through it.
    auto shape = std::dynamic_pointer_cast<SolidGraphic>(first.models().front()->graphics().front());
    ASSERT_TRUE(shape);
    const AttributedString &read = shape->textContents();
    EXPECT_EQ(read.text(), QStringLiteral("Plain bold <%Canvas%>\nsecond"));
    // "Plain " takes indexes 0 to 5, so 6 is the "b" of "bold", the first character after \b and
    // \cf1.
    EXPECT_TRUE(read.characterAttributesAt(6).isBold());
    EXPECT_EQ(read.characterAttributesAt(6).foregroundColor, QColor(Qt::red));
    // RTF counts font sizes in half points, so \fs28 is 14 points.
    EXPECT_EQ(read.characterAttributesAt(0).fontSize, 14.0);
    // The last character lies in the second paragraph, where \i sets in.
    EXPECT_TRUE(read.characterAttributesAt(read.length() - 1).italic);
    // The contents keep the tag <%Canvas%> as it was written. The displayed text puts the canvas
    // title "Old" in its place.
    EXPECT_EQ(shape->displayText().text(), QStringLiteral("Plain bold Old\nsecond"));

    // Written again and read again, the content does not move: no text-style keys appear.
    const PlistDictionary written = documentPlist(first);
    EXPECT_FALSE(written.contains(QStringLiteral("TextStyles")));
    const PlistDictionary &writtenGraphic = written.arrayValue(QStringLiteral("Sheets")).front().toDictionary()
                                                .arrayValue(QStringLiteral("GraphicsList")).front().toDictionary();
    EXPECT_FALSE(writtenGraphic.dictionaryValue(QStringLiteral("Text")).contains(QStringLiteral("TextStyle")));
    VTPortfolio second;
    PropertyListImportContext again(written);
    ASSERT_TRUE(PortfolioCoding::loadPropertyListRepresentation(second, written, again, &error));
    // The second save is held against the first and not against the hand-written list, so the
    // check is that a document once written stays the same.
    EXPECT_EQ(documentPlist(second), written);
    EXPECT_EQ(std::dynamic_pointer_cast<SolidGraphic>(second.models().front()->graphics().front())->textContents(), read);
}

// Builds the saved form of a style list from pairs of an identifier and the identifiers it
// cascades onto. The identifier serves as the name too. Nothing is checked, so a parent may come
// later in the list, be missing or be the style itself.
PlistDictionary namedStyles(const std::vector<std::pair<QString, QStringList>> &styles)
{
    PlistArray entries;
    for (const auto &[identifier, cascade] : styles) {
        PlistArray parents;
        for (const QString &parent : cascade)
            parents.push_back(parent);
        entries.push_back(PlistDictionary {{QStringLiteral("identifier"), identifier},
                                           {QStringLiteral("name"), identifier},
                                           {QStringLiteral("cascade"), parents}});
    }
    return PlistDictionary {{QStringLiteral("namedStyles"), entries}};
}

// Loads four lists that must be refused into a context that already holds a style, then one that
// is odd but acceptable into the same context.
TEST_F(TextStyleTest, HostileStyleListsGiveAnErrorAndLeaveTheContextAlone)
{
    std::vector<std::pair<QString, QStringList>> deep;
    // Makes a chain s0 to s1 and so on up to s39, whose parent s40 is not in the list. It has no
    // loop, so it can be refused for its depth alone.
    for (int i = 0; i < 40; ++i)
        deep.push_back({QStringLiteral("s%1").arg(i), {QStringLiteral("s%1").arg(i + 1)}});
    std::vector<std::pair<QString, QStringList>> tooMany;
    // The <= makes one style more than the maximum, the smallest list that is too long.
    for (int i = 0; i <= VSStyleContext::maximumNamedStyles; ++i)
        tooMany.push_back({QStringLiteral("s%1").arg(i), {}});

    struct Case
    {
        const char *what;
        PlistDictionary plist;
        int code;
    };
    const Case cases[] = {
        {"loop", namedStyles({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), TextErrors::StylesLoop},
        {"itself", namedStyles({{"a", {"a"}}}), TextErrors::StylesLoop},
        {"too deep", namedStyles(deep), TextErrors::StylesTooDeep},
        {"too many", namedStyles(tooMany), TextErrors::StylesTooMany},
    };
    VSStyleContext context;
    // This style stands for what the context held before. It has to be there after each refused
    // list, so a load may not replace the old styles until the new list has been accepted.
    context.addNamedStyle(QStringLiteral("Kept"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Error error;
        EXPECT_FALSE(context.loadPropertyListRepresentation(c.plist, &error));
        // The code tells the reasons apart, so a list refused for the wrong reason fails the test.
        EXPECT_EQ(error.code(), c.code);
        ASSERT_EQ(context.namedStyles().size(), 1u);
        EXPECT_EQ(context.namedStyles().front()->name(), QStringLiteral("Kept"));
    }

    // A shared parent is no loop; unknown parents and attributes are left out with warnings.
    PlistDictionary diamond = namedStyles({{"top", {"left", "right"}}, {"left", {"base"}}, {"right", {"base"}},
                                           {"base", {"missing"}}});
    // This is a copy of the list. The last entry, "base", is changed in the copy, which then has
    // to be put back into the dictionary.
    PlistArray entries = diamond.arrayValue(QStringLiteral("namedStyles"));
    PlistDictionary withAttributes = entries.back().toDictionary();
    withAttributes.insert(QStringLiteral("attributes"), PlistDictionary {{QStringLiteral("fontSize"), QStringLiteral("x")},
                                                                        {QStringLiteral("noSuch"), 1},
                                                                        {QStringLiteral("fontWeight"), 700}});
    entries.back() = withAttributes;
    diamond.insert(QStringLiteral("namedStyles"), entries);
    QStringList warnings;
    Error error;
    ASSERT_TRUE(context.loadPropertyListRepresentation(diamond, &error, &warnings));
    // The three are the unknown parent "missing", the font size "x", which is not a number, and
    // the unknown attribute "noSuch".
    EXPECT_EQ(warnings.size(), 3);
    // The weight is the one good attribute of "base" and is kept although its neighbours were
    // dropped. "top" reaches it through "left" or "right".
    EXPECT_EQ(context.namedStyleWithIdentifier(QStringLiteral("top"))->valueForAttribute(A::fontWeight()), 700.0);
}

// Puts the looping list into an otherwise ordinary document. The error in the styles has to stop
// the whole document from loading and not just leave its styles out.
TEST_F(TextStyleTest, ADocumentWithLoopingStylesDoesNotOpen)
{
    PlistDictionary plist = documentPlist(model.portfolio);
    plist.insert(QStringLiteral("TextStyles"), namedStyles({{"a", {"b"}}, {"b", {"a"}}}));
    VTPortfolio reread;
    PropertyListImportContext context(plist);
    Error error;
    EXPECT_FALSE(PortfolioCoding::loadPropertyListRepresentation(reread, plist, context, &error));
    // The loader may wrap the cause in an error of its own, so the test looks for the loop among
    // the underlying errors instead of comparing the outer code.
    EXPECT_TRUE(error.hasUnderlyingError(TextErrors::Domain, TextErrors::StylesLoop)) << error.toString().toStdString();
}

// A plain TEST, since it works on a single free-standing style and needs no document.
TEST(TextCaseStyleTest, TheInspectorsCasesReadAndWriteTheForcedCase)
{
    // Small caps and capitalised text have no case of their own in the inspector and read as
    // Original, so several model values share one answer and the mapping cannot be turned round.
    const std::pair<ForcedCase, VSTextCaseStyle> rows[] = {
        {ForcedCase::None, VSTextCaseStyle::Original},
        {ForcedCase::Lowercase, VSTextCaseStyle::Lowercase},
        {ForcedCase::Uppercase, VSTextCaseStyle::Uppercase},
        {ForcedCase::SmallCaps, VSTextCaseStyle::Original},
        {ForcedCase::Capitalized, VSTextCaseStyle::Original},
    };
    const VSStylePtr style = VSStyle::create();
    for (const auto &[forced, caseStyle] : rows) {
        SCOPED_TRACE(int(forced));
        EXPECT_EQ(textCaseStyleForForcedCase(forced), caseStyle);
        // The same style is used for each row, and the new value replaces the one before. The case
        // is then read back through the style as well as from the bare value.
        style->setValue(int(forced), VSStyleAttribute::forcedCase(), false);
        EXPECT_EQ(textCaseStyleOfStyle(*style), caseStyle);
    }
    // The raw values are the inspector's order, not the model's.
    EXPECT_EQ(int(VSTextCaseStyle::Lowercase), 1);
    EXPECT_EQ(int(VSTextCaseStyle::Uppercase), 2);
    // The loop left the style at Capitalized, so this also shows that writing a case replaces one
    // the inspector cannot show.
    setTextCaseStyleOfStyle(*style, VSTextCaseStyle::Uppercase, false);
    EXPECT_EQ(style->textAttributes().character.forcedCase, ForcedCase::Uppercase);
    setTextCaseStyleOfStyle(*style, VSTextCaseStyle::Original, false);
    // Writing Original gives None, not the small caps or capitals that also read as Original.
    EXPECT_EQ(style->textAttributes().character.forcedCase, ForcedCase::None);
}

} // namespace
