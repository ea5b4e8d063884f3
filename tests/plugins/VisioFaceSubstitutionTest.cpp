// A drawing's faces keep their names where this system can draw them; others are set in a
// family of their kind, chosen by their PANOSE numbers and character set.

#include "support/ImportTestSupport.h"

#include <XML/TPVisioXMLImporter.h>
#include <XML/VisioFaceSubstitution.h>
#include <XML/VisioGraphicQueries.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtGui/QFontDatabase>

#include <gtest/gtest.h>

TEST(VisioFaceSubstitutionTest, MissingFacesTakeAFamilyOfTheirKind)
{
    ImportTestSupport::application();
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    struct Case
    {
        QString name;
        const char *panose;
        int characterSets;
        const char *family;
    };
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
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(VisioGraphicQueries::fontFamilies(*graphics.front()), QStringList {QStringLiteral("Times")});
}
