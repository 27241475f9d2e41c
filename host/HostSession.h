#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "dataaccess/Connection.h"

// The ERP's own session on its database (a SQLite stand-in folder, or a PostgreSQL server when a
// conninfo is given): opened as a login, with a current company, and the rows through which it
// passes its connection parameters to a plug-in before handing over the handle.
class HostSession
{
public:
    // `dir` is the SQLite folder; with a `pgConnInfo` the session is on that server instead.
    HostSession(const QString &dir, const QString &login, int company, const QString &pgConnInfo = {}); // throws

    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    db::Connection handle() const { return m_db; }

    // The marked rows, in the order the library must read them. No secret is ever among them.
    QList<QPair<QString, QString>> parameterRows() const;
    void writeParameterRows();

private:
    QString m_dir;
    QString m_login;
    int m_company;
    db::Connection m_db;
};
