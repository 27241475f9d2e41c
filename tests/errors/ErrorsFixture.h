#pragma once

#include "support/ServerDbFixture.h"

#include "dataaccess/ConnectionLost.h"
#include "dataaccess/DatabaseError.h"
#include "dataaccess/Query.h"
#include "dataaccess/SqlDialect.h"
#include "errors/U_Erro.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QEvent>
#include <QStringList>

#include <functional>
#include <memory>

// Hands every modal window that comes up to `onModal`, also when the same window comes up again
// (the error dialog is one window, shown for each failure).
class ModalHandler
{
public:
    std::function<void(QWidget *modal)> onModal;

    ModalHandler()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || m_handling || !onModal)
                return;
            m_handling = true;
            onModal(modal);
            m_handling = false;
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    bool m_handling = false;
};

// A host database with the library's connection adopted, the error dialog, and every statement the
// library sends recorded as written (text lines joined, then its bound parameters). A statement can be
// made to fail by the text it starts with.
struct ErrorsFixture : ServerDbFixture
{
    std::unique_ptr<TF_Erro> dialog = std::make_unique<TF_Erro>();
    QStringList statements;
    QString failingStatement; // a statement starting with this fails (once)
    int failAtOccurrence = 1;

    ErrorsFixture()
    {
        database.setStatementHook([this](const db::Query &query) {
            QString entry = query.sqlText();
            for (const db::Param &p : query.params())
                entry += QStringLiteral(" [%1=%2]").arg(p.name(), p.value().toString());
            statements << entry;
            if (!failingStatement.isEmpty() && query.sqlText().startsWith(failingStatement) && --failAtOccurrence == 0)
                throw db::DatabaseError(QStringLiteral("database is locked"));
        });
    }
    ~ErrorsFixture() override
    {
        database.setStatementHook({});
        flushDeferredDeletes();
    }

    static std::exception_ptr failure(const QString &message)
    {
        return std::make_exception_ptr(db::DatabaseError(message));
    }
    static void flushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A server routine called straight on the session, past the library's recording hook, in the
    // server's own spelling.
    QString call(const QString &routine, const QString &arguments)
    {
        const QString sql = QStringLiteral("SELECT %1(%2)").arg(routine, arguments);
        return onPostgres() ? db::SqlDialect::toPostgres(sql, database.routineNames())
                            : db::SqlDialect::toSqlite(sql, database.routineNames());
    }
    // Leaves an inconsistency pending in the session, as a refused server operation does.
    void pend(int empresa, const QString &data, const QString &especie, const QString &descricao)
    {
        exec(call(QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA"),
                  QStringLiteral("%1, '%2', 'NE 1', '%3', '000001', '%4'")
                      .arg(empresa)
                      .arg(data, especie, QString(descricao).replace(QLatin1Char('\''), QLatin1String("''")))));
    }
    int recordedRows() const
    {
        return scalar(QStringLiteral("SELECT count(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_SESSAO")).toInt();
    }
    void setCompany(int company) { exec(call(QStringLiteral("TALVO.PKG_TALVO.SET_EMPRESA"), QString::number(company))); }
};

// The statements of the error handler and of the viewer, as they must reach the server.
namespace statement {
inline const QString translation = QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual");
inline const QString recording =
    QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
inline const QString clearing = QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                                               "  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
inline const QString inconsistencies = QStringLiteral("select i.*,\n"
                                                      "       substr(i.descricao_erro, 1, 250) descricao\n"
                                                      "  from talvo_fis.inconsistencia_contabilizacao i\n"
                                                      "order by i.data,\n"
                                                      "         i.especie");
inline const QString empresa = QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual");
inline const QString dataServidor = QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL");
inline QString nomeEmpresa(int code)
{
    return QStringLiteral("select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa [empresa=%1]")
        .arg(code);
}
} // namespace statement
