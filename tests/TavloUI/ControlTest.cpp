// The small widgets of the framework, driven through QTest under the offscreen platform.

#include "support/ViewTestSupport.h"

#include <TavloUI/Controls/ControlHelpers.h>
#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Controls/SmallControls.h>
#include <TavloUI/Controls/VTNotesTextView.h>
#include <TavloUI/Controls/VTPopUpButton.h>

#include <QtCore/QMimeData>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionSlider>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

// Widgets need an application object before they are constructed. The tests build theirs in the
// test body, which runs after SetUp.
struct ControlFixture : ::testing::Test
{
    void SetUp() override { ensureApplication(); }
};

// Tells whether the box's list is on screen, not whether it exists: the view can be there while
// hidden.
bool popupShown(const QComboBox &box)
{
    return box.view() && box.view()->isVisible();
}

TEST_F(ControlFixture, AltClickRunsTheAlternateActionInsteadOfTheMenu)
{
    VTPopUpButton button;
    button.addItemWithTag(QStringLiteral("One"), 1);
    button.addItemWithTag(QStringLiteral("Two"), 2);
    button.resize(120, 24);
    button.show();

    // Without an alternate action Alt-click opens the menu as usual.
    QTest::mouseClick(&button, Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(popupShown(button));
    // The list has to be closed before the next click, or the later check that no menu opened
    // would see this one.
    button.hidePopup();

    int runs = 0;
    button.setAlternateAction([&] { ++runs; });
    QTest::mouseClick(&button, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(runs, 1);
    // The alternate action replaces the menu; running it and opening the list as well would be
    // wrong.
    EXPECT_FALSE(popupShown(button));

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1) << "a plain click is the base behaviour";
    EXPECT_TRUE(popupShown(button));
    button.hidePopup();

    // Tags and indexes differ by one here: the item with tag 2 is at index 1. An unknown tag gives
    // -1. Enabling, just below, goes by index, so it is the item "Two" that is turned off.
    EXPECT_EQ(button.indexOfTag(2), 1);
    EXPECT_EQ(button.indexOfTag(7), -1);
    button.setItemEnabled(1, false);
    EXPECT_FALSE(button.isItemEnabled(1));
}

TEST_F(ControlFixture, NotesPlaceholderShowsWhileThereIsNothingToEdit)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *notes = new VTNotesTextView(&window);
    auto *other = new QLineEdit(&window);
    layout->addWidget(notes);
    layout->addWidget(other);
    window.show();
    // Keyboard focus is given within the active window, and everything below depends on which
    // field has it. The line edit exists to take the focus away from the notes.
    QApplication::setActiveWindow(&window);
    other->setFocus();

    EXPECT_TRUE(notes->isShowingClickString()) << "editable, empty, not being edited";
    notes->setFocus();
    EXPECT_FALSE(notes->isShowingClickString()) << "hidden while editing, even when empty";
    notes->setPlainText(QStringLiteral("A note"));
    // The focus leaves again so that the text is the sole reason left for hiding the placeholder.
    other->setFocus();
    EXPECT_FALSE(notes->isShowingClickString()) << "text hides it";
    // The note's text is still there, so being read-only outweighs having text.
    notes->setReadOnly(true);
    EXPECT_TRUE(notes->isShowingClickString()) << "a read-only view always shows it";
    EXPECT_EQ(VTNotesTextView::clickString(), QStringLiteral("Click to add a note"));
}

