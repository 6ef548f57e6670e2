// One figure of the process's /proc/self/status, for tests and benchmarks.
#pragma once

#include <cstdio>
#include <cstring>

namespace testsupport {

// The kilobytes a line such as "VmRSS:" gives, or 0 when there is none.
inline double StatusKilobytes(const char* field)
{
    FILE* f = fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const size_t length = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, length) == 0 && sscanf(line + length, "%lf", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

// Resident memory of the process, in megabytes.
inline double ResidentMegabytes() { return StatusKilobytes("VmRSS:") / 1024.0; }

} // namespace testsupport
