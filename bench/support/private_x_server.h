// A private Xvfb for one benchmark, on a display number that the server picks itself.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zarvelle::bench {

class PrivateXServer {
public:
    // Starts Xvfb with one screen of width x height at 24 bits; throws std::runtime_error when it cannot.
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& display() const { return m_display; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    int m_width;
    int m_height;
};

// The current environment with DISPLAY set and the Qt platform forced to xcb, for a child process.
std::vector<std::string> environmentFor(const std::string& display);

// Starts a program with the given environment, stdout and stderr to /dev/null; throws when it cannot.
pid_t spawn(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env);

// SIGTERM, then SIGKILL if it has not gone within a second; reaps it.
void stopProcess(pid_t pid);

} // namespace zarvelle::bench
