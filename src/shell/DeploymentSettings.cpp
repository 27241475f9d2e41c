/*
 * Collects the connection settings from environment variables and from the [Conexao] section of an
 * INI file. Each value is chosen on its own, the variable before the file, so one load may mix
 * both sources. Checking is a separate step: load accepts missing values, and missingMessage
 * returns an empty text when nothing required is absent.
 */
#include "DeploymentSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// An empty variable counts as unset and falls through to the file; with no file or no such key the
// result is an empty string.
QString pick(const char *env, const QSettings *file, const char *key)
{
    const QByteArray v = qgetenv(env);
    if (!v.isEmpty())
        return QString::fromUtf8(v);
    return file ? file->value(QLatin1String(key)).toString() : QString();
}
} // namespace

QString DeploymentSettings::defaultFile()
{
    const QByteArray env = qgetenv("TALVO_SETTINGS_FILE");
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("talvo-conexao.ini"));
}

DeploymentSettings DeploymentSettings::load()
{
    const QString path = defaultFile();
    std::unique_ptr<QSettings> file;
    // Without the file the pointer stays null, which pick accepts, so the variables alone can be
    // enough.
    if (QFileInfo::exists(path)) {
        file = std::make_unique<QSettings>(path, QSettings::IniFormat);
        file->beginGroup(QStringLiteral("Conexao"));
    }
    DeploymentSettings s;
    s.serverName = pick("TALVO_SERVER_NAME", file.get(), "ServerName");
    s.userName = pick("TALVO_USER_NAME", file.get(), "UserName");
    s.password = pick("TALVO_PASSWORD", file.get(), "Password");
    s.rolePassword = pick("TALVO_ROLE_PASSWORD", file.get(), "RolePassword");
    s.pgConnInfo = pick("TALVO_PG_CONNINFO", file.get(), "PgConnInfo");
    return s;
}

QString DeploymentSettings::missingMessage(const QString &serverName, const QString &userName)
{
    QStringList missing;
    // A name made only of spaces counts as missing.
    if (serverName.trimmed().isEmpty())
        missing << QStringLiteral("a pasta do banco de dados (TALVO_SERVER_NAME ou ServerName)");
    if (userName.trimmed().isEmpty())
        missing << QStringLiteral("o usuário (TALVO_USER_NAME ou UserName)");
    if (missing.isEmpty())
        return {};
    return QStringLiteral("A conexão própria da biblioteca não está configurada: falta %1. Defina as variáveis de "
                          "ambiente ou a seção [Conexao] do arquivo %2.")
        .arg(missing.join(QStringLiteral(" e ")), QDir::toNativeSeparators(defaultFile()));
}
