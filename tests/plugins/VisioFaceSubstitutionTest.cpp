// A drawing's faces keep their names where this system can draw them; others are set in a
// family of their kind, chosen by their PANOSE numbers and character set, and every face at
// the weight its PANOSE numbers give. Also a page's repeated shape IDs.

#include "support/ImportTestSupport.h"

#include <XML/TPVisioXMLImporter.h>
#include <XML/VisioFaceSubstitution.h>
#include <XML/VisioGraphicQueries.h>

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/TextAttributes.h>

#include <QtGui/QFontDatabase>

#include <iterator>
#include <vector>

#include <gtest/gtest.h>

// These cases call familyFor directly, with no drawing or importer involved, so a failure here
// points at the choice of family and not at the reading of the XML.
TEST(VisioFaceSubstitutionTest, MissingFacesTakeAFamilyOfTheirKind)
{
    // Qt's font database needs a GUI application to exist, so this comes before the families are
    // queried.
    ImportTestSupport::application();
    // Whichever family the machine lists first serves as the installed face, so the test names no
    // font that must be present. With no fonts at all that case would have no name to check, hence
    // the assertion.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    struct Case
    {
        QString name;
        const char *panose;
        int characterSets;
        // The family expected back; null means the face's own name, which for the installed face
        // is known only at run time.
        const char *family;
    };
    // Some rows differ in one input to show what decides. Grotesk and Gothic carry the same PANOSE
    // numbers, and only character set 128 turns Helvetica into Hiragino Kaku Gothic Pro. Arial
    // carries the numbers that send Vanished Roman to Times, yet keeps its name.
    const Case cases[] = {
        {QStringLiteral("Vanished Roman"), "2 2 6 3 5 4 5 2 3 4", 0, "Times"},
        {QStringLiteral("Vanished Grotesk"), "2 11 6 4 2 2 2 2 2 4", 0, "Helvetica"},
        {QStringLiteral("Vanished Typewriter"), "2 7 3 9 2 2 5 2 4 4", 0, "Courier"},
        {QStringLiteral("Vanished Hand"), "3 1 1 1 1 1 1 1 1 1", 0, "Brush Script MT"},
        {QStringLiteral("Vanished Ornament"), "4 2 4 4 3 13 7 2 2 2", 0, "Zapfino"},
        {QStringLiteral("Vanished Pictures"), "5 0 0 0 0 0 0 0 0 0", 0, "Symbol"},
        {QStringLiteral("Vanished Gothic"), "2 11 6 4 2 2 2 2 2 4", 128, "Hiragino Kaku Gothic Pro"},
        {QStringLiteral("Vanished Anything"), "0 0 0 0 0 0 0 0 0 0", 0, "Helvetica"},
        {QStringLiteral("Vanished Unknown"), "", 0, "Vanished Unknown"},
        // Faces this system draws keep their names: installed ones, known ones, symbol faces.
        {installed, "3 1 1 1 1 1 1 1 1 1", 128, nullptr},
        {QStringLiteral("Arial"), "2 2 6 3 5 4 5 2 3 4", 0, "Arial"},
        {QStringLiteral("Wingdings"), "5 0 0 0 0 0 0 0 0 0", 2, "Wingdings"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString expected = c.family ? QString::fromLatin1(c.family) : c.name;
        EXPECT_EQ(VisioFaceSubstitution::familyFor(c.name, QLatin1String(c.panose), c.characterSets), expected);
    }
}

// The text of a drawing whose face is missing here is set in the substitute.
TEST(VisioFaceSubstitutionTest, ImportedTextUsesTheSubstitute)
{
    ImportTestSupport::application();
    // The shape's Char row refers to font 1, which is the FaceName with ID 1. Its PANOSE numbers
    // are those of the Vanished Roman row in the test above, so the text must end up in Times. The
    // outline returns to its starting point, making a closed 2 by 1 rectangle.
    const QByteArray data =
        "<VisioDocument><FaceNames><FaceName ID='1' Name='Vanished Roman' Panos='2 2 6 3 5 4 5 2 3 4' CharSets='0'/>"
        "</FaceNames><Pages><Page ID='0'><Shapes><Shape ID='1'><XForm><PinX>2</PinX><PinY>2</PinY><Width>2</Width>"
        "<Height>1</Height><LocPinX>1</LocPinX><LocPinY>0.5</LocPinY></XForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>"
        "<LineTo><X>2</X><Y>0</Y></LineTo><LineTo><X>2</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>1</Y></LineTo><LineTo>"
        "<X>0</X><Y>0</Y></LineTo></Geom><Char IX='0'><Font>1</Font></Char><Text>serif text</Text></Shape></Shapes>"
        "</Page></Pages></VisioDocument>";
    VTPortfolio portfolio;
    TPVisioXMLImporter importer(&portfolio, portfolio.addModel());
    Error error;
    ASSERT_TRUE(importer.readData(data, &error)) << error.toString().toStdString();
    const GraphicList &graphics = portfolio.models().front()->graphics();
    // This stops the test before front() is called on an empty list, which would be undefined.
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(VisioGraphicQueries::fontFamilies(*graphics.front()), QStringList {QStringLiteral("Times")});
}

namespace {

/// A drawing of one rectangle for each (font ID, character style) pair, with text set in that
/// face of `faces` and that style (1: bold).
QByteArray drawingWithFaces(const QByteArray &faces, const std::vector<std::pair<int, int>> &fontsAndStyles)
{
    QByteArray shapes;
    int id = 1;
    for (const auto &[font, style] : fontsAndStyles) {
        // IDs count up from 1 in the order of the pairs. The duplicate ID test searches for this
        // exact opening tag, so a change to its spelling or quotes must be made there too.
        shapes += "<Shape ID='" + QByteArray::number(id++)
            + "'><XForm><PinX>2</PinX><PinY>2</PinY><Width>2</Width><Height>1</Height><LocPinX>1</LocPinX>"
              "<LocPinY>0.5</LocPinY></XForm><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>2</X><Y>0</Y></LineTo>"
              "<LineTo><X>2</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>1</Y></LineTo><LineTo><X>0</X><Y>0</Y></LineTo>"
              "</Geom><Char IX='0'><Font>"
            + QByteArray::number(font) + "</Font><Style>" + QByteArray::number(style)
            + "</Style></Char><Text>some text</Text></Shape>";
    }
    return "<VisioDocument><FaceNames>" + faces + "</FaceNames><Pages><Page ID='0'><Shapes>" + shapes
        + "</Shapes></Page></Pages></VisioDocument>";
}

// Gives the weight of the first character run only, or -1 when the graphic is not a SolidGraphic
// or has no runs.
int firstRunWeight(const Graphic &graphic)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
    return solid && !solid->textContents().characterRuns().empty()
        ? solid->textContents().characterRuns().front().value.fontWeight
        : -1;
}

} // namespace

