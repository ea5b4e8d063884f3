#include <Vanta/VFLocalization.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>

#include <gtest/gtest.h>

namespace {

VF_STRING_TABLE(UndoStrings);

// Answers "<table>|<key>" for the one table it knows, as a loaded catalogue would.
class TableTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        // A null string sends Qt on to the next translator and at last to the source text, which
        // is how table Other still yields Undo.
        if (QByteArray(context) != "UndoStrings")
            return {};
        QString text = QStringLiteral("de|") + QString::fromUtf8(source);
        if (disambiguation)
            text += QLatin1Char('|') + QString::fromUtf8(disambiguation);
        if (n >= 0)
            text += QLatin1Char('|') + QString::number(n);
        return text;
    }
    // With no file loaded the base class reports empty, and installTranslator() returns false for
    // an empty translator.
    bool isEmpty() const override { return false; }
};

const char *const s_staticKeys[] = {VF_STRING_TABLE_NOOP("UndoStrings", "Undo"),
                                    VF_STRING_TABLE_NOOP("UndoStrings", "Redo")};

} // namespace

TEST(Localization, EnglishIsTheBaseAndTablesSelectTheCatalogue)
{
    EXPECT_EQ(VFLocalizedString("UndoStrings", "Undo"), QStringLiteral("Undo"));
    EXPECT_EQ(VFLocalizedString("Units", "%n point(s)", nullptr, 3), QStringLiteral("3 point(s)"));
    EXPECT_EQ(VFLocalizedString(nullptr, nullptr), QString());

    int argc = 1;
    char name[] = "LocalizationTest";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TableTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));

    EXPECT_EQ(UndoStrings::tr("Undo"), QStringLiteral("de|Undo"));
    EXPECT_EQ(UndoStrings::tr("Open", "verb"), QStringLiteral("de|Open|verb"));
    EXPECT_EQ(VFLocalizedString(UndoStrings::tableName, s_staticKeys[1]), QStringLiteral("de|Redo"));
    EXPECT_EQ(VFLocalizedString("Other", "Undo"), QStringLiteral("Undo")) << "another table is untranslated";
    QCoreApplication::removeTranslator(&translator);
}
