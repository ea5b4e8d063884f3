// Sends keys and pointer moves to another program's window through the X server's test
// extension, as a person's input arrives, and times each until the window's pixels change.
//
// The window's picture is mirrored from the start; every damage the server reports is read
// back and compared with the mirror, so drawing that leaves the pixels as they were does not
// count. Each step is timed twice: to the first changed pixel, and to the last change before
// the window rests (nothing changes for a quiet spell).
//
//   vantatavlo-input-probe TITLE STEP...
// TITLE is a part of the window's title. A POINT is "X,Y" in the window, or "#RRGGBB" for the
// middle of the longest rows of pixels of about that colour (a shape found by its fill), optionally
// followed by an offset, "#RRGGBB+DX,DY". Steps, run in order:
//   key CHORD                 presses and releases a chord ("ctrl+a", "Return"), waits for rest
//   move POINT                moves the pointer there and waits for rest
//   click POINT               clicks there and waits for rest
//   nudge NAME N              N arrow presses, right and left by turns, each timed
//   type NAME N               N letters typed one at a time, each timed
//   burst NAME N RATE         N letters at RATE a second; times the last key to the last change
//   bursts NAME N RATE M      M such bursts one after another, each timed
//   drag NAME POINT N         presses at POINT (not as a double click), N pointer moves of
//                             4 pixels across and down, out and back, each timed, and lets go
//   select NAME POINT POINT N N clicks, on the first point and on the second by turns, each timed
// With VT_PROBE_VERBOSE set, every changed area is told on the standard error, with the time
// since the probe started. VT_PROBE_IGNORE="X,Y,W,H" names a part of the window whose changes
// are followed but never counted (a picture there that follows later by design).
// Each timed step prints its samples and a line
//   NAME: median M ms, 95th percentile P ms (first change: median F ms), N samples
// A key or a click that changes nothing within the give-up time counts as that long, and the
// line says how many did (a typed space may rightly change nothing where the text wraps: those
// are counted apart); drag steps that change nothing are left out of the figures and
// counted. A burst's line also tells how many of its letters showed as changes of their own.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// How long the window must stay unchanged to count as at rest.
constexpr int QuietMilliseconds = 250;
/// Longer than any double-click interval.
constexpr useconds_t DoubleClickPauseMicroseconds = 800000;
/// How far each drag step moves the pointer, in pixels across and down.
constexpr int DragStep = 4;
/// How long a step waits for any change before it counts as lost.
constexpr int GiveUpMilliseconds = 3000;

struct Change
{
    std::optional<Clock::time_point> first;
    std::optional<Clock::time_point> last;
    /// The separate changes seen, each after the window's picture was read back.
    int count = 0;
};

/// What a step that changed nothing within GiveUpMilliseconds counts as: a key or a click that
/// never shows is a failure and counts as that long; a drag step the smart guides held still
/// is counted apart.
enum class Unchanged { givesUp, apart };

