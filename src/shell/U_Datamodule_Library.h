#pragma once

#include "DeploymentSettings.h"
#include "TcxLocalizer.h"
#include "TsiLangDispatcher.h"

#include "dataaccess/Database.h"

#include <QObject>

#include <exception>
#include <functional>

// The library's one database connection and its language settings.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    using ErrorDisplay = std::function<void(std::exception_ptr)>;

    // `errorDisplay` shows failures that happen while the module is created (an unreadable translation file).
    explicit TDataModule_Library(QObject *owner, ErrorDisplay errorDisplay = {},
                                 DeploymentSettings settings = DeploymentSettings::load());

    db::Database *Database1;
    TsiLangDispatcher *siLangDispatcher_Main;
    TcxLocalizer *cxLocalizer;

    // The parameter list the connection has at load: the client's settings and the own-login keys.
    static db::ParamList designParams(const DeploymentSettings &settings);
    static QString translationFilePath();

    void DataModuleCreate();
    void Database1AfterConnect(db::Database *database);

private:
    ErrorDisplay m_errorDisplay;
    QString m_rolePassword;
};
