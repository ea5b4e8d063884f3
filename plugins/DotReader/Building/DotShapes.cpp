/*
 * Maps DOT shape names to model shapes and answers yes-or-no questions about the names. Several
 * DOT names share one model shape, so the predicates carry what the mapping drops, such as a
 * double outline or an inverted form. Names are compared with exact case.
 */
#include "DotShapes.h"

#include <QtCore/QHash>

namespace DotShapes {

QString modelShapeForDotShape(const QString &shape)
{
    // Built on the first call and shared by later ones.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> shapes;
        const auto add = [&shapes](const QString &model, std::initializer_list<const char *> names) {
            for (const char *name : names)
                shapes.insert(QString::fromLatin1(name), model);
        };
        add(QStringLiteral("Rectangle"), {"box", "rect", "rectangle", "square", "Msquare"});
        add(QStringLiteral("Circle"), {"circle", "doublecircle", "Mcircle"});
        add(QStringLiteral("Diamond"), {"diamond", "Mdiamond"});
        add(QStringLiteral("Hexagon"), {"hexagon"});
        add(QStringLiteral("House"), {"house", "invhouse"});
        add(QStringLiteral("VerticalTriangle"), {"triangle", "invtriangle"});
        add(QStringLiteral("Pentagon"), {"pentagon"});
        add(QStringLiteral("Octagon"), {"octagon", "doubleoctagon"});
        add(QStringLiteral("Parallelogram"), {"parallelogram"});
        add(QStringLiteral("Trapazoid"), {"trapezium", "invtrapezium"});
        return shapes;
    }();
    // An unlisted name gives an empty string, which applyAttributes takes as "keep the current
    // shape".
    return table.value(shape);
}

bool isPlainText(const QString &shape)
{
    return shape == u"plaintext" || shape == u"none";
}

bool isRecord(const QString &shape)
{
    return shape == u"record" || shape == u"Mrecord";
}

// "square" maps to the same model shape as "box", so without this answer it would keep the
// proportions of its text.
bool takesNaturalSize(const QString &shape)
{
    return shape == u"circle" || shape == u"doublecircle" || shape == u"Mcircle" || shape == u"square";
}

bool hasDoubleOutline(const QString &shape)
{
    return shape == u"doublecircle" || shape == u"doubleoctagon";
}

bool isInverted(const QString &shape)
{
    return shape == u"invhouse" || shape == u"invtriangle" || shape == u"invtrapezium";
}

} // namespace DotShapes
