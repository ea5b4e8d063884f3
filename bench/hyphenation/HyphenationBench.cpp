// vantatavlo-hyphenation-bench: in a fresh process, a German paragraph laid out hyphenated and
// drawn as a canvas draws a graphic's text the first time: the main thread's time, then the time
// until the dictionary (read off the main thread) is there and the paragraph is drawn
// hyphenated, then the time a read of the dictionary takes on the thread that asks (what the
// first drawing cost while the dictionary was read there).

#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>

namespace {

double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

/// Lays the paragraph out hyphenated in a narrow column and draws it.
bool layOutAndDraw(const AttributedString &text, QImage &image)
{
    const AttributedTextLayout layout(text, 120, true);
    QPainter painter(&image);
    layout.draw(&painter, QPointF(0, 0));
    return layout.awaitsDictionary() || TextHyphenator::finishedLoads() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // As the application's windows draw.
    TextHyphenator::setLoadsAsideOnMainThread(true);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const AttributedString text(QStringLiteral("Die Donaudampfschifffahrtsgesellschaft ver\u00f6ffentlicht ihre "
                                               "Fahrplan\u00e4nderungen f\u00fcr die Sommersaison."));
    QImage image(200, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);

    // The fonts are loaded before: what is timed is the text's first hyphenated drawing.
    {
        QPainter painter(&image);
        AttributedTextLayout(text, 120).draw(&painter, QPointF(0, 0));
    }
    QElapsedTimer first;
    first.start();
    layOutAndDraw(text, image);
    const double firstMs = milliseconds(first);

    // Served as the main thread is, until the dictionary is there, then drawn again.
    bool loaded = false;
    const NotificationToken token = NotificationCenter::defaultCenter().addObserver(
        TextHyphenator::DictionaryLoadedNotification, nullptr, [&](const Notification &) { loaded = true; });
    while (!loaded && first.elapsed() < 60000)
        application.processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer again;
    again.start();
    const bool stillWhole = layOutAndDraw(text, image);
    const double hyphenatedMs = milliseconds(first);
    const double againMs = milliseconds(again);

    QElapsedTimer read;
    read.start();
    const bool found = TextHyphenator::forLocale(QStringLiteral("de_AT")) != nullptr;
    const double readMs = milliseconds(read);
    if (!loaded || stillWhole || !found) {
        std::printf("hyphenation: the German dictionary was not loaded\n");
        return 1;
    }
    std::printf("drawn hyphenated %.1f ms after the first drawing began (that drawing again: %.1f ms)\n", hyphenatedMs, againMs);
    std::printf("hyphenation: first drawing %.2f ms on the main thread (goal: within 16 ms); hyphenated on screen %.0f ms "
                "later, the dictionary read off the main thread; reading it on the drawing thread would take %.0f ms\n",
                firstMs, hyphenatedMs, readMs);
    return 0;
}
