#pragma once

#include "dataaccess/StatementProgress.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QWidget;

namespace db {
class Database;
}

namespace report {

class QueryWaitDialog;

// Watches the statements of a connection for as long as it lives: once one has run (or waited for a
// lock another session holds) for half a second it shows QueryWaitDialog over `owner` and, a few times a second, updates it and lets the
// application process its events, from within the database's own stepping; "Cancela" interrupts
// the statement (db::StatementCancelled). The dialog is modal, so the user can reach nothing else
// meanwhile. Any progress the connection had (a batch's cancel) is still asked, and put back after.
class QueryWait : public db::StatementProgress
{
public:
    static constexpr qint64 kShowAfterMs = 500;
    static constexpr qint64 kRefreshEveryMs = 50;

    QueryWait(db::Database &database, QWidget *owner);
    ~QueryWait() override;
    QueryWait(const QueryWait &) = delete;
    QueryWait &operator=(const QueryWait &) = delete;

    bool proceed() override;
    void lockWait(bool waiting) override { m_lockWait = waiting; }

private:
    db::Database &m_database;
    db::StatementProgress *m_previous;
    QPointer<QWidget> m_owner;
    QElapsedTimer m_clock;
    qint64 m_lastRefresh = 0;
    std::unique_ptr<QueryWaitDialog> m_dialog;
    bool m_cancelled = false;
    bool m_lockWait = false;
};

} // namespace report
