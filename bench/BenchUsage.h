#pragma once

#include <cstdio>
#include <cstring>

// Every benchmark answers --help (or -h) with its usage on standard output before it reads any other
// argument: an option it does not know must never become the data folder it then fills.
inline bool benchAnswersHelp(int argc, char **argv, const char *usage)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}
