#pragma once
// Pictures for a person to look at: what `grab` answers in the light palette and in the dark
// one, written to the test's working folder as NAME.png and NAME-dark.png.

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <functional>

inline void saveLightAndDarkShots(const QString &name, const std::function<QImage()> &grab)
{
    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? PaletteColors::darkPalette() : before);
        QApplication::processEvents();
        grab().save(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral(".png")));
    }
    QApplication::setPalette(before);
    QApplication::processEvents();
}
