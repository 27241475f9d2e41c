#include "HostSession.h"

#include "hostdb/HostDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

HostSession::HostSession(const QString &dir, const QString &login, int company)
    : m_dir(dir), m_login(login), m_company(company)
{
    m_db = hostdb::openSession(dir, login);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT \"TALVO.PKG_TALVO.SET_EMPRESA\"(?)", -1, &s, nullptr);
    sqlite3_bind_int(s, 1, company);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) {
        const std::string message = sqlite3_errmsg(m_db);
        hostdb::closeSession(m_db);
        throw std::runtime_error(message);
    }
}

HostSession::~HostSession()
{
    if (m_db)
        hostdb::closeSession(m_db);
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
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db, "INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES (?, ?, ?)", -1, &s,
                           nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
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
            const std::string message = sqlite3_errmsg(m_db);
            sqlite3_finalize(s);
            throw std::runtime_error(message);
        }
    }
    sqlite3_finalize(s);
}
