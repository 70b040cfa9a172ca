// Starting and stopping private X servers and the programs measured in them.
#include "private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

// The benchmark's own environment, from which those of the X server and the measured programs are
// copied.
extern char** environ;

namespace zarvelle::bench {

namespace {

// The result points into the given strings and ends with the null that exec-style calls need. It
// is valid only while those strings live unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Takes both lists by value, since the spawn call wants writable char pointers; the copies last
// until it has returned.
pid_t spawnWith(const std::string& path, std::vector<std::string> argv, std::vector<std::string> env, int displayFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // dup2 clears close-on-exec on the copy, so only this child keeps the pipe.
    if (displayFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
    auto args = pointers(argv);
    auto envp = pointers(env);
    pid_t pid = -1;
    // Returns its error number directly and does not report through errno, hence strerror(rc).
    const int rc = posix_spawnp(&pid, path.c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
    return pid;
}

} // namespace

PrivateXServer::PrivateXServer(int width, int height) : m_width(width), m_height(height)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_pid = spawnWith("Xvfb", {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-br", "-noreset"},
                      env, fds[1]);
    // With our copy of the write end closed, read returns 0 as soon as Xvfb exits, and the loop
    // need not wait for the deadline.
    close(fds[1]);

    // Xvfb writes its display number and a newline once it takes connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The number can arrive in pieces, so only the newline shows that it is complete: "99" and a
    // newline become ":99".
    while (number.empty() || number.back() != '\n') {
        // Worked out anew on each pass, so several short reads share the one limit of 20 s.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        // The destructor does not run when a constructor throws, so the server has to be stopped
        // here.
        stopProcess(m_pid);
        throw std::runtime_error("Xvfb did not report a display");
    }
    number.pop_back();
    m_display = ":" + number;
}

PrivateXServer::~PrivateXServer()
{
    if (m_pid > 0)
        stopProcess(m_pid);
}

std::vector<std::string> environmentFor(const std::string& display)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        // The inherited settings are dropped before the new ones are added, which leaves one entry
        // for each and keeps Qt programs off a Wayland desktop.
        if (s.starts_with("DISPLAY=") || s.starts_with("WAYLAND_DISPLAY=") || s.starts_with("QT_QPA_PLATFORM="))
            continue;
        env.push_back(s);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=xcb");
    return env;
}

pid_t spawn(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    return spawnWith(path, args, env, -1);
}

void stopProcess(pid_t pid)
{
    // To kill(), 0 and negative numbers mean whole groups of processes, so they must not get
    // through.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // About one second, 100 checks of 10 ms, to end in good order. ECHILD means there is no such
    // child left to wait for.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // Blocks until the killed child is reaped, so no zombie remains.
    waitpid(pid, nullptr, 0);
}

} // namespace zarvelle::bench