class WindowWatch
{
public:
    WindowWatch(Display *display, Window window, int damageEvent)
        : m_display(display), m_window(window), m_damageEvent(damageEvent)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes(m_display, m_window, &attributes);
        m_width = attributes.width;
        m_height = attributes.height;
        m_damage = XDamageCreate(m_display, m_window, XDamageReportRawRectangles);
        m_mirror = XGetImage(m_display, m_window, 0, 0, unsigned(m_width), unsigned(m_height), AllPlanes, ZPixmap);
        const char *ignored = std::getenv("VT_PROBE_IGNORE");
        if (ignored
            && std::sscanf(ignored, "%d,%d,%d,%d", &m_ignored.x, &m_ignored.y, &m_ignored.width, &m_ignored.height) != 4)
            m_ignored = {};
        if (!m_mirror) {
            std::fprintf(stderr, "input-probe: the window's picture cannot be read\n");
            std::exit(1);
        }
    }

    ~WindowWatch()
    {
        XDamageDestroy(m_display, m_damage);
        XDestroyImage(m_mirror);
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    XImage *mirror() const { return m_mirror; }

    /// Reads what the server reported until `deadline`; returns when the pixels changed.
    std::optional<Clock::time_point> nextChange(Clock::time_point deadline)
    {
        for (;;) {
            bool changed = false;
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == m_damageEvent + XDamageNotify)
                    changed |= compare(reinterpret_cast<XDamageNotifyEvent &>(event).area);
            }
            if (changed)
                return Clock::now();
            const auto now = Clock::now();
            if (now >= deadline)
                return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
            timeval timeout {static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(m_display), &readable);
            select(ConnectionNumber(m_display) + 1, &readable, nullptr, nullptr, &timeout);
        }
    }

    /// Follows the changes from `start` until the window rests.
    Change follow(Clock::time_point start)
    {
        Change change;
        auto deadline = start + std::chrono::milliseconds(GiveUpMilliseconds);
        while (const auto at = nextChange(deadline)) {
            if (!change.first)
                change.first = at;
            change.last = at;
            ++change.count;
            deadline = *at + std::chrono::milliseconds(QuietMilliseconds);
        }
        return change;
    }

    void rest() { follow(Clock::now()); }

    /// With VT_PROBE_VERBOSE set, tells `what` on the standard error with the time since the
    /// probe started, among the changed areas.
    void tell(const char *what) const
    {
        if (m_verbose)
            std::fprintf(stderr, "input-probe: %s (%.1f ms)\n", what, millisecondsBetween(m_started, Clock::now()));
    }

private:
    bool compare(const XRectangle &area)
    {
        const int x = std::max(0, int(area.x));
        const int y = std::max(0, int(area.y));
        const int w = std::min(m_width, int(area.x) + int(area.width)) - x;
        const int h = std::min(m_height, int(area.y) + int(area.height)) - y;
        if (w <= 0 || h <= 0)
            return false;
        XImage *now = XGetImage(m_display, m_window, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!now)
            return false;
        const int bytesPerPixel = m_mirror->bits_per_pixel / 8;
        bool changed = false;
        for (int row = 0; row < h; ++row) {
            char *mirrored = m_mirror->data + (y + row) * m_mirror->bytes_per_line + x * bytesPerPixel;
            const char *fresh = now->data + row * now->bytes_per_line;
            const size_t bytes = size_t(w * bytesPerPixel);
            if (std::memcmp(mirrored, fresh, bytes) != 0) {
                if (isIgnored(x, y + row, w)) {
                    std::memcpy(mirrored, fresh, bytes);
                    continue;
                }
                if (!changed && m_verbose)
                    std::fprintf(stderr, "input-probe: changed %d x %d at %d, %d (%.1f ms)\n", w, h, x, y,
                                 millisecondsBetween(m_started, Clock::now()));
                changed = true;
                std::memcpy(mirrored, fresh, bytes);
            }
        }
        XDestroyImage(now);
        return changed;
    }

    struct Area
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    /// Whether the `w` pixels of row `y` from `x` on all lie in the ignored part.
    bool isIgnored(int x, int y, int w) const
    {
        return m_ignored.width > 0 && y >= m_ignored.y && y < m_ignored.y + m_ignored.height && x >= m_ignored.x
            && x + w <= m_ignored.x + m_ignored.width;
    }

    Display *m_display;
    Window m_window;
    int m_damageEvent;
    Area m_ignored;
    Damage m_damage {};
    int m_width = 0;
    int m_height = 0;
    XImage *m_mirror = nullptr;
    bool m_verbose = std::getenv("VT_PROBE_VERBOSE") != nullptr;
    Clock::time_point m_started = Clock::now();
};

