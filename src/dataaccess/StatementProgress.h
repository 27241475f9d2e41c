#pragma once

namespace db {

// Told now and then while a statement of its connection runs, from inside the database's own
// stepping: it may show progress and decides whether the statement goes on. It must not throw nor
// run statements of its own.
class StatementProgress
{
public:
    virtual ~StatementProgress() = default;
    // False interrupts the running statement, which then fails with StatementCancelled.
    virtual bool proceed() = 0;
    // Before the next proceed(): whether the statement is waiting for a lock held by another session
    // (SQLite's busy wait) rather than working.
    virtual void lockWait(bool waiting) { (void)waiting; }
};

} // namespace db
