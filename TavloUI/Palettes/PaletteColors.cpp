/*
 * Looks a name up in a fixed table of light and dark colour pairs and returns the one that suits
 * the application's palette at the moment of the call, so a colour kept across a change of
 * appearance has to be asked for again.
 */
#include "PaletteColors.h"

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

namespace {
struct Appearance
{
    QColor light;
    QColor dark;
};
} // namespace

QColor PaletteColors::named(const char *name)
{
    // Built once, on the first call. Keys are matched byte for byte, including case.
    static const QHash<QByteArray, Appearance> table = {
        {"PaletteTabBackgroundColor", {QColor(0, 0, 0, 20), QColor(255, 255, 255, 20)}},
        {"PaletteTabBackgroundHoverColor", {QColor(0, 0, 0, 36), QColor(255, 255, 255, 36)}},
        {"PaletteTabBackgroundSelectedColor", {QColor(255, 255, 255), QColor(86, 86, 90)}},
        {"PaletteTabBackgroundOutlineColor", {QColor(0, 0, 0, 40), QColor(255, 255, 255, 40)}},
        {"PaletteBackgroundColor", {QColor(246, 246, 246, 235), QColor(48, 48, 52, 235)}},
        {"PaletteBackgroundColor-Opaque", {QColor(246, 246, 246), QColor(48, 48, 52)}},
        {"PaletteBorderBackgroundColor", {QColor(226, 226, 228), QColor(30, 30, 32)}},
        {"PaletteSeparatorColor", {QColor(0, 0, 0, 30), QColor(255, 255, 255, 30)}},
        {"PaletteCompactHandle", {QColor(0, 0, 0, 60), QColor(255, 255, 255, 60)}},
        {"PaletteButtonColor", {QColor(90, 90, 96), QColor(200, 200, 206)}},
    };
    const auto found = table.constFind(QByteArray(name));
    if (found == table.constEnd())
        return {};
    // Qt 6.4 has no colour scheme query: a dark window background means the dark appearance.
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    return dark ? found->dark : found->light;
}
