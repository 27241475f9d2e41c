#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct sqlite3;

// The ERP's own session on its database: opened as a login, with a current company, and the rows
// through which it passes its connection parameters to a plug-in before handing over the handle.
class HostSession
{
public:
    HostSession(const QString &dir, const QString &login, int company); // throws on failure
    ~HostSession();
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    sqlite3 *handle() const { return m_db; }

    // The marked rows, in the order the library must read them. No secret is ever among them.
    QList<QPair<QString, QString>> parameterRows() const;
    void writeParameterRows();

private:
    void exec(const QString &sql);

    QString m_dir;
    QString m_login;
    int m_company;
    sqlite3 *m_db = nullptr;
};
