// Text fields show their values as their format pictures say: digits, fractions, units and
// unit overrides, thousands, quoted text, dates and times; texts, "@" and plain numbers
// without a picture show as they are.

#include <Formats/VisioFieldFormat.h>

#include <gtest/gtest.h>

#include <string>

TEST(VisioFieldFormatTest, PicturesFormatValuesInTheirUnits)
{
    struct Case
    {
        const char *value, *unit, *picture;
        int type;
        const char *shown;
    };
    const Case cases[] = {
        {"0.3937007874", "CM", "0.0 u", 2, "1.0 cm"},
        {"0.3937007874", "CM", "0.#### U", 2, "1 CM"},
        {"0.01", "PER", "0 u", 2, "1%"},
        {"-1", "", "0.####", 2, "-1"},
        {"-0.00001", "", "0.00", 2, "0.00"},
        {"1.5", "IN", "0 #/# u", 2, "1 1/2 in"},
        {"0.75", "IN", "# #/## u", 2, "3/4 in"},
        {"0.3", "IN", "#/16", 2, "5/16"},
        {"246", "IN", "<,FEET/INCH>0.000 u", 2, "20 ft. 6.000 in."},
        {"-0.0872664626", "", "<,deg>0.# u", 2, "-5 deg"},
        {"1234567.891", "", "#,##0.00", 2, "1,234,567.89"},
        {"0.25", "IN", "0.## \"inches\"", 2, "0.25 inches"},
        {"2", "ED", "", 6, "2 ed."},
        {"0.00001", "", "", 2, "0.00001"},
        {"123456.789", "", "", 7, "123456.789"},
        {"39448.5", "DATE", "{{M/d/yyyy h:mm tt}}", 5, "1/1/2008 12:00 PM"},
        {"39448.75", "DATE", "dddd, MMMM dd, yyyy HH:mm", 5, "Tuesday, January 01, 2008 18:00"},
        {"1", "DATE", "0.####", 5, "1"},
        {"1", "", "@", 2, "1"},
        {"hello", "STR", "0.00", 0, "hello"},
        {"not a number", "CM", "0.0 u", 2, "not a number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(VisioFieldFormat::display(QString::fromUtf8(c.value), QLatin1String(c.unit), QString::fromUtf8(c.picture), c.type)
                      .toStdString(),
                  c.shown);
    }
}

// Lengths in drawing units ("DL") and paper units ("DP", "PG") show in the units the page
// names for its drawing and its paper; without any, or with one that is no length, in inches.
// Dates written out as a date and time read as the day they name.
TEST(VisioFieldFormatTest, PageUnitsAndWrittenDates)
{
    const VisioFieldFormat::PageUnits centimetres {QStringLiteral("CM"), QStringLiteral("MM")};
    struct Case
    {
        const char *value, *unit, *picture;
        int type;
        VisioFieldFormat::PageUnits units;
        const char *shown;
    };
    const Case cases[] = {
        {"162.2047244", "DL", "0.0 u", 2, centimetres, "412.0 cm"},
        {"0.984251968503937", "DP", "0.0 U", 2, centimetres, "25.0 MM"},
        {"0.984251968503937", "PG", "0.# u", 2, centimetres, "25 mm"},
        {"246", "DL", "0.0 u", 2, {QStringLiteral("F_I"), {}}, "20 ft. 6.0 in."},
        {"246", "DL", "<,FEET/INCH>0.000 u", 2, centimetres, "20 ft. 6.000 in."},
        {"12", "DL", "0.0 u", 2, {}, "12.0 in"},
        {"12", "DL", "0.0 u", 2, {QStringLiteral("DATE"), {}}, "12.0 in"},
        {"12", "IN", "0.0 u", 2, centimetres, "12.0 in"},
        {"2003-07-01T18:30:00", "DATE", "{{d MMMM yyyy HH:mm}}", 5, {}, "1 July 2003 18:30"},
        {"2003-07-01", "", "M/d/yyyy", 5, {}, "7/1/2003"},
        {"2003-07-01", "STR", "M/d/yyyy", 0, {}, "2003-07-01"},
        {"not a date", "DATE", "M/d/yyyy", 5, {}, "not a date"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.unit);
        EXPECT_EQ(VisioFieldFormat::display(QString::fromUtf8(c.value), QLatin1String(c.unit), QString::fromUtf8(c.picture),
                                            c.type, c.units)
                      .toStdString(),
                  c.shown);
    }
}

// The forms drawings name pictures in: "{{...}}" holds a date or time picture, which shows any
// number as a date; "{<N>}" and "esc(N)" name a format number (a date format shows any number
// as a date too; a number no picture is known for leaves the value as its type shows it); "C"
// or "c" is the general date, without the time on a whole day and without the date on day 0.
// A text too long to be a picture shows the value as it is.
TEST(VisioFieldFormatTest, PictureForms)
{
    const std::string tooLong = "0.00" + std::string(2000, 'x');
    struct Case
    {
        const char *value, *unit, *picture;
        int type;
        const char *shown;
    };
    const Case cases[] = {
        {"38670.333333", "", "{{dd/MM/yyyy}}", 2, "14/11/2005"},
        {"37914.333333333", "", "{{dd. MMM. yyyy}}", 2, "20. Oct. 2003"},
        {"0.75", "", "{{HH:mm}}", 2, "18:00"},
        {"38670.333333", "", "{<200>}", 2, "11/14/2005"},
        {"43650.4750925926", "DATE", "{< 201 >}", 5, "Thursday, July 04, 2019"},
        {"0.3937007874", "CM", "esc(5)", 2, "1.0 cm"},
        {"0.3937007874", "CM", "ESC(9)", 2, "1.000 cm"},
        {"0.3937007874", "CM", "{<999>}", 2, "1 cm"},
        {"43650", "DATE", "c", 5, "7/4/2019"},
        {"43650.75", "DATE", "C", 5, "7/4/2019 6:00:00 PM"},
        {"0.25", "DATE", "c", 5, "6:00:00 AM"},
        {"1", "", tooLong.c_str(), 2, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.picture).substr(0, 20));
        EXPECT_EQ(VisioFieldFormat::display(QString::fromUtf8(c.value), QLatin1String(c.unit), QString::fromUtf8(c.picture), c.type)
                      .toStdString(),
                  c.shown);
    }
}

// The binary layout names its pictures by number and its units by code.
TEST(VisioFieldFormatTest, FormatNumbersAndUnitCodesNameTheirPictures)
{
    EXPECT_EQ(VisioFieldFormat::pictureForFormatNumber(5), QStringLiteral("0.0 u"));
    EXPECT_EQ(VisioFieldFormat::pictureForFormatNumber(204), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(VisioFieldFormat::pictureForFormatNumber(57), QStringLiteral("M/d/yyyy"));
    EXPECT_TRUE(VisioFieldFormat::pictureForFormatNumber(0xffff).isEmpty());
    EXPECT_EQ(VisioFieldFormat::unitForCellType(69), QStringLiteral("CM"));
    EXPECT_EQ(VisioFieldFormat::typeForUnit(QStringLiteral("DATE")), VisioFieldFormat::DateTime);
    EXPECT_EQ(VisioFieldFormat::typeForUnit(QStringLiteral("EH")), VisioFieldFormat::Duration);
    EXPECT_EQ(VisioFieldFormat::typeForUnit(QStringLiteral("STR")), VisioFieldFormat::Text);
}
