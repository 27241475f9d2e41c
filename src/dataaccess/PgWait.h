#pragma once

struct pg_conn;
struct pg_result;

namespace db {

class StatementProgress;

namespace pg {

// Waits for the answer to a statement sent asynchronously, on the connection's socket with a short
// timeout, so that the caller's progress is told while the server works (or waits on a lock) and
// may stop it: the server is then sent libpq's cancel request. A server that does not answer the
// cancel (a frozen backend, a network gone without a reset) is left with its statement after
// kGiveUpMs: control goes back to the caller, which must then leave the connection alone.
// A signal that interrupts the wait only makes the progress be asked sooner.
class StatementWait
{
public:
    static constexpr int kTickMs = 50;
    // A cancel the server has not answered within this time is sent again.
    static constexpr int kCancelAgainMs = 1000;
    // How long after the first cancel the wait gives up on the server's answer.
    static constexpr int kGiveUpMs = 1500;

    // `limitMs` > 0 cancels the statement by itself after that long (the library's own clean-up
    // statements, which nobody is there to cancel).
    StatementWait(pg_conn *connection, StatementProgress *progress, int limitMs = 0);
    ~StatementWait();
    StatementWait(const StatementWait &) = delete;
    StatementWait &operator=(const StatementWait &) = delete;

    // Returns once a result can be read without blocking: true, or false when the connection failed
    // or the wait gave up on the server.
    bool untilReady();
    bool cancelled() const { return m_cancelSent; }
    // The server never answered the cancel: its statement may still be running on the connection.
    bool abandoned() const { return m_abandoned; }

private:
    void tell();
    void sendCancel();

    pg_conn *m_connection;
    StatementProgress *m_progress;
    long long m_startedAt = 0;
    int m_limitMs = 0;
    bool m_cancelSent = false;
    bool m_abandoned = false;
    long long m_firstCancelAt = 0;
    long long m_cancelSentAt = 0;
};

// Every result of what was sent, read as the server gives them: the first failure, or the last
// result (null when the connection failed or the wait gave up before any came). The caller owns it.
pg_result *collectResults(pg_conn *connection, StatementWait &wait);

// Whether the connection still carries a statement the library gave up on; reads whatever answer
// has come in the meantime without waiting for more.
bool stillBusy(pg_conn *connection);

} // namespace pg
} // namespace db
