// Readers of /proc/<pid>/stat, /proc/<pid>/task/*/schedstat and /proc/<pid>/status.
#include "process_stats.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zarvelle::bench {

// Measures a process from outside by parsing the text the kernel publishes under /proc. One call
// takes CPU time by two routes, whole-process clock ticks from stat and per-thread nanoseconds
// from schedstat. Nothing is kept between calls, so the cost of an interval needs two readings and
// a subtraction.
double statTickSeconds()
{
    return 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

CpuTime cpuTimeOf(pid_t pid)
{
    CpuTime t;
    const std::string dir = "/proc/" + std::to_string(pid);
    {
        std::ifstream in(dir + "/stat");
        std::string line;
        std::getline(in, line);
        // The command name may hold blanks and parentheses; the fields that follow start after the last ')'.
        const auto close = line.rfind(')');
        if (close != std::string::npos) {
            std::istringstream rest(line.substr(close + 2));
            std::string field;
            unsigned long long utime = 0, stime = 0;
            // Fields 3 to 13 come before utime (14) and stime (15).
            for (int i = 3; i <= 13; ++i)
                rest >> field;
            rest >> utime >> stime;
            // At 100 ticks a second, utime 250 and stime 50 give 3.0 s.
            t.statSeconds = static_cast<double>(utime + stime) * statTickSeconds();
        }
    }
    std::error_code ec;
    // With ec, a task directory that cannot be opened gives an empty loop, and schedSeconds stays
    // 0.
    for (const auto& task : std::filesystem::directory_iterator(dir + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        // A thread that ended after being listed adds nothing.
        if (in >> ns)
            t.schedSeconds += static_cast<double>(ns) * 1e-9;
    }
    return t;
}

long peakRssKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmHWM:") {
            long kib = -1;
            in >> kib;
            return kib;
        }
        // Drops the rest of the line so that the next token read is again a key.
        std::string rest;
        std::getline(in, rest);
    }
    return -1;
}

} // namespace zarvelle::bench
