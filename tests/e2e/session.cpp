// Starting Xvfb and the game, finding the game's window, XTest input, XGetImage output and the game's end.
#include "session.h"

#include "layout.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Each session runs a private X server, optionally a window manager, and the game as child
// processes, and drives them over one Xlib connection. Construction goes in a fixed order:
// connect, wait for the manager, listen on the root window, start the game, find its window. After
// that, input and screen grabs take client coordinates and shift them by the window's current
// origin. Child processes are started by fork and exec and must be reaped once, so the game's wait
// status is kept after it has been collected. Waiting is done by polling against a deadline.
extern char** environ;

namespace e2e {

namespace {

// Not owned. It is set at the very end of a successful construction and cleared by the destructor
// of the same session, so the failure listener finds null while no session is complete.
GameSession* s_current = nullptr;

// Xlib's default handler ends the process; a test wants to fail instead, so errors are only remembered.
int s_lastXError = 0;
int rememberXError(Display*, XErrorEvent* event)
{
    // Returning lets Xlib carry on: the failing call then reports by its result, such as a null
    // image or a zero status, and the callers here test that.
    s_lastXError = event->error_code;
    return 0;
}

void sleepFor(Millis ms)
{
    std::this_thread::sleep_for(ms);
}

// In a child right after fork(): die with the driver, so that no server or game outlives a crashed test.
void dieWithParent()
{
    // The setting survives exec, so it still holds once the child has become the server or the
    // game. It belongs to the calling process and is not inherited through fork, so the parent
    // cannot set it beforehand.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Gives the raw wait status, to be decoded with WIFEXITED and its kin, or nothing while the child
// still runs and `wait` is false. The kernel hands out a child's status once, so a caller that
// needs it later must store it.
std::optional<int> reap(pid_t pid, bool wait)
{
    int status = 0;
    const pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    if (r == pid)
        return status;
    return std::nullopt;
}

std::string textProperty(Display* dpy, Window w, const char* property, const char* type)
{
    std::string text;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so 256 reads at most 1024 bytes and a longer text is
    // cut there. A property that is not set leaves the result empty.
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, property, False), 0, 256, False, XInternAtom(dpy, type, False),
                           &actual, &format, &count, &after, &data) == Success &&
        data) {
        // The count is in items, and an item is one byte just in format 8; in any other format it
        // would not be the length of the text.
        if (format == 8)
            text.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return text;
}

std::string windowName(Display* dpy, Window w)
{
    const std::string name = textProperty(dpy, w, "_NET_WM_NAME", "UTF8_STRING");
    // The older property is the fallback for a window that has no UTF-8 name.
    return name.empty() ? textProperty(dpy, w, "WM_NAME", "STRING") : name;
}

// The viewable window named "Zarvelle" among the children of `w` or below them, or 0. A manager's frame holds
// it a level or two down; Qt's own unmapped window of that name is passed over.
Window findViewableGameWindow(Display* dpy, Window w, int depth)
{
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, w, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attrs;
        // A window can vanish between the tree query and this call, which then fails and is
        // skipped. Skipping the whole branch of an unviewable window loses nothing, because no
        // descendant of it can be viewable.
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable)
            continue;
        if (windowName(dpy, children[i]) == "Zarvelle")
            found = children[i];
        else if (depth > 0)
            found = findViewableGameWindow(dpy, children[i], depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// The driver's environment, with each of `set` ("NAME=value") in place of any value the driver has.
std::vector<std::string> environmentWith(const std::vector<std::string>& set)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        bool replaced = false;
        // The comparison includes the equals sign: "DISPLAY=:5" drops the driver's "DISPLAY=:0"
        // but keeps a variable whose name merely begins with DISPLAY.
        for (const std::string& s : set)
            replaced = replaced || v.starts_with(s.substr(0, s.find('=') + 1));
        if (!replaced)
            env.emplace_back(v);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// The pointers lead into `strings`, which must stay alive and unchanged while they are used. The
// closing null is how exec finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs `argv` (found on PATH) with `env`, its input from /dev/null and its output and errors into `logPath`.
pid_t spawnLogged(std::vector<std::string> argv, std::vector<std::string> env, const std::string& logPath)
{
    // Both tables are built before the fork, so the child has nothing left to allocate for them.
    std::vector<char*> args = pointersTo(argv);
    std::vector<char*> envp = pointersTo(env);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dieWithParent();
        // Output and errors share this one open file and so one write position, which keeps them
        // from overwriting each other. Truncation drops the log of an earlier run.
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        dup2(log, 1);
        dup2(log, 2);
        execvpe(args[0], args.data(), envp.data());
        // Reached when exec fails. Unlike exit, it runs none of the driver's exit handlers and
        // does not flush the copies of its output buffers; 127 is the shell's status for a command
        // not found.
        _exit(127);
    }
    return pid;
}

// Asks politely first, then kills; always reaps.
void stop(pid_t pid)
{
    // To kill(), zero or a negative number means a process group, which could include the driver
    // itself.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto start = Clock::now();
    // A child that obeys is noticed within about 5 ms; one that ignores SIGTERM for 3 seconds is
    // killed, and the wait that follows may then block because SIGKILL cannot be ignored.
    while (!reap(pid, false)) {
        if (secondsSince(start) > 3) {
            ::kill(pid, SIGKILL);
            reap(pid, true);
            break;
        }
        sleepFor(Millis(5));
    }
}

} // namespace

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// One shared, writable object: main() fills it from the command line before the tests run, and
// sessions read it later.
Paths& paths()
{
    static Paths p;
    return p;
}

