// A private Xvfb with the real game running in it: input through XTest, output read back with XGetImage.
#pragma once

#include "image.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Xlib's own declarations, so that users of this header need not include Xlib and its macros.
typedef struct _XDisplay Display;
typedef unsigned long XID;

namespace e2e {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

double secondsSince(Clock::time_point t);

// Where the driver finds the game and puts what it leaves behind; set once from the command line.
struct Paths {
    std::string game;      // the built game binary, run unchanged
    std::string cards;     // the card artwork the game was built with
    std::string failures;  // screenshots of failing moments
    std::string logs;      // the game's output, one file per test
};
Paths& paths();

// One image of the window's icon as _NET_WM_ICON offers it: ARGB, row by row.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

struct Exit {
    bool ended = false;     // within the time allowed
    bool normal = false;    // exited rather than killed by a signal
    int status = -1;        // exit status, or the signal number
    double seconds = 0;     // from the request to the end
};

// Xvfb on a display number of its own choosing (-displayfd), killed with the driver if the driver dies.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

enum class WindowManager { None, Openbox };

// openbox managing a display's windows, with its settings and cache in `dir` rather than the user's home.
class Openbox {
public:
    Openbox(const std::string& display, const std::string& dir);
    ~Openbox();
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

private:
    pid_t m_pid = -1;
};

class GameSession {
public:
    // Starts an X server, the window manager if one is asked for, and the game, and finds the game's window;
    // `name` names the logs.
    explicit GameSession(const std::string& name, WindowManager manager = WindowManager::None);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The session of the running test, for the failure screenshots.
    static GameSession* current();

    bool waitForTitleScreen();

    Display* display() const { return m_dpy; }
    XID window() const { return m_window; }
    Point origin() const;      // the client area's top-left corner on the screen
    Rect windowGeometry() const;  // on the screen
    // Where the screen's top-level window that holds the game's window stood, border included: first when it
    // was mapped, then after each move or resize. It is the manager's frame, or with no manager the window.
    std::vector<Rect> topLevelPlaces();

    // The caption as the window's WM_NAME and as its _NET_WM_NAME.
    std::string wmName() const;
    std::string netWmName() const;
    std::vector<IconImage> icons() const;
    // What a window manager does when the player drags the window's border.
    void resizeWindow(int width, int height);

    // Pixels of the client area (window coordinates), and of the whole screen.
    Image grab(const Rect& r) const;
    Image grabWindow() const;
    Image grabScreen() const;

    // What a player does: move the mouse, click the left button, press Alt with a letter.
    void moveTo(Point p);
    void click(Point p);
    void pressAlt(char letter);
    // What a window manager sends when the player closes the window.
    void requestClose();

    bool gameRunning();
    Exit waitForExit(Millis timeout);
    void kill();
    std::string gameOutput() const;
    const std::string& logPath() const { return m_logPath; }

    // Polls until `done` holds or the time is up; returns whether it held.
    static bool waitUntil(const std::function<bool()>& done, Millis timeout, Millis every = Millis(5));

private:
    struct TopLevel {
        Rect at;
        bool mapped = false;
        std::vector<Rect> places;
    };

    void waitForWindowManager(const std::string& logPath);
    void startGame();
    XID findGameWindow(Millis timeout);
    // Reads the root's SubstructureNotify events that came so far into m_topLevels.
    void takeEvents();

    XServer m_server;
    std::optional<Openbox> m_manager;
    std::map<XID, TopLevel> m_topLevels;
    Display* m_dpy = nullptr;
    XID m_root = 0;
    XID m_window = 0;
    pid_t m_game = -1;
    std::optional<int> m_waitStatus;
    std::string m_logPath;
};

// Sanitizer reports found in the game's output, if any.
std::vector<std::string> sanitizerReports(const std::string& output);

} // namespace e2e
