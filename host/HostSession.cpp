#include "HostSession.h"

#include "hostdb/HostDatabase.h"
#include "hostpg/PgExec.h"
#include "hostpg/PgHostDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

HostSession::HostSession(const QString &dir, const QString &login, int company, const QString &pgConnInfo)
    : m_dir(pgConnInfo.isEmpty() ? dir : QStringLiteral("PostgreSQL")), m_login(login), m_company(company)
{
    if (!pgConnInfo.isEmpty()) {
        pg_conn *c = hostpg::openSession(pgConnInfo, login);
        m_db = c;
        try {
            hostpg::exec(c, "SELECT talvo.pkg_talvo_set_empresa($1::NUMERIC)", {QByteArray::number(company)},
                         QStringLiteral("Empresa da sessão"));
        } catch (...) {
            hostpg::closeSession(c);
            throw;
        }
        return;
    }
    sqlite3 *db = hostdb::openSession(dir, login);
    m_db = db;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"TALVO.PKG_TALVO.SET_EMPRESA\"(?)", -1, &s, nullptr);
    sqlite3_bind_int(s, 1, company);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) {
        const std::string message = sqlite3_errmsg(db);
        hostdb::closeSession(db);
        throw std::runtime_error(message);
    }
}

HostSession::~HostSession()
{
    if (m_db.postgres())
        hostpg::closeSession(m_db.postgres());
    else if (m_db.sqlite())
        hostdb::closeSession(m_db.sqlite());
}

QList<QPair<QString, QString>> HostSession::parameterRows() const
{
    return {
        {QStringLiteral("LANGUAGE"), QStringLiteral("1")},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(m_company)},
        {QStringLiteral("SERVER NAME"), m_dir},
        {QStringLiteral("USER NAME"), m_login},
        {QStringLiteral("SQLQRYMODE"), QStringLiteral("SERVER")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
    };
}

void HostSession::writeParameterRows()
{
    if (m_db.postgres()) {
        int n = 0;
        for (const auto &[name, value] : parameterRows())
            hostpg::exec(m_db.postgres(), "INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                         {(QStringLiteral("*BDE*") + name).toUtf8(), value.toUtf8(), QByteArray::number(++n)},
                         QStringLiteral("Parâmetros da sessão"));
        return;
    }
    sqlite3 *db = m_db.sqlite();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES (?, ?, ?)", -1, &s,
                           nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    int n = 0;
    for (const auto &[name, value] : parameterRows()) {
        const QByteArray marked = (QStringLiteral("*BDE*") + name).toUtf8();
        const QByteArray text = value.toUtf8();
        sqlite3_bind_text(s, 1, marked.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, ++n);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(s);
            throw std::runtime_error(message);
        }
    }
    sqlite3_finalize(s);
}
