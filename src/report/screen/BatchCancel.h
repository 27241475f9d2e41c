#pragma once

#include "dataaccess/StatementProgress.h"

namespace report {

// A request to stop the report being written without a window, made from outside the run (a
// signal handler of the host): the running statement is interrupted and the run ends before any
// file takes its final name.
class BatchCancel : public db::StatementProgress
{
public:
    // Safe inside a signal handler: it only stores a lock-free flag.
    static void request() noexcept;
    static bool requested() noexcept;
    // Forgets an earlier request; each run starts afresh.
    static void reset() noexcept;

    bool proceed() override { return !requested(); }
};

} // namespace report
