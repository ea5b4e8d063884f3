#include "VisioFaceSubstitution.h"

#include <TavloShapes/Text/FontSubstitution.h>

#include <QtCore/QStringList>

#include <iterator>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>

namespace VisioFaceSubstitution {

namespace {

constexpr int ShiftJISCharacterSet = 128;
/// The font manager's weight of a face that states none.
constexpr int DefaultManagerWeight = 6;

/// A weight of the font manager's scale (0 to 15) as a CSS weight.
int cssWeight(int managerWeight)
{
    static constexpr int table[] = {100, 100, 100, 200, 300, 400, 500, 600, 600, 700, 800};
    return managerWeight < 0 ? 400 : managerWeight < int(std::size(table)) ? table[managerWeight] : 900;
}

bool drawable(const QString &name)
{
    if (name.contains(QLatin1String("Wingdings"), Qt::CaseInsensitive) || name.contains(QLatin1String("Symbol"), Qt::CaseInsensitive))
        return true;
    // The font database needs the GUI application; a reader used without one (a command-line
    // conversion) leaves every face as the drawing names it.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    return QFontDatabase::hasFamily(name) || substituteFontFamily(name) != name;
}

} // namespace

int weightFor(const QString &family, const QString &panose)
{
    const QStringList numbers = panose.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool stated = false;
    const int managerWeight = numbers.size() >= 3 ? numbers.at(2).toInt(&stated) : DefaultManagerWeight;
    const int wanted = cssWeight(stated ? managerWeight : DefaultManagerWeight);
    // Without the font database (a command-line conversion) a face is regular or bold.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return wanted >= 600 ? 700 : 400;
    QFont font(family);
    font.setWeight(QFont::Weight(wanted));
    return QFontInfo(font).weight();
}

QString familyFor(const QString &name, const QString &panose, int characterSets)
{
    // A face that says nothing of its kind keeps its name, for the font system to match.
    if ((!name.isEmpty() && drawable(name)) || (panose.trimmed().isEmpty() && characterSets == 0))
        return name;
    if (characterSets == ShiftJISCharacterSet)
        return QStringLiteral("Hiragino Kaku Gothic Pro");
    const QStringList numbers = panose.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int kind = numbers.value(0).toInt(), serif = numbers.value(1).toInt();
    switch (kind) {
    case 2: // text faces, by their serifs
        return serif == 2 ? QStringLiteral("Times") : serif == 11 ? QStringLiteral("Helvetica") : QStringLiteral("Courier");
    case 3: return QStringLiteral("Brush Script MT"); // script
    case 4: return QStringLiteral("Zapfino"); // decorative
    case 5: return QStringLiteral("Symbol"); // pictorial
    default: return QStringLiteral("Helvetica");
    }
}

} // namespace VisioFaceSubstitution