std::string windowTitle(Display *display, Window window)
{
    XTextProperty property {};
    std::string title;
    if (XGetWMName(display, window, &property) && property.value) {
        title.assign(reinterpret_cast<const char *>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

std::optional<Window> findWindow(Display *display, Window under, const std::string &part)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes {};
        XGetWindowAttributes(display, children[i], &attributes);
        if (attributes.map_state == IsViewable && windowTitle(display, children[i]).find(part) != std::string::npos)
            found = children[i];
        else
            found = findWindow(display, children[i], part);
    }
    if (children)
        XFree(children);
    return found;
}

class Probe
{
public:
    Probe(Display *display, Window window, int damageEvent) : m_display(display), m_window(window), m_watch(display, window, damageEvent)
    {
        Window child = 0;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &m_originX, &m_originY, &child);
    }

    WindowWatch &watch() { return m_watch; }

    void pressChord(const std::string &chord)
    {
        std::vector<KeyCode> keys;
        size_t from = 0;
        for (;;) {
            const size_t plus = chord.find('+', from);
            std::string name = chord.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            if (name == "ctrl")
                name = "Control_L";
            else if (name == "shift")
                name = "Shift_L";
            else if (name == "alt")
                name = "Alt_L";
            const KeySym symbol = XStringToKeysym(name.c_str());
            const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
            if (!code) {
                std::fprintf(stderr, "input-probe: no key named %s\n", name.c_str());
                std::exit(2);
            }
            keys.push_back(code);
            if (plus == std::string::npos)
                break;
            from = plus + 1;
        }
        for (KeyCode key : keys)
            XTestFakeKeyEvent(m_display, key, True, CurrentTime);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(m_display, *key, False, CurrentTime);
        XFlush(m_display);
    }

    void pressKey(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

    void movePointer(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, m_originX + x, m_originY + y, CurrentTime);
        XFlush(m_display);
    }

    void button(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
        XFlush(m_display);
    }

    template<typename Send>
    Change timed(Send &&send)
    {
        const auto start = Clock::now();
        m_watch.tell("input sent");
        send();
        Change change = m_watch.follow(start);
        m_samples.push_back(change.last ? millisecondsBetween(start, *change.last) : -1);
        m_firsts.push_back(change.first ? millisecondsBetween(start, *change.first) : -1);
        return change;
    }

    /// The last sample may rightly change nothing: it is left out of the figures if it did.
    void mayShowNothing() { m_mayShowNothing.insert(m_samples.size() - 1); }

    void report(const std::string &name, Unchanged unchanged)
    {
        std::vector<double> settled;
        std::vector<double> firsts;
        int lost = 0;
        int blank = 0;
        for (size_t i = 0; i < m_samples.size(); ++i) {
            if (m_samples[i] < 0 && m_mayShowNothing.count(i)) {
                ++blank;
                continue;
            }
            if (m_samples[i] < 0) {
                ++lost;
                if (unchanged == Unchanged::apart)
                    continue;
                settled.push_back(GiveUpMilliseconds);
                firsts.push_back(GiveUpMilliseconds);
                continue;
            }
            settled.push_back(m_samples[i]);
            firsts.push_back(m_firsts[i]);
        }
        std::printf("%s samples (ms):", name.c_str());
        for (double sample : m_samples)
            std::printf(" %.1f", sample);
        std::printf("\n");
        std::printf("%s: median %.1f ms, 95th percentile %.1f ms (first change: median %.1f ms), %zu samples", name.c_str(),
                    percentile(settled, 0.5), percentile(settled, 0.95), percentile(firsts, 0.5), settled.size());
        if (lost && unchanged == Unchanged::givesUp)
            std::printf(", %d without any change (counted as %d ms)", lost, GiveUpMilliseconds);
        else if (lost)
            std::printf(", %d without any change", lost);
        if (blank)
            std::printf(", %d spaces without any change (a space at a wrap moves nothing)", blank);
        // A letter that never arrived leaves no change of its own: fewer changes than letters
        // tell of letters lost or drawn together.
        if (!m_burstChanges.empty())
            std::printf(", letters shown one by one: %d of %d in the worst burst",
                        *std::min_element(m_burstChanges.begin(), m_burstChanges.end()), m_burstLetters);
        std::printf("\n");
        std::fflush(stdout);
        m_samples.clear();
        m_firsts.clear();
        m_mayShowNothing.clear();
        m_burstChanges.clear();
    }

    /// A burst of `letters` timed to its last change, `milliseconds` (negative when nothing
    /// changed), with `changes` separate changes seen from its first key.
    void recordBurst(double milliseconds, int letters, int changes)
    {
        m_samples.push_back(milliseconds);
        m_firsts.push_back(milliseconds);
        m_burstLetters = letters;
        m_burstChanges.push_back(std::min(changes, letters));
    }

private:
    static double percentile(std::vector<double> values, double fraction)
    {
        if (values.empty())
            return -1;
        std::sort(values.begin(), values.end());
        // Nearest rank.
        const size_t rank = size_t(std::ceil(fraction * double(values.size())));
        return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
    }

    Display *m_display;
    Window m_window;
    WindowWatch m_watch;
    int m_originX = 0;
    int m_originY = 0;
    std::vector<double> m_samples;
    std::vector<double> m_firsts;
    /// The samples that may rightly change no pixel (a space typed where the text wraps).
    std::set<size_t> m_mayShowNothing;
    std::vector<int> m_burstChanges;
    int m_burstLetters = 0;
};

