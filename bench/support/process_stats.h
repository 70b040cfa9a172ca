// CPU time and peak memory of a running process, read from /proc.
#pragma once

#include <sys/types.h>

namespace zarvelle::bench {

struct CpuTime {
    double statSeconds = 0;   // utime + stime of all threads, from /proc/<pid>/stat (clock-tick resolution)
    double schedSeconds = 0;  // time on CPU of the live threads, from /proc/<pid>/task/*/schedstat (ns)
};
CpuTime cpuTimeOf(pid_t pid);

// VmHWM, the peak resident set, in KiB; -1 when it cannot be read.
long peakRssKiB(pid_t pid);

// The clock tick of /proc/<pid>/stat in seconds.
double statTickSeconds();

} // namespace zarvelle::bench