// A face comes in at the weight its PANOSE numbers give, substituted or not; bold text is bold.
TEST(VisioFaceSubstitutionTest, TextTakesItsFacesWeight)
{
    ImportTestSupport::application();
    // All three faces share one name, so the name cannot account for a difference in weight. Faces
    // 1 and 2 differ only in the third PANOSE number, 8 against 6, and face 3 has no numbers.
    const QByteArray faces = "<FaceName ID='1' Name='Vanished Roman' Panos='2 2 8 3 5 4 5 2 3 4'/>"
                             "<FaceName ID='2' Name='Vanished Roman' Panos='2 2 6 3 5 4 5 2 3 4'/>"
                             "<FaceName ID='3' Name='Vanished Roman'/>";
    struct Case
    {
        const char *what;
        int font;
        int style;
        bool bold;
    };
    // The second and fourth cases use the same face, so only the character style can make the last
    // one bold.
    const Case cases[] = {
        {"a bold face", 1, 0, true},
        {"a regular face", 2, 0, false},
        {"a face without PANOSE numbers", 3, 0, false},
        {"bold text in a regular face", 2, 1, true},
    };
    // One shape per case, in the same order, so that graphics[i] can be checked against cases[i]
    // below.
    std::vector<std::pair<int, int>> shapes;
    for (const Case &c : cases)
        shapes.emplace_back(c.font, c.style);
    VTPortfolio portfolio;
    TPVisioXMLImporter importer(&portfolio, portfolio.addModel());
    Error error;
    ASSERT_TRUE(importer.readData(drawingWithFaces(faces, shapes), &error)) << error.toString().toStdString();
    const GraphicList &graphics = portfolio.models().front()->graphics();
    ASSERT_EQ(graphics.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int weight = firstRunWeight(*graphics[i]);
        // Only the side of the threshold is compared, not an exact weight; the weight found is
        // printed on failure.
        EXPECT_EQ(weight >= FontWeight::BoldThreshold, cases[i].bold) << weight;
    }
}

namespace {

// A Qt message handler is a plain function and cannot capture a local list, so the list is reached
// through this pointer. It is null except while a test is collecting.
QStringList *capturedWarnings = nullptr;

void captureWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (capturedWarnings && type == QtWarningMsg)
        capturedWarnings->append(message);
}

} // namespace

// Two shapes of one page with the same ID: the second is logged, and neither is lost.
TEST(VisioFaceSubstitutionTest, ADuplicatedShapeIDIsLogged)
{
    ImportTestSupport::application();
    QByteArray drawing = drawingWithFaces({}, {{0, 0}, {0, 0}});
    // The helper numbers the shapes 1 and 2, and this renames the second. The count afterwards
    // proves the replacement matched; otherwise the test would run on two distinct IDs.
    drawing.replace("<Shape ID='2'>", "<Shape ID='1'>");
    ASSERT_EQ(drawing.count("<Shape ID='1'>"), 2);
    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(captureWarning);
    VTPortfolio portfolio;
    TPVisioXMLImporter importer(&portfolio, portfolio.addModel());
    Error error;
    // The result is kept instead of asserted at once. A failed ASSERT returns from the test, which
    // would leave the handler installed and the pointer aimed at a destroyed local list.
    const bool read = importer.readData(drawing, &error);
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    ASSERT_TRUE(read) << error.toString().toStdString();
    // The filter keeps messages containing this text, so unrelated warnings do not matter, but the
    // duplicate must be reported exactly once.
    EXPECT_EQ(warnings.filter(QStringLiteral("Duplicated graphic key 1")).size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(portfolio.models().front()->graphics().size(), 2u);
}