KeySym letterFor(int index)
{
    static const char text[] = "the quick brown fox jumps over a lazy dog ";
    const char c = text[size_t(index) % (sizeof text - 1)];
    return c == ' ' ? XK_space : KeySym(XK_a + (c - 'a'));
}

/// Whether two colours differ by a few steps at most in each channel (shading and rounding).
bool nearColour(unsigned long pixel, unsigned long rgb)
{
    for (int shift : {0, 8, 16}) {
        const int a = int((pixel >> shift) & 0xff);
        const int b = int((rgb >> shift) & 0xff);
        if (std::abs(a - b) > 6)
            return false;
    }
    return true;
}

/// The middle of the longest horizontal runs of pixels of one colour, in window points.
std::optional<std::pair<int, int>> findFill(WindowWatch &watch, unsigned long rgb)
{
    XImage *image = watch.mirror();
    int bestLength = 0;
    int firstRow = 0;
    int lastRow = 0;
    int middle = 0;
    for (int y = 0; y < watch.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= watch.width(); ++x) {
            if (x < watch.width() && nearColour(XGetPixel(image, x, y), rgb)) {
                ++run;
                continue;
            }
            if (run > bestLength) {
                bestLength = run;
                firstRow = lastRow = y;
                middle = x - run / 2;
            } else if (run == bestLength && run > 0 && lastRow == y - 1) {
                lastRow = y;
            }
            run = 0;
        }
    }
    if (bestLength == 0)
        return std::nullopt;
    return std::pair {middle, (firstRow + lastRow) / 2};
}

std::pair<int, int> pointAt(WindowWatch &watch, const char *text)
{
    int x = 0;
    int y = 0;
    if (text[0] == '#') {
        char *end = nullptr;
        const unsigned long rgb = std::strtoul(text + 1, &end, 16);
        watch.rest();
        const auto found = findFill(watch, rgb);
        if (!found) {
            std::fprintf(stderr, "input-probe: nothing in the window has the colour %s\n", text);
            std::exit(1);
        }
        std::tie(x, y) = *found;
        int dx = 0;
        int dy = 0;
        if (*end == '+' && std::sscanf(end + 1, "%d,%d", &dx, &dy) == 2)
            x += dx, y += dy;
        return {x, y};
    }
    if (std::sscanf(text, "%d,%d", &x, &y) != 2) {
        std::fprintf(stderr, "input-probe: %s is no point\n", text);
        std::exit(2);
    }
    return {x, y};
}

const char *argument(char **argv, int index, int argc)
{
    if (index >= argc) {
        std::fprintf(stderr, "input-probe: the last step lacks an argument\n");
        std::exit(2);
    }
    return argv[index];
}

int number(char **argv, int index, int argc)
{
    return std::atoi(argument(argv, index, argc));
}