TEST_F(ControlFixture, ScrollingPastTheInnerEndsScrollsTheEnclosingArea)
{
    // Both areas need room to scroll: the outer one shows 200 of 1000 points, the inner one 100 of
    // 400. The scroll areas own the widgets given to them.
    QScrollArea outer;
    outer.resize(200, 200);
    auto *outerContent = new QWidget;
    outerContent->resize(180, 1000);
    auto *inner = new VTScrollMyParentView(outerContent);
    inner->setGeometry(0, 100, 160, 100);
    auto *innerContent = new QWidget;
    innerContent->resize(140, 400);
    inner->setWidget(innerContent);
    outer.setWidget(outerContent);
    outer.show();
    QApplication::processEvents();

    QScrollBar *innerBar = inner->verticalScrollBar();
    QScrollBar *outerBar = outer.verticalScrollBar();
    // Without a range a bar would be at its top and its bottom at once, and the cases below would
    // prove nothing.
    ASSERT_GT(innerBar->maximum(), 0);
    ASSERT_GT(outerBar->maximum(), 0);

    // Sends one wheel event to the inner viewport, where a scroll area receives its wheel events.
    // A delta of 120 is one notch; negative values scroll down.
    auto wheel = [&](int delta) {
        const QPointF at(20, 20);
        QWheelEvent event(at, inner->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(inner->viewport(), &event);
    };

    wheel(-120);
    EXPECT_GT(innerBar->value(), 0) << "room left below: the inner area scrolls";
    EXPECT_EQ(outerBar->value(), 0);

    // Moves the inner area to its end by its bar, so the same notch as before now has nowhere to
    // go inside.
    innerBar->setValue(innerBar->maximum());
    wheel(-120);
    EXPECT_EQ(innerBar->value(), innerBar->maximum());
    EXPECT_GT(outerBar->value(), 0) << "at its bottom the enclosing area scrolls instead";

    // The outer area has been scrolled down by now, which gives the last step room to move it back
    // up. The event without movement comes first and must leave this value alone.
    const int outerValue = outerBar->value();
    wheel(0);
    EXPECT_EQ(outerBar->value(), outerValue) << "no vertical movement: ignored";

    innerBar->setValue(0);
    wheel(120);
    EXPECT_LT(outerBar->value(), outerValue) << "at its top, scrolling up goes to the enclosing area";
}

TEST_F(ControlFixture, ScriptEditorKeys)
{
    VTActionTextView editor;
    int checks = 0;
    editor.show();
    // The line ends in an operator, an unfinished expression, and Alt+Return still adds nothing
    // but the line break.
    QTest::keyClicks(&editor, QStringLiteral("let x = 1 +"));
    QTest::keyClick(&editor, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("let x = 1 +\n")) << "Alt+Return is a plain line break in JavaScript";

    // Qt tells the keypad's Enter from the main Return by key code. Here Enter is taken by the
    // editor and inserts nothing, with or without a callback.
    QTest::keyClick(&editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("let x = 1 +\n")) << "Enter without a callback does nothing";
    editor.setCheckSyntax([&] { ++checks; });
    QTest::keyClick(&editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(checks, 1);

    QTest::keyClick(&editor, Qt::Key_Return);
    // Exactly two line breaks, one from Alt+Return and one from this key, so neither press of
    // Enter has left one behind.
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("let x = 1 +\n\n")) << "a plain Return is a line break";
}

TEST_F(ControlFixture, ShiftSnapsTheSliderToItsTicks)
{
    // A click in the groove right of the handle moves from 30 by one page step (10).
    auto clickFrom30 = [](bool ticks, Qt::KeyboardModifiers modifiers) {
        // A new slider for each click keeps the cases independent; each starts at 30, between the
        // ticks at 25 and 50.
        VTSnappingSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setTickInterval(25);
        if (ticks)
            slider.setTickPosition(QSlider::TicksBelow);
        slider.resize(200, 30);
        slider.show();
        slider.setValue(30);
        // The slider's own method for filling a style option is protected, so the option is filled
        // by hand. It has to mirror the slider's range, value and ticks, or the style would work
        // out the groove for a different slider.
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.orientation = slider.orientation();
        option.minimum = slider.minimum();
        option.maximum = slider.maximum();
        option.sliderPosition = option.sliderValue = slider.value();
        option.tickPosition = slider.tickPosition();
        option.tickInterval = slider.tickInterval();
        option.subControls = QStyle::SC_All;
        const QRect groove = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
        // Three pixels in from the right end is well beyond the handle, so the click is a page
        // step and does not grab the handle.
        QTest::mouseClick(&slider, Qt::LeftButton, modifiers, QPoint(groove.right() - 3, groove.center().y()));
        return slider.value();
    };
    EXPECT_EQ(clickFrom30(false, Qt::ShiftModifier), 40) << "without tick marks Shift changes nothing";
    EXPECT_EQ(clickFrom30(true, Qt::NoModifier), 40);
    // The page step leads from 30 to 40, which is 10 away from 50 and 15 away from 25, so it lands
    // on 50.
    EXPECT_EQ(clickFrom30(true, Qt::ShiftModifier), 50) << "with Shift the value lands on the nearest tick";

    VTSnappingSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setTickInterval(25);
    // The switch lies halfway between ticks, at 37.5: 37 is 12 from 25 and 13 from 50, while 38 is
    // the other way round. 99 reaches the end of the range.
    EXPECT_EQ(slider.nearestTickValue(37), 25);
    EXPECT_EQ(slider.nearestTickValue(38), 50);
    EXPECT_EQ(slider.nearestTickValue(99), 100);
}

TEST_F(ControlFixture, UtilityTableTypeAheadSkipsRowsWithoutLabel)
{
    QStandardItemModel model;
    for (const char *label : {"Alpha", "", "Gamma"})
        model.appendRow(new QStandardItem(QString::fromUtf8(label)));
    VTUtilityWindowTableView table;
    table.setModel(&model);
    // Positions in this list are not row numbers: Gamma is entry 1 here but row 2 of the model.
    EXPECT_EQ(table.typeAheadSelectionItems(), (QStringList {QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
}

TEST_F(ControlFixture, StepperFieldKeepsRoomAtTheRight)
{
    // A frame of 60 leaves 49 for the text, so 11 points at the right are kept for the stepper;
    // the height is untouched.
    EXPECT_EQ(VTStepperTextField::innerRectForFrame(QRect(0, 0, 60, 20)), QRect(0, 0, 49, 20));
    VTStepperTextField field;
    EXPECT_EQ(field.textMargins().right(), VTStepperTextField::stepperWidth);
}

// Counts the calls it gets and answers an entering drag with the link action. The events below
// offer copy as well, so finding link in the view shows that the delegate's answer was used.
struct RecordingDropDelegate : VTActionInspectorDropDelegate
{
    QStringList dragTypesAccepted() const override { return {QStringLiteral("text/uri-list")}; }
    Qt::DropAction draggingEntered(QDragEnterEvent *) override
    {
        ++entered;
        return Qt::LinkAction;
    }
    void draggingExited(QDragLeaveEvent *) override { ++exited; }
    bool performDragOperation(QDropEvent *) override
    {
        ++performed;
        return true;
    }
    int entered = 0;
    int exited = 0;
    int performed = 0;
};

TEST_F(ControlFixture, DropViewLeavesDecisionsToItsDelegate)
{
    VTActionInspectorDropView view;
    EXPECT_FALSE(view.acceptDrops());
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org"))});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event is sent straight to the view, which does not accept drops yet, so its own handling
    // without a delegate is what gets tested.
    QApplication::sendEvent(&view, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "no delegate: no operation";

    RecordingDropDelegate delegate;
    // Setting a delegate is also what turns accepting drops on. The URLs in the data are offered
    // as text/uri-list, the one type this delegate names.
    view.setDropDelegate(&delegate);
    EXPECT_TRUE(view.acceptDrops());
    QDragEnterEvent again(QPoint(1, 1), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &again);
    EXPECT_EQ(delegate.entered, 1);
    EXPECT_EQ(view.currentOperation(), Qt::LinkAction);
    // The drop follows an accepted enter, as in a real drag, and its acceptance reflects the true
    // returned by the delegate.
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    EXPECT_EQ(delegate.performed, 1);
    EXPECT_TRUE(drop.isAccepted());

    QMimeData text;
    // Plain text is offered as text/plain, which is not in the delegate's list, so the view has to
    // turn it away before asking.
    text.setText(QStringLiteral("plain"));
    QDragEnterEvent wrongType(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &wrongType);
    EXPECT_EQ(delegate.entered, 1) << "types the delegate does not name never reach it";
    EXPECT_FALSE(wrongType.isAccepted());
}

TEST_F(ControlFixture, NotesAddButtonHasAGreyFrame)
{
    VTNotesAddButton button;
    // A flat push button draws no bevel of its own, so the grey found at its left edge, halfway
    // down and clear of the corners, is the frame under test.
    button.setFlat(true);
    button.resize(40, 20);
    const QImage picture = button.grab().toImage();
    const QColor frame = picture.pixelColor(0, 10);
    EXPECT_EQ(frame.rgb(), VTNotesAddButton::frameColor().rgb());
    EXPECT_EQ(VTNotesAddButton::frameColor().red(), 179);
}

TEST_F(ControlFixture, TabHeaderDrawsItsStripOverWhatIsBelow)
{
    QWidget below;
    // The widget below paints itself white, so whatever is darker than white in the picture was
    // drawn by the header on top of it.
    below.setAutoFillBackground(true);
    QPalette white = below.palette();
    white.setColor(QPalette::Window, Qt::white);
    below.setPalette(white);
    below.resize(120, 22);
    auto *header = new VTScrollingTabHeader(&below);
    header->resize(120, 22);
    const QImage picture = below.grab().toImage();
    const QColor inside = picture.pixelColor(60, 10);
    // Row 21 is the last of the 22 rows, where the hairline runs.
    const QColor foot = picture.pixelColor(60, 21);
    EXPECT_LT(inside.lightness(), 255) << "the strip is drawn";
    EXPECT_LT(foot.lightness(), inside.lightness()) << "with a hairline along its foot";
    EXPECT_EQ(picture.pixelColor(0, 10), picture.pixelColor(119, 10)) << "over its whole width";
}

TEST_F(ControlFixture, Helpers)
{
    const QStringList types = ControlHelpers::allowedImageTypes();
    EXPECT_TRUE(types.contains(QStringLiteral("image/png")));
    EXPECT_FALSE(types.contains(QStringLiteral("image/x-eps")));

    // The time of the last command is shared by the whole process. This check needs that no
    // command has been noted before it, and it has to stand ahead of the call that notes one.
    EXPECT_GT(ControlHelpers::timeSinceLastScriptCommand(), 3.0e8) << "before any command: no wait at all";
    ControlHelpers::noteScriptCommandStarted();
    EXPECT_LT(ControlHelpers::timeSinceLastScriptCommand(), 5.0);

    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ControlHelpers::clipRoundedRect(painter, QRectF(0, 0, 20, 20), 8);
    painter.fillRect(image.rect(), Qt::black);
    // Painting is ended before the pixels are read.
    painter.end();
    // The arc with radius 8 is centred on (8, 8). Even the nearest corner of pixel (0, 0), at (1,
    // 1), is about 9.9 away, so the pixel lies wholly outside and its alpha is exactly 0.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corners are clipped away";
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);
}

// A picture takes the ink's colour and its transparency: a secondary text colour draws it faded.
TEST_F(ControlFixture, APictureIsInkedInTheColourAndTheTransparencyOfItsInk)
{
    const QString path = QStringLiteral(":/TavloUI/palettes/info.circle.svg");
    for (const QColor &ink : {QColor(200, 30, 10), QColor(0, 0, 0, 128), QColor(255, 255, 255, 64)}) {
        SCOPED_TRACE(ink.name(QColor::HexArgb).toStdString());
        // In this format colours are stored without being multiplied by alpha, so they can be
        // compared with the ink's own components.
        const QImage picture = InkedPicture::image(path, QSize(48, 48), ink).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        // Searches for the pixel with the highest alpha. Pixels on an edge are covered in part and
        // come out fainter than the ink; a fully covered one shows the ink as it is. Starting from
        // zero alpha, an empty picture fails for every ink.
        QColor strongest(0, 0, 0, 0);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QColor pixel = picture.pixelColor(x, y); pixel.alpha() > strongest.alpha())
                    strongest = pixel;
        EXPECT_NEAR(strongest.alpha(), ink.alpha(), 2) << "as opaque as the ink, no more";
        EXPECT_NEAR(strongest.red(), ink.red(), 3);
        EXPECT_NEAR(strongest.green(), ink.green(), 3);
        EXPECT_NEAR(strongest.blue(), ink.blue(), 3);
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "around it nothing is drawn";
    }
    // A path with no picture gives a null image, not a blank one of the requested size.
    EXPECT_TRUE(InkedPicture::image(QStringLiteral(":/TavloUI/palettes/no-such-picture.svg"), QSize(16, 16), Qt::black).isNull());
}

// A bundled picture's icon is drawn once per ink: asked for again, in whatever order, each ink's
// icon is the picture drawn in that ink (its transparency included), and the same drawing.
TEST_F(ControlFixture, APicturesIconIsDrawnOncePerInkAndAlwaysInItsOwnInk)
{
    const QString path = QStringLiteral(":/TavloUI/palettes/info.circle.svg");
    // The first two inks differ in alpha alone, so a store that looked icons up by red, green and
    // blue would hand one out for the other.
    const std::vector<QColor> inks {QColor(200, 30, 10), QColor(200, 30, 10, 128), QColor(0, 0, 0)};
    const auto drawn = [&](const QIcon &icon) { return icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32); };
    // In the second round each ink is asked for after the others have been, which shows that a
    // kept icon is not replaced by a later one.
    for (int round = 0; round < 2; ++round)
        for (const QColor &ink : inks) {
            SCOPED_TRACE(ink.name(QColor::HexArgb).toStdString() + " round " + std::to_string(round));
            const QIcon icon = InkedPicture::icon(path, ink);
            EXPECT_EQ(drawn(icon), InkedPicture::image(path, QSize(48, 48), ink).convertToFormat(QImage::Format_ARGB32));
            // Equal cache keys mean that both icons share the same data; an icon drawn anew would
            // match in its pixels but carry another key.
            EXPECT_EQ(InkedPicture::icon(path, ink).cacheKey(), icon.cacheKey());
        }
    EXPECT_TRUE(InkedPicture::icon(QStringLiteral(":/TavloUI/palettes/no-such-picture.svg"), Qt::black).isNull());
}

// A bundled picture is drawn once per size and ink: asked for again, in whatever order, it is
// the same drawing, at the size and in the ink asked for.
TEST_F(ControlFixture, APictureIsDrawnOncePerSizeAndInk)
{
    const QString path = QStringLiteral(":/TavloUI/palettes/info.circle.svg");
    const std::vector<QColor> inks {QColor(200, 30, 10), QColor(200, 30, 10, 128)};
    // Two of the sizes share their width and two their height, so both measures have to be part of
    // what a picture is kept under.
    const std::vector<QSize> sizes {QSize(18, 18), QSize(36, 36), QSize(36, 18)};
    // Maps the positions of ink and size to the cache key seen in round 0; round 1 compares
    // against it. All six pictures have to be kept at the same time for this to hold.
    std::map<std::pair<int, int>, qint64> first;
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = 0; j < sizes.size(); ++j) {
                SCOPED_TRACE(inks[i].name(QColor::HexArgb).toStdString() + " " + std::to_string(sizes[j].width()) + "x"
                             + std::to_string(sizes[j].height()) + " round " + std::to_string(round));
                const QImage picture = InkedPicture::image(path, sizes[j], inks[i]);
                EXPECT_EQ(picture.size(), sizes[j]);
                // The conversion may produce a new image with a key of its own, so it serves for
                // reading pixels, and the key is taken from the picture itself.
                const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
                int strongest = 0;
                for (int y = 0; y < argb.height(); ++y)
                    for (int x = 0; x < argb.width(); ++x)
                        strongest = std::max(strongest, qAlpha(argb.pixel(x, y)));
                // The highest alpha in the picture matches the ink's, which tells the two inks
                // apart, as they share the same red, green and blue.
                EXPECT_NEAR(strongest, inks[i].alpha(), 2) << "in its own ink";
                const auto key = std::pair(int(i), int(j));
                if (round == 0)
                    first[key] = picture.cacheKey();
                else
                    EXPECT_EQ(picture.cacheKey(), first[key]) << "drawn once";
            }
}

} // namespace
