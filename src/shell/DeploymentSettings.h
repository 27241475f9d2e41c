#pragma once

#include <QString>

// Where the library's own login connects and with which credentials. These are deployment settings,
// never built in: they come from the environment (TALVO_SERVER_NAME, TALVO_USER_NAME, TALVO_PASSWORD,
// TALVO_ROLE_PASSWORD) or from an INI file (section [Conexao], keys ServerName, UserName, Password,
// RolePassword) named by TALVO_SETTINGS_FILE or, failing that, "talvo-conexao.ini" beside the host's
// executable. The environment wins over the file. No value is ever written to a log or a message.
// A PostgreSQL conninfo (TALVO_PG_CONNINFO, PgConnInfo) makes the own login use that server
// instead of the SQLite folder.
struct DeploymentSettings
{
    QString serverName = {};
    QString userName = {};
    QString password = {};
    QString rolePassword = {};
    QString pgConnInfo = {};

    static DeploymentSettings load();
    static QString defaultFile();

    // Names what a login needs and the settings lack (the environment variables and the file's keys),
    // or empty when the server and the user are set.
    static QString missingMessage(const QString &serverName, const QString &userName);
};