int runSteps(Probe &probe, int argc, char **argv)
{
    WindowWatch &watch = probe.watch();
    for (int i = 2; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "key") {
            probe.pressChord(argument(argv, ++i, argc));
            watch.rest();
        } else if (step == "move" || step == "click") {
            const auto [x, y] = pointAt(watch, argument(argv, ++i, argc));
            probe.movePointer(x, y);
            if (step == "click") {
                probe.button(true);
                probe.button(false);
            }
            watch.rest();
        } else if (step == "nudge" || step == "type") {
            const std::string name = argument(argv, ++i, argc);
            const int count = number(argv, ++i, argc);
            for (int n = 0; n < count; ++n) {
                const KeySym key = step == "type" ? letterFor(n) : n % 2 == 0 ? XK_Right : XK_Left;
                probe.timed([&] { probe.pressKey(key); });
                if (key == XK_space)
                    probe.mayShowNothing();
            }
            probe.report(name, Unchanged::givesUp);
        } else if (step == "burst" || step == "bursts") {
            const std::string name = argument(argv, ++i, argc);
            const int count = number(argv, ++i, argc);
            const int rate = number(argv, ++i, argc);
            const int times = step == "bursts" ? number(argv, ++i, argc) : 1;
            const auto period = std::chrono::microseconds(1000000 / std::max(rate, 1));
            for (int repeat = 0; repeat < times; ++repeat) {
                const auto start = Clock::now();
                int changes = 0;
                for (int n = 0; n < count; ++n) {
                    while (Clock::now() < start + n * period)
                        if (watch.nextChange(start + n * period))
                            ++changes;
                    watch.tell("key sent");
                    probe.pressKey(letterFor(n));
                }
                const auto lastKey = Clock::now();
                const Change change = watch.follow(lastKey);
                probe.recordBurst(change.last ? millisecondsBetween(lastKey, *change.last) : -1, count,
                                  changes + change.count);
            }
            probe.report(name, Unchanged::givesUp);
        } else if (step == "drag") {
            const std::string name = argument(argv, ++i, argc);
            const auto [x, y] = pointAt(watch, argument(argv, ++i, argc));
            const int count = number(argv, ++i, argc);
            // A press soon after a click on the same place would be a double click.
            usleep(DoubleClickPauseMicroseconds);
            probe.movePointer(x, y);
            probe.button(true);
            watch.rest();
            // Out and back along a diagonal, far enough each step that smart guides rarely
            // hold the graphic where it was.
            for (int n = 0; n < count; ++n) {
                const int out = n < (count + 1) / 2 ? n + 1 : count - n - 1;
                probe.timed([&, x = x, y = y] { probe.movePointer(x + DragStep * out, y + DragStep * out); });
            }
            probe.button(false);
            watch.rest();
            probe.report(name, Unchanged::apart);
        } else if (step == "select") {
            const std::string name = argument(argv, ++i, argc);
            const auto on = pointAt(watch, argument(argv, ++i, argc));
            const auto off = pointAt(watch, argument(argv, ++i, argc));
            const int count = number(argv, ++i, argc);
            for (int n = 0; n < count; ++n) {
                const auto [x, y] = n % 2 == 0 ? on : off;
                probe.movePointer(x, y);
                watch.rest();
                probe.timed([&] {
                    probe.button(true);
                    probe.button(false);
                });
            }
            probe.report(name, Unchanged::givesUp);
        } else {
            std::fprintf(stderr, "input-probe: no step named %s\n", step.c_str());
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: vantatavlo-input-probe TITLE STEP...\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "input-probe: no X display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    int xtestEvent = 0;
    int xtestError = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "input-probe: the X server lacks the damage or test extension\n");
        return 1;
    }
    std::optional<Window> window;
    for (int tries = 0; tries < 600 && !window; ++tries) {
        window = findWindow(display, DefaultRootWindow(display), argv[1]);
        if (!window)
            usleep(100000);
    }
    if (!window) {
        std::fprintf(stderr, "input-probe: no window titled like %s\n", argv[1]);
        return 1;
    }
    int status = 0;
    {
        Probe probe(display, *window, damageEvent);
        std::fprintf(stderr, "input-probe: window \"%s\", %d x %d\n", windowTitle(display, *window).c_str(),
                     probe.watch().width(), probe.watch().height());
        // Whatever the window still draws as it opens settles first.
        probe.watch().rest();
        status = runSteps(probe, argc, argv);
    }
    XCloseDisplay(display);
    return status;
}
