/*
 * Creates the database connection, the language dispatcher and the localizer, and decides what
 * happens at login, at logout and right after a connect. The login handler goes to a PostgreSQL
 * server or to a folder of schema files, depending on the deployment settings. Once connected,
 * Database1AfterConnect sets the role, the NLS parameters and the company on the new session. The
 * constructor ends by loading the translation file, and a failure there goes to the error display
 * instead of leaving the constructor.
 */
#include "U_Datamodule_Library.h"

#include "dataaccess/DatabaseError.h"
#include "dataaccess/Query.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/PgHostDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TDataModule_Library::TDataModule_Library(QObject *owner, ErrorDisplay errorDisplay, DeploymentSettings settings)
    : QObject(owner), m_errorDisplay(std::move(errorDisplay)), m_rolePassword(settings.rolePassword)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new db::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    // Database1AfterConnect reaches the connection by this name, so the two literals must stay
    // equal.
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setParams(designParams(settings));
    // The stand-in server is a folder of schema files ("SERVER NAME"), or a PostgreSQL server when the
    // deployment names one by its conninfo, which stays out of the parameter list.
    const QString pgConnInfo = settings.pgConnInfo;
    // The conninfo is captured by value because the handler runs long after the constructor's
    // local is gone.
    Database1->setLoginHandler([pgConnInfo](const db::ParamList &params) -> db::Connection {
        const QString server = params.valueOr(QStringLiteral("SERVER NAME"), {});
        const QString user = params.valueOr(QStringLiteral("USER NAME"), {});
        // On a server the connection text stands where the folder would: only the user can be missing.
        const QString missing = DeploymentSettings::missingMessage(pgConnInfo.isEmpty() ? server : pgConnInfo, user);
        if (!missing.isEmpty())
            throw db::DatabaseError(missing);
        try {
            const QString password = params.valueOr(QStringLiteral("PASSWORD"), {});
            if (!pgConnInfo.isEmpty())
                return hostpg::login(pgConnInfo, user, password);
            return hostdb::login(server, user, password);
        } catch (const hostdb::HostDbError &e) {
            // Rethrown as the type the missing-login check above throws, so a caller handles one
            // kind of login failure.
            throw db::DatabaseError(e.message());
        }
    });
    // The handle itself tells which route opened it, so the handler needs no copy of the settings.
    Database1->setLogoutHandler([](db::Connection handle) {
        if (handle.postgres())
            hostpg::closeSession(handle.postgres());
        else
            hostdb::closeSession(handle.sqlite());
    });
    connect(Database1, &db::Database::afterConnect, this, &TDataModule_Library::Database1AfterConnect);
    siLangDispatcher_Main = new TsiLangDispatcher(this);
    cxLocalizer = new TcxLocalizer(this);
    // Comes last because it uses cxLocalizer and m_errorDisplay, which must be set by then.
    DataModuleCreate();
}

// The names before '=' are lookup keys: the login handler reads SERVER NAME, USER NAME and
// PASSWORD, and Database1AfterConnect reads DEFAULT COMPANY. Renaming one here silently gives
// those readers their default.
db::ParamList TDataModule_Library::designParams(const DeploymentSettings &settings)
{
    return db::ParamList({
        QStringLiteral("SERVER NAME=") + settings.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + settings.userName,
        QStringLiteral("PASSWORD=") + settings.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    });
}

QString TDataModule_Library::translationFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = translationFilePath();
    // A missing file is no error: the localizer stays inactive and the controls keep their
    // fallback texts.
    if (!QFileInfo::exists(path))
        return;
    try {
        cxLocalizer->loadFromFile(path);
        // Counted from 0, so this picks the file's second section. With a single section, text()
        // still returns the fallback.
        cxLocalizer->setLanguageIndex(1);
        cxLocalizer->setActive(true);
    } catch (...) {
        cxLocalizer->setActive(false);
        if (m_errorDisplay)
            m_errorDisplay(std::current_exception());
    }
}

void TDataModule_Library::Database1AfterConnect(db::Database *)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));

    // The role's password is bound, never spelled into the statement.
    q.setSql({QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY :senha")});
    q.paramByName(QStringLiteral("senha")).setAsString(m_rolePassword);
    q.execSQL();

    q.setSql({QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;")});
    q.execSQL();

    bool ok = false;
    // An absent or unreadable company becomes 1: "" and "abc" fail the conversion, while " 7 " is
    // trimmed and gives 7.
    double empresa = Database1->params().valueOr(QStringLiteral("DEFAULT COMPANY"), {}).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.setSql({QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.execSQL();
}