XServer::XServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        dieWithParent();
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // The write end keeps its number through exec, so it can be passed to Xvfb as text.
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The driver must give up its own copy of the write end; otherwise read() would never see the
    // end of the pipe when Xvfb dies early.
    close(fds[1]);
    // Xvfb writes its display number once it takes connections.
    std::string number;
    const auto start = Clock::now();
    // The newline marks a complete number, since one read may deliver just part of it. Each poll
    // waits at most 100 ms, so the 20-second limit is checked even when nothing arrives.
    while (number.find('\n') == std::string::npos && secondsSince(start) < 20) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        ::kill(m_pid, SIGKILL);
        // The destructor does not run for a constructor that throws, so the child has to be
        // collected here.
        reap(m_pid, true);
        throw std::runtime_error("Xvfb did not report a display number");
    }
    // "7\n" becomes ":7", the form that XOpenDisplay and DISPLAY take.
    m_display = ":" + number.substr(0, number.find('\n'));
}

XServer::~XServer()
{
    stop(m_pid);
}

Openbox::Openbox(const std::string& display, const std::string& dir)
{
    // Opening the log creates the file but not its directory, so this comes first. The constructor
    // returns as soon as the process is forked; waitForWindowManager() finds out when it is ready.
    std::filesystem::create_directories(dir);
    const std::string logPath = dir + "/openbox.log";
    // No user settings: the stock configuration, and nothing written to the home directory.
    m_pid = spawnLogged(
        {"openbox", "--sm-disable"},
        environmentWith({"DISPLAY=" + display, "XDG_CONFIG_HOME=" + dir + "/config", "XDG_CACHE_HOME=" + dir + "/cache"}),
        logPath);
}

Openbox::~Openbox()
{
    stop(m_pid);
}

