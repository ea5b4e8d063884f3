#include "PaletteColors.h"

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

/// The text colour at a fraction of its strength, for the secondary label levels.
QColor fadedText(const QPalette &p, double alpha) { return withAlpha(p.color(QPalette::Active, QPalette::WindowText), alpha); }

} // namespace

bool PaletteColors::isDark(const QPalette &palette) { return palette.color(QPalette::Window).lightnessF() < 0.5; }

QColor PaletteColors::withSystemEffect(const QColor &color, SystemEffect effect, const QPalette &palette)
{
    const bool dark = isDark(palette);
    switch (effect) {
    case SystemEffect::Pressed:
        return dark ? color.lighter(135) : color.darker(120);
    case SystemEffect::Disabled:
        return withAlpha(color, 0.45);
    case SystemEffect::Rollover:
        return dark ? color.lighter(120) : color.darker(110);
    }
    return color;
}

QColor PaletteColors::label(const QPalette &p) { return fadedText(p, 0.85); }
QColor PaletteColors::secondaryLabel(const QPalette &p) { return fadedText(p, 0.5); }
QColor PaletteColors::tertiaryLabel(const QPalette &p) { return fadedText(p, 0.26); }
QColor PaletteColors::quaternaryLabel(const QPalette &p) { return fadedText(p, 0.1); }
QColor PaletteColors::link(const QPalette &p) { return p.color(QPalette::Active, QPalette::Link); }
QColor PaletteColors::placeholderText(const QPalette &p) { return fadedText(p, 0.25); }
QColor PaletteColors::separator(const QPalette &p) { return fadedText(p, isDark(p) ? 0.25 : 0.18); }
QColor PaletteColors::selectedControl(const QPalette &p) { return withAlpha(p.color(QPalette::Active, QPalette::Highlight), 0.4); }
QColor PaletteColors::control(const QPalette &p) { return p.color(QPalette::Active, QPalette::Button); }
QColor PaletteColors::controlBackgroundDisabled(const QPalette &p)
{
    return withSystemEffect(controlBackground(p), SystemEffect::Disabled, p);
}
QColor PaletteColors::controlBackgroundPressed(const QPalette &p)
{
    return withSystemEffect(controlBackground(p), SystemEffect::Pressed, p);
}
QColor PaletteColors::controlText(const QPalette &p) { return p.color(QPalette::Active, QPalette::ButtonText); }
QColor PaletteColors::selectedControlText(const QPalette &p) { return p.color(QPalette::Active, QPalette::HighlightedText); }
QColor PaletteColors::disabledControlText(const QPalette &p)
{
    return withSystemEffect(controlText(p), SystemEffect::Disabled, p);
}
QColor PaletteColors::pressedControl(const QPalette &p) { return withSystemEffect(control(p), SystemEffect::Pressed, p); }
QColor PaletteColors::disabledBackground(const QPalette &p) { return p.color(QPalette::Active, QPalette::Window); }
QColor PaletteColors::systemBackground(const QPalette &p) { return p.color(QPalette::Active, QPalette::Base); }
QColor PaletteColors::secondarySystemBackground(const QPalette &p) { return fadedText(p, 0.16); }
QColor PaletteColors::controlBackground(const QPalette &p) { return systemBackground(p); }

QColor PaletteColors::controlAccent(const QPalette &p) { return p.color(QPalette::Active, QPalette::Highlight); }
QColor PaletteColors::tertiarySystemFill(const QPalette &p) { return fadedText(p, 0.08); }
QColor PaletteColors::selectedContentBackground(const QPalette &p) { return controlAccent(p); }
QColor PaletteColors::unemphasizedSelectedContentBackground(const QPalette &p) { return fadedText(p, 0.14); }
QColor PaletteColors::selectedTextBackground(const QPalette &p) { return withAlpha(controlAccent(p), 0.45); }
QColor PaletteColors::unemphasizedSelectedTextBackground(const QPalette &p) { return fadedText(p, 0.2); }
QColor PaletteColors::selectedControlTextUnemphasized(const QPalette &p) { return controlText(p); }

namespace {

struct AppearanceColors
{
    QColor window, text, base, alternateBase, button, highlight, link;
};

QPalette paletteOf(const AppearanceColors &c)
{
    QPalette p;
    const auto faded = [&c](int alpha) {
        QColor color = c.text;
        color.setAlpha(alpha);
        return color;
    };
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternateBase);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::PlaceholderText, faded(64));
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, faded(217));
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c.link);
    p.setColor(QPalette::Mid, faded(40));
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, faded(64));
    // Menus etch disabled items with the light colour under them: none, so they read as dimmed.
    p.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    return p;
}

} // namespace

QPalette PaletteColors::lightPalette()
{
    return paletteOf({QColor(236, 236, 236), Qt::black, Qt::white, QColor(244, 245, 245), Qt::white,
                      QColor(10, 130, 255), QColor(0, 104, 218)});
}

QPalette PaletteColors::darkPalette()
{
    return paletteOf({QColor(50, 50, 50), Qt::white, QColor(30, 30, 30), QColor(40, 40, 40), QColor(90, 90, 90),
                      QColor(10, 132, 255), QColor(65, 156, 255)});
}

namespace {
struct NamedAppearance
{
    QColor light;
    QColor dark;
};
} // namespace

QColor PaletteColors::named(const char *name)
{
    static const QHash<QByteArray, NamedAppearance> table = {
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
        {"DisabledTextColor", {QColor(0, 0, 0, 64), QColor(255, 255, 255, 64)}},
        {"styleTrayBackground", {QColor(0, 0, 0, 13), QColor(255, 255, 255, 18)}},
        {"styleTrayBorder", {QColor(0, 0, 0, 38), QColor(255, 255, 255, 46)}},
    };
    const auto found = table.constFind(QByteArray(name));
    if (found == table.constEnd())
        return {};
    return isDark(QGuiApplication::palette()) ? found->dark : found->light;
}
