/*
 * Reads layout settings from a graph's attributes into a plain value, starting from the defaults
 * of the struct, and later copies that value onto a canvas's layout information. Attributes that
 * are absent or unreadable leave the default in place. A separate helper picks the layout engine
 * named in the text.
 */
#include "DotLayoutSettings.h"

#include <DotReader/Parser/DotParser.h>
#include <DotReader/Parser/DotStrings.h>

#include <TavloShapes/Layout/LayoutInfo.h>

#include <QtCore/QDebug>

#include <cmath>

namespace {

/// A positive finite number of inches, or nothing.
std::optional<double> inches(const DotAttributes &attributes, const char *key)
{
    const auto found = attributes.constFind(QString::fromLatin1(key));
    if (found == attributes.cend() || found->isRankGroup())
        return std::nullopt;
    bool ok = false;
    // Text after the number makes the conversion fail, so "0.5 equally" gives nothing. Zero is
    // accepted.
    const double value = found->text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

DotLayoutSettings DotLayoutSettings::fromGraphAttributes(const DotAttributes &attributes)
{
    DotLayoutSettings settings;
    // A "ranksep" of 0.75 gives a rank separation of 0.75 inches and a two-pi separation of 54
    // points.
    if (const std::optional<double> rankSep = inches(attributes, "ranksep")) {
        settings.rankSeparation = *rankSep;
        settings.twoPiRankSeparation = *rankSep * 72.0;
    }
    if (const std::optional<double> nodeSep = inches(attributes, "nodesep"))
        settings.nodeSeparation = *nodeSep;
    // "TB" matches the default of 1 and needs no assignment. The comparison is case-sensitive, so
    // "lr" is logged and stays top to bottom.
    const auto direction = attributes.constFind(QStringLiteral("rankdir"));
    if (direction != attributes.cend()) {
        const QString value = direction->text;
        if (value == u"LR")
            settings.orientation = 0;
        else if (value == u"RL")
            settings.orientation = 2;
        else if (value == u"BT")
            settings.orientation = 3;
        else if (value != u"TB")
            qWarning().noquote() << dotFormat(QStringLiteral("Unknown rank direction %@"), {value});
    }
    return settings;
}

void DotLayoutSettings::applyTo(LayoutInfo *info) const
{
    info->setLayoutTarget(0);
    info->setLayoutType(1);
    info->setHierarchicalOrientation(orientation);
    info->setDotNodeSep(nodeSeparation);
    info->setDotRankSep(rankSeparation);
    // Without a "ranksep" the value already in `info` is kept, unlike the two separations above,
    // which are overwritten even with defaults.
    if (twoPiRankSeparation)
        info->setTwoPiRankSep(*twoPiRankSeparation);
    info->setAutoLayout(2);
    info->setLayoutAfterImport(true);
}

QString dotFileIncludedEngine(const QString &text)
{
    const QString engine = DotParser::parseGraphForLayoutAttribute(text);
    return DotParser::layoutEngines().contains(engine) ? engine : QString();
}