GameSession::GameSession(const std::string& name, WindowManager manager)
{
    // Up to 100 tries with 20 ms between them, about two seconds of waiting in all.
    for (int attempt = 0; attempt < 100 && !m_dpy; ++attempt) {
        m_dpy = XOpenDisplay(m_server.display().c_str());
        if (!m_dpy)
            sleepFor(Millis(20));
    }
    if (!m_dpy)
        throw std::runtime_error("cannot connect to " + m_server.display());
    XSetErrorHandler(rememberXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_dpy, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST");
    m_root = DefaultRootWindow(m_dpy);

    // Names of parameterized tests contain slashes, which would otherwise be taken as directories
    // in the log path.
    std::string safe = name;
    for (char& c : safe)
        if (c == '/')
            c = '_';
    std::filesystem::create_directories(paths().logs);
    m_logPath = paths().logs + "/" + safe + ".log";
    try {
        if (manager == WindowManager::Openbox) {
            const std::string dir = paths().logs + "/" + safe + ".openbox";
            m_manager.emplace(m_server.display(), dir);
            // The manager must be at work before the game maps its window, or the window could
            // appear unmanaged first.
            waitForWindowManager(dir + "/openbox.log");
        }
        // From before the game starts, so that its window's first map and every move after it are seen.
        XSelectInput(m_dpy, m_root, SubstructureNotifyMask);
        startGame();
        m_window = findGameWindow(Millis(30000));
    } catch (...) {
        // As the destructor will not run after a throw, the game and the connection are released
        // by hand. kill() does nothing if the game was never started.
        kill();
        XCloseDisplay(m_dpy);
        throw;
    }
    s_current = this;
}

bool GameSession::waitForTitleScreen()
{
    // Drawn once the last title picture and the green "&Start" are on the screen.
    return waitUntil(
        [this] {
            const Image img = grabWindow();
            // Slots 0 and 111 are the first and last of the grid, with corners at (8, 88) and
            // (840, 536). The button covers 249 x 25 = 6225 pixels, so more than 1000 green ones
            // means that it is painted, whatever its caption and bevel take away.
            return !img.allOf(layout::slot(111), black) && !img.allOf(layout::slot(0), black) &&
                   img.count(layout::startButton.rect, layout::buttonGreen) > 1000;
        },
        Millis(20000), Millis(20));
}

GameSession::~GameSession()
{
    if (gameRunning())
        kill();
    if (m_dpy)
        XCloseDisplay(m_dpy);
    if (s_current == this)
        s_current = nullptr;
}

GameSession* GameSession::current()
{
    return s_current;
}

void GameSession::waitForWindowManager(const std::string& logPath)
{
    // Ready once it answers a request: its check window alone shows only that it has begun to start.
    const Window probe = XCreateSimpleWindow(m_dpy, m_root, 0, 0, 10, 10, 0, 0, 0);
    const Atom request = XInternAtom(m_dpy, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(m_dpy, "_NET_FRAME_EXTENTS", False);
    const bool ready = waitUntil(
        [&] {
            // The request is sent anew on each round, because one sent before the manager listens
            // is lost.
            XEvent event;
            std::memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = probe;
            event.xclient.message_type = request;
            event.xclient.format = 32;
            // Sent to the root with these masks, the message reaches the client that has claimed
            // substructure redirection there, which is the window manager.
            XSendEvent(m_dpy, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
            XSync(m_dpy, False);
            Atom actual = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(m_dpy, probe, extents, 0, 4, False, XA_CARDINAL, &actual, &format, &count, &after,
                               &data);
            if (data)
                XFree(data);
            // The answer is four numbers, one for each side of the frame. Zero widths would do as
            // well, since what counts is that there was an answer.
            return format == 32 && count == 4;
        },
        Millis(20000), Millis(20));
    XDestroyWindow(m_dpy, probe);
    XSync(m_dpy, False);
    if (!ready)
        throw std::runtime_error("openbox did not start; see " + logPath);
}

void GameSession::startGame()
{
    // The game's environment is the driver's, with only the display and the platform plugin set.
    m_game = spawnLogged({paths().game}, environmentWith({"DISPLAY=" + m_server.display(), "QT_QPA_PLATFORM=xcb"}),
                         m_logPath);
}

XID GameSession::findGameWindow(Millis timeout)
{
    const auto start = Clock::now();
    while (secondsSince(start) * 1000 < static_cast<double>(timeout.count())) {
        if (const Window found = findViewableGameWindow(m_dpy, m_root, 2))
            return found;
        // Ends the wait at once when the game has crashed or could not be run, instead of using up
        // the whole timeout.
        if (!gameRunning())
            throw std::runtime_error("the game ended before its window showed; see " + m_logPath);
        sleepFor(Millis(20));
    }
    throw std::runtime_error("no window named \"Zarvelle\" appeared");
}

std::string GameSession::wmName() const
{
    return textProperty(m_dpy, m_window, "WM_NAME", "STRING");
}

std::string GameSession::netWmName() const
{
    return textProperty(m_dpy, m_window, "_NET_WM_NAME", "UTF8_STRING");
}

// Returns the images in the order of the property, and an empty list if it is not set. An image
// whose stated size does not fit the remaining data ends the list; those before it are kept.
std::vector<IconImage> GameSession::icons() const
{
    std::vector<IconImage> icons;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_dpy, m_window, XInternAtom(m_dpy, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &actual, &format, &count, &after, &data) != Success ||
        !data)
        return icons;
    // Format 32 arrives as one long per item: width, height, then width x height ARGB pixels, image after image.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    size_t i = 0;
    // A 16 x 16 icon takes 2 + 256 = 258 items, so the next one begins at index 258. At least two
    // items must remain for a width and a height to be read.
    while (format == 32 && i + 2 <= count) {
        IconImage icon;
        icon.width = static_cast<int>(items[i]);
        icon.height = static_cast<int>(items[i + 1]);
        const size_t n = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
        i += 2;
        if (icon.width <= 0 || icon.height <= 0 || i + n > count)
            break;
        // A long may have 64 bits while the pixel uses the lower 32, hence the narrowing.
        for (size_t k = 0; k < n; ++k)
            icon.argb.push_back(static_cast<uint32_t>(items[i + k]));
        i += n;
        icons.push_back(std::move(icon));
    }
    XFree(data);
    return icons;
}

void GameSession::resizeWindow(int width, int height)
{
    XResizeWindow(m_dpy, m_window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Shows that the server has taken the request, not that the window has its new size: a manager
    // may still have to act on it, and the game has yet to redraw.
    XSync(m_dpy, False);
}

// Asked of the server each time, as the window may have moved since the last step.
Point GameSession::origin() const
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_dpy, m_window, m_root, 0, 0, &x, &y, &child);
    return {x, y};
}

Rect GameSession::windowGeometry() const
{
    XWindowAttributes attrs;
    XGetWindowAttributes(m_dpy, m_window, &attrs);
    // The attributes give a position relative to the parent, which is a frame under a window
    // manager, so the place on the screen comes from origin().
    const Point o = origin();
    return {o.x, o.y, attrs.width, attrs.height};
}

// Brings m_topLevels up to date from the events already queued, without waiting for more. A
// window's `places` lists where it was when it was mapped and each change of place or size while
// mapped.
void GameSession::takeEvents()
{
    while (XPending(m_dpy) > 0) {
        XEvent e;
        XNextEvent(m_dpy, &e);
        switch (e.type) {
        case CreateNotify: {
            const XCreateWindowEvent& c = e.xcreatewindow;
            // The border lies outside the width and height and is counted on both sides: a width
            // of 100 with a border of 1 takes up 102 pixels.
            if (c.parent == m_root)
                m_topLevels[c.window].at = {c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width};
            break;
        }
        case ConfigureNotify: {
            const XConfigureEvent& c = e.xconfigure;
            if (c.event != m_root)
                break;
            TopLevel& top = m_topLevels[c.window];
            const Rect at{c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width};
            // A restacking alone changes no place.
            if (at == top.at)
                break;
            // Recorded even while unmapped: a window created at (0, 0) and moved to (50, 40)
            // before its first map gets (50, 40) as its first place.
            top.at = at;
            if (top.mapped)
                top.places.push_back(at);
            break;
        }
        case MapNotify:
            if (e.xmap.event == m_root) {
                TopLevel& top = m_topLevels[e.xmap.window];
                top.mapped = true;
                // Each map adds an entry, so a window hidden and shown again at the same spot has
                // that spot twice.
                top.places.push_back(top.at);
            }
            break;
        case UnmapNotify:
            if (e.xunmap.event == m_root)
                m_topLevels[e.xunmap.window].mapped = false;
            break;
        case ReparentNotify:
            // Taken into a frame, it is no top-level any more.
            if (e.xreparent.event == m_root && e.xreparent.parent != m_root)
                m_topLevels.erase(e.xreparent.window);
            break;
        case DestroyNotify:
            if (e.xdestroywindow.event == m_root)
                m_topLevels.erase(e.xdestroywindow.window);
            break;
        default:
            break;
        }
    }
}

// Returns the places of the top-level window that holds the game: the game's own window without a
// manager, otherwise the frame around it. The list is empty if the tree cannot be read or that
// window is not recorded.
std::vector<Rect> GameSession::topLevelPlaces()
{
    takeEvents();
    Window top = m_window;
    for (;;) {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_dpy, top, &rootReturn, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        // The ancestor directly below the root is the one whose events the root selection
        // delivers.
        if (parent == m_root || parent == 0)
            break;
        top = parent;
    }
    const auto it = m_topLevels.find(top);
    return it == m_topLevels.end() ? std::vector<Rect>{} : it->second.places;
}

namespace {

// Reads `onScreen` from the window `from` and labels the pixels with the area `as`; both must have
// the same size, since the pixels are stored row by row for that width.
Image readImage(Display* dpy, Window from, const Rect& onScreen, const Rect& as)
{
    XImage* x = XGetImage(dpy, from, onScreen.x, onScreen.y, static_cast<unsigned>(onScreen.w),
                          static_cast<unsigned>(onScreen.h), AllPlanes, ZPixmap);
    if (!x)
        throw std::runtime_error("XGetImage failed for " + describe(onScreen));
    // The loop below reads one 32-bit word per pixel with red, green and blue in the order of Rgb,
    // so any other layout is refused.
    if (x->bits_per_pixel != 32 || x->red_mask != 0xff0000 || x->green_mask != 0xff00 || x->blue_mask != 0xff) {
        XDestroyImage(x);
        throw std::runtime_error("the screen is not 24-bit RGB");
    }
    std::vector<Rgb> pixels(static_cast<size_t>(onScreen.w * onScreen.h));
    for (int y = 0; y < onScreen.h; ++y) {
        // Rows are found by bytes_per_line, as the server may pad them.
        const auto* row = reinterpret_cast<const uint32_t*>(x->data + y * x->bytes_per_line);
        // The top byte is not part of the colour and is cleared, so that pixels compare equal to
        // Rgb constants.
        for (int i = 0; i < onScreen.w; ++i)
            pixels[static_cast<size_t>(y * onScreen.w + i)] = row[i] & 0xffffff;
    }
    XDestroyImage(x);
    return {as, std::move(pixels)};
}

} // namespace

Image GameSession::grab(const Rect& r) const
{
    const Point o = origin();
    // With the window at (100, 50), the client pixel (8, 88) is read at (108, 138) of the root,
    // yet at(8, 88) finds it in the image. Reading the root gives what is on the screen, including
    // anything that covers the window.
    return readImage(m_dpy, m_root, r.moved(o.x, o.y), r);
}

Image GameSession::grabWindow() const
{
    // The area is the fixed client size of the layout, even after the window has been resized.
    return grab(layout::client);
}

Image GameSession::grabScreen() const
{
    const Rect all{0, 0, DisplayWidth(m_dpy, 0), DisplayHeight(m_dpy, 0)};
    return readImage(m_dpy, m_root, all, all);
}

void GameSession::moveTo(Point p)
{
    const Point o = origin();
    // Screen -1 means the one the pointer is on. The last argument of the XTest calls is a delay
    // in milliseconds, and CurrentTime is 0, so they act at once.
    XTestFakeMotionEvent(m_dpy, -1, o.x + p.x, o.y + p.y, CurrentTime);
    XSync(m_dpy, False);
}

void GameSession::click(Point p)
{
    // The pointer must be there first, because a button event carries no position of its own.
    moveTo(p);
    XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
    XSync(m_dpy, False);
}

void GameSession::pressAlt(char letter)
{
    const KeySym sym = XStringToKeysym(std::string(1, letter).c_str());
    const KeyCode alt = XKeysymToKeycode(m_dpy, XK_Alt_L);
    const KeyCode key = XKeysymToKeycode(m_dpy, sym);
    // Key code 0 means that no key of the current keyboard map gives the symbol.
    if (!alt || !key)
        throw std::runtime_error(std::string("no key code for Alt+") + letter);
    // The letter goes down and up while Alt is held, so the game sees a shortcut and no key stays
    // pressed for later steps.
    XTestFakeKeyEvent(m_dpy, alt, True, CurrentTime);
    XTestFakeKeyEvent(m_dpy, key, True, CurrentTime);
    XTestFakeKeyEvent(m_dpy, key, False, CurrentTime);
    XTestFakeKeyEvent(m_dpy, alt, False, CurrentTime);
    XSync(m_dpy, False);
}

void GameSession::requestClose()
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = XInternAtom(m_dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window, so this
    // works without a window manager too. The game may still refuse or delay the close;
    // waitForExit() tells what came of it.
    XSendEvent(m_dpy, m_window, False, NoEventMask, &event);
    XSync(m_dpy, False);
}

bool GameSession::gameRunning()
{
    // Once the status is stored the child is gone and must not be waited for again.
    if (m_game <= 0 || m_waitStatus)
        return false;
    m_waitStatus = reap(m_game, false);
    return !m_waitStatus;
}

Exit GameSession::waitForExit(Millis timeout)
{
    Exit exit;
    const auto start = Clock::now();
    while (gameRunning() && secondsSince(start) * 1000 < static_cast<double>(timeout.count()))
        sleepFor(Millis(2));
    // Taken before the status is looked at, so it is set after a timeout as well.
    exit.seconds = secondsSince(start);
    if (!m_waitStatus)
        return exit;
    exit.ended = true;
    exit.normal = WIFEXITED(*m_waitStatus);
    // The meaning depends on `normal`: an exit code if true, otherwise the signal that ended the
    // game, such as 9 for SIGKILL.
    exit.status = exit.normal ? WEXITSTATUS(*m_waitStatus) : WTERMSIG(*m_waitStatus);
    return exit;
}

void GameSession::kill()
{
    // Also keeps the signal from reaching a process that has been given the number of a game
    // already reaped.
    if (!gameRunning())
        return;
    ::kill(m_game, SIGKILL);
    m_waitStatus = reap(m_game, true);
}

// Reads the log afresh on each call, so it can be used while the game runs and then gives what has
// been written so far.
std::string GameSession::gameOutput() const
{
    std::ifstream in(m_logPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool GameSession::waitUntil(const std::function<bool()>& done, Millis timeout, Millis every)
{
    const auto start = Clock::now();
    for (;;) {
        // Tested before the time is, so the condition gets at least one try even with a timeout of
        // zero, and one more after the last sleep.
        if (done())
            return true;
        if (secondsSince(start) * 1000 >= static_cast<double>(timeout.count()))
            return false;
        sleepFor(every);
    }
}

// Picks out the lines that announce a report, in their order, without the stack traces below them.
// A line that matches several of the patterns is listed once.
std::vector<std::string> sanitizerReports(const std::string& output)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos || line.find("LeakSanitizer") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

} // namespace e2e
