#include "ErrorsFixture.h"

#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "errors/GridFooter.h"

namespace {

const QString ctbOnline = QStringLiteral("ORA-20310: CTB_ONLINE - Contabilização on-line: lançamentos pendentes.");

struct AccountingPathTest : ErrorsFixture
{
    // What came up modally, in order: "viewer" (with its rows) or "erro" (with its memo).
    QStringList modals;
    QPointer<QWidget> lastViewer;
    QString notice; // the viewer's line above its list
    ModalHandler watcher;

    AccountingPathTest()
    {
        exec(QStringLiteral("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Construtora Litoral Sul Ltda')"));
        watcher.onModal = [this](QWidget *modal) {
            if (auto *viewer = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(modal)) {
                lastViewer = viewer;
                modals << QStringLiteral("viewer %1 %2 | %3 | %4")
                              .arg(viewer->cxGrid1->model()->rowCount())
                              .arg(viewer->cxGrid1Footer->text(), viewer->sEmpresaContabil, viewer->sPeriodoContabil);
                notice = viewer->lblAviso->text();
                // Esc closes the viewer as "&Sair" does (the offscreen platform leaves a window
                // shown after another one inactive: the user's click gives it the keyboard).
                viewer->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
                QTest::keyClick(viewer->cxGrid1, Qt::Key_Escape);
                QCoreApplication::processEvents();
                if (viewer->isVisible()) {
                    modals << QStringLiteral("Esc não fechou");
                    viewer->close();
                }
            } else if (auto *d = qobject_cast<TF_Erro *>(modal)) {
                modals << QStringLiteral("erro: ") + d->Memo1->toPlainText();
                d->SpeedButton1->click();
            }
        };
    }
    void signalOnline() { dialog->Translate(nullptr, failure(ctbOnline)); }
};

} // namespace

TEST_F(AccountingPathTest, RecordsShowsReleasesAndClearsInTheServersOrder)
{
    setCompany(3);
    dialog->sMensagemTecnica = QStringLiteral("anterior");
    pend(3, QStringLiteral("14/01/2026"), QStringLiteral("Requisição"), QStringLiteral("Sem conta contábil"));
    pend(3, QStringLiteral("08/01/2026"), QStringLiteral("Nota de entrada"), QStringLiteral("Sem centro de custo"));
    signalOnline();

    // The list is headed by the company and the dates of its rows.
    EXPECT_EQ(statements, (QStringList{statement::recording, statement::inconsistencies, statement::nomeEmpresa(3),
                                       statement::inconsistencies, statement::clearing}));
    EXPECT_EQ(modals, QStringList{QStringLiteral("viewer 2 Total:2 | CONSTRUTORA LITORAL SUL LTDA | 08/01/2026 a 14/01/2026")});
    // The server's reason is named, not only that the report was not issued.
    EXPECT_EQ(notice, QStringLiteral("O relatório não foi emitido. Contabilização on-line: lançamentos pendentes."));
    // The viewer is released once pending events are handled; the server's state is cleared.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    flushDeferredDeletes();
    EXPECT_TRUE(lastViewer.isNull());
    EXPECT_EQ(recordedRows(), 0);
    EXPECT_TRUE(scalar(call(QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), {})).isEmpty());
    EXPECT_EQ(recordedRows(), 0); // nothing was left pending either
    EXPECT_EQ(dialog->sMensagemTecnica, QStringLiteral("anterior"));
}

TEST_F(AccountingPathTest, NothingRecordedShowsNothingAndStillClears)
{
    signalOnline();
    EXPECT_EQ(statements, (QStringList{statement::recording, statement::inconsistencies, statement::empresa,
                                       statement::dataServidor, statement::dataServidor, statement::inconsistencies,
                                       statement::clearing}));
    EXPECT_TRUE(modals.isEmpty());
}

TEST_F(AccountingPathTest, FailureAtEachStepIsShownAndClearsWhenTheViewerWasReached)
{
    struct Case { QString failing; int occurrence; bool viewerShown; bool cleared; };
    const Case cases[] = {
        {statement::recording, 1, false, false},       // nothing recorded, nothing to clear
        {statement::inconsistencies, 1, false, true},  // building the viewer
        {QStringLiteral("select RAZAO_SOCIAL NOME"), 1, false, true}, // its labels
        {statement::inconsistencies, 2, false, true},  // reopening
        {statement::clearing, 1, true, false},         // the clearing itself
    };
    for (const Case &c : cases) {
        const std::string name = (c.failing.left(60) + QStringLiteral(" #%1").arg(c.occurrence)).toStdString();
        statements.clear();
        modals.clear();
        exec(QStringLiteral("DELETE FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_SESSAO"));
        pend(1, QStringLiteral("08/01/2026"), QStringLiteral("Requisição"), QStringLiteral("Sem conta"));
        failingStatement = c.failing;
        failAtOccurrence = c.occurrence;

        signalOnline();

        EXPECT_EQ(statements.endsWith(statement::clearing), c.cleared || c.failing == statement::clearing) << name;
        QStringList expected;
        if (c.viewerShown)
            expected << QStringLiteral("viewer 1 Total:1 | 1 | 08/01/2026 a 08/01/2026");
        // The user learns what happened: the ctbOnline's own text, as the server could not handle it.
        expected << QStringLiteral("erro: ") + ctbOnline;
        EXPECT_EQ(modals, expected) << name;
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr) << name;
        flushDeferredDeletes();
        EXPECT_EQ(recordedRows(), c.cleared ? 0 : (c.failing == statement::recording ? 0 : 1)) << name;
    }
}
