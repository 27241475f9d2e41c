#pragma once

struct pg_conn;

namespace db {

class StatementProgress;

namespace pg {

// Waits for the answer to a statement sent asynchronously, on the connection's socket with a short
// timeout, so that the caller's progress is told while the server works (or waits on a lock) and
// may stop it: the server is then sent libpq's cancel request, and the wait goes on until it answers.
// A signal that interrupts the wait only makes the progress be asked sooner.
class StatementWait
{
public:
    static constexpr int kTickMs = 50;
    // A cancel the server has not answered within this time is sent again.
    static constexpr int kCancelAgainMs = 1000;

    StatementWait(pg_conn *connection, StatementProgress *progress);
    ~StatementWait();
    StatementWait(const StatementWait &) = delete;
    StatementWait &operator=(const StatementWait &) = delete;

    // Returns once a result can be read without blocking: true, or false when the connection failed.
    bool untilReady();
    bool cancelled() const { return m_cancelSent; }

private:
    void tell();
    void sendCancel();

    pg_conn *m_connection;
    StatementProgress *m_progress;
    bool m_cancelSent = false;
    long long m_cancelSentAt = 0;
};

} // namespace pg
} // namespace db
