// Times the colour picker where a person feels it: each move of a drag over the spectrum strip
// (a pick and a redraw), and opening the swatches popover on a list of 1,000 colours.
// Usage: vantatavlo-color-picker-bench MOVES
// Prints: "spectrum MS_PER_MOVE popover MS_TO_OPEN".

#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorPickerViewState.h>
#include <TavloUI/ColorPicker/ColorSmear.h>
#include <TavloUI/ColorPicker/ColorSwatchesPopover.h>

#include <Vanta/Property.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Returns the mean milliseconds per move, not a worst case; `moves` must be above zero because the
// total is divided by it.
double spectrumDrag(int moves)
{
    Property<std::optional<VTColor>> color(VTColor::redColor());
    QWidget window;
    // The window owns the strip as its child. `color` is declared before the window, so it is
    // destroyed after the strip bound to it.
    auto *strip = new ColorSmear(ControlBinding<std::optional<VTColor>>::to(color), 40, false, {}, &window);
    strip->resize(300, 40);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(1, 20));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        // Keeps x within 1 to 298 and y within 5 to 34, inside the 300 by 40 strip; move 43 lands
        // on (4, 14). Successive points always differ, so no move repeats the last position.
        QTest::mouseMove(strip, QPoint(1 + (i * 7) % 298, 5 + (i * 3) % 30));
        // Handled inside the timed loop so that redraws queued by the move count towards its time.
        QApplication::processEvents();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / moves;
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(1, 20));
    return ms;
}

double openThousandColourList(const QString &folder)
{
    ColorList::resetRegistryForTesting(folder);
    auto list = std::make_shared<ColorList>(QStringLiteral("A thousand"));
    // Hues run from 0 to 0.999 and saturations cycle through 0.3 to 0.9: colour 13 gets 0.013 and
    // 0.9.
    for (int i = 0; i < 1000; ++i)
        list->setColor(VTColor::fromHSB(i / 1000.0, 0.3 + (i % 7) / 10.0, 0.9), QStringLiteral("Colour %1").arg(i));
    list->write();
    ColorList::resetRegistryForTesting(folder); // read from its file, as at start-up
    // The popover content is not handed the list, so the choice has to be made before it is built.
    ColorPickerViewState(std::nullopt, QStringLiteral("Fill")).setSelectedPopoverColorList(list->name());
    QElapsedTimer timer;
    timer.start();
    ColorSwatchesPopoverContent content(ControlBinding<std::optional<VTColor>>::constant(VTColor::redColor()), {},
                                        StyleType::Fill, nullptr);
    content.show();
    QApplication::processEvents();
    // Paints at once rather than queuing, so the time includes a full paint.
    content.repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi, which is raised to 1.
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    QTemporaryDir scratch;
    VFPreference::setStorageFile(scratch.filePath(QStringLiteral("bench.ini")));
    const double drag = spectrumDrag(moves);
    const double open = openThousandColourList(scratch.filePath(QStringLiteral("Colors")));
    std::printf("spectrum %.3f popover %.1f\n", drag, open);
    return 0;
}
