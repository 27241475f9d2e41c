/*
 * Fills a fresh host database with master rows and single source movements, then opens report
 * texts on it and hands back their rows. The constructor opens one session and shares it between
 * the library's database object and the fixture's own inserts; a later change of library login
 * separates the two. Movements take their numbers from one counter, and that number ties a
 * movement to its ledger row. A test writes its movements first and then calls run, which loads a
 * text, binds its parameters, opens it and copies the result out.
 */
#include "ReportFixture.h"

#include "hostdb/HostDatabase.h"
#include "report/queries/QueryText.h"
#include "report/queries/ServerSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Values fill the ? marks strictly by position, so the list must follow the order of the marks in
// the SQL.
void execBound(const db::Connection &c, const char *sql, std::initializer_list<QVariant> values)
{
    ServerFixtureDatabase::exec(c, QString::fromUtf8(sql), QList<QVariant>(values));
}

// An empty optional becomes an invalid QVariant, the same value the helpers pass for a null text,
// while a set 0 stays a real 0. A ledger row priced 0 and one without a price are therefore
// different cases.
QVariant opt(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }
QVariant opt(const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); }

} // namespace

ReportFixture::ReportFixture()
{
    // The session has to exist before the library adopts it and before exec runs the inserts
    // below. m_query finds its database through the shared name, so both setDatabaseName calls
    // must use the same one.
    m_handle = m_server.open(QStringLiteral("ANA.SILVA"));
    m_database.setDatabaseName(QStringLiteral("Data_Base"));
    m_database.adoptHandle(m_handle);
    m_query.setDatabaseName(QStringLiteral("Data_Base"));

    // Parent rows come before the rows that name them: companies before warehouses, cost object 1
    // before its child 2, employees before their cost objects. Keep that order when adding master
    // rows, so that references can be checked on insert.
    exec(QStringLiteral(
        "INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Alfa Ltda'), (2, 'Beta S.A.');"
        "INSERT INTO TALVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA) VALUES"
        " (1, 'Central', 1), (2, 'Filial', 2);"
        "INSERT INTO TALVO_MAT.FAMILIA VALUES (10, 'Elétricos'), (20, 'Hidráulicos');"
        "INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO,"
        " CODIGO_ALMOXARIFADO, TIPO_MATERIAL) VALUES"
        " (100, 'Cabo', 'UN', 10, 1, 1, 'M'), (200, 'Tubo', 'KG', 20, 2, 1, 'M'),"
        " (300, 'Instalação', 'H', 10, 1, 1, 'S');"
        "INSERT INTO TALVO_MAT.TIPO_MOVIMENTACAO VALUES (1, 'Requisição', 'R'), (2, 'Transferência', 'T');"
        "INSERT INTO TALVO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, CLASSIFICACAO, CODIGO_OBJETO_CUSTO_PAI)"
        " VALUES (1, 'Administração', '1', NULL), (2, 'Manutenção', '1.1', 1), (3, 'Oficina', '1.1.1', 2),"
        " (10, 'Fábrica', '2', NULL), (4, 'Diretoria', '3', NULL);"
        "INSERT INTO TALVO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES"
        " (1, 'Ana Silva', 'ANA.SILVA'), (2, 'João Souza', 'JOAO.SOUZA');"
        "INSERT INTO TALVO_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (1, 1), (2, 1), (3, 1), (10, 1), (4, 2);"
        "INSERT INTO TALVO_MAT.CATEGORIA_NOTA_ENTRADA VALUES (1, 'Compra');"
        "INSERT INTO TALVO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (7, 'Orçamento 2026');"));
}

// The query is closed before the database it runs on. Its database name is left alone, so the next
// run reaches the new session through the same database object.
void ReportFixture::switchLibraryLogin(const QString &login)
{
    m_query.close();
    m_database.close();
    m_database.adoptHandle(m_server.open(login));
}

// The query goes first because it depends on the open database. The members are destroyed after
// this body in reverse order of declaration, so m_server outlives the sessions opened from it.
ReportFixture::~ReportFixture()
{
    m_query.close();
    m_database.close();
}

void ReportFixture::exec(const QString &sql)
{
    ServerFixtureDatabase::exec(m_handle, sql);
}

void ReportFixture::stallLedger(bool stalled)
{
    if (onPostgres()) {
        // Another session holds the stock ledger, as a long write of another user would.
        if (stalled && !m_locker) {
            // m_locker is also the flag for the stalled state: a second stallLedger(true) opens no
            // further session, and a second false finds nothing to release.
            m_locker = m_server.open(QStringLiteral("JOAO.SOUZA"));
            // BEGIN without a COMMIT keeps the transaction, and with it the lock, alive after this
            // call. ACCESS EXCLUSIVE conflicts even with a plain SELECT, so a reader of the ledger
            // waits until the ROLLBACK below.
            ServerFixtureDatabase::exec(m_locker, QStringLiteral(
                "BEGIN; LOCK TABLE TALVO_MAT.CONTA_CORRENTE_ESTOQUE IN ACCESS EXCLUSIVE MODE"));
        } else if (!stalled && m_locker) {
            ServerFixtureDatabase::exec(m_locker, QStringLiteral("ROLLBACK"));
            m_locker = {};
        }
        return;
    }
    // The view's condition is always true and changes no row, only the time taken. With ATE = 1
    // the recursion stops at its first value and MAX(I) is 1, which is above 0 at once; with ATE =
    // 1000000000000 it has to count that far first. The table is emptied before the insert, so it
    // holds one limit at a time.
    exec(QStringLiteral(
             "CREATE TABLE IF NOT EXISTS TALVO_MAT.ESPERA_TESTE (ATE INTEGER);"
             "DELETE FROM TALVO_MAT.ESPERA_TESTE; INSERT INTO TALVO_MAT.ESPERA_TESTE VALUES (%1);"
             "DROP VIEW IF EXISTS TALVO_MAT.V_CONTA_CORRENTE_ESTOQUE;"
             "CREATE VIEW TALVO_MAT.V_CONTA_CORRENTE_ESTOQUE AS"
             " SELECT SEQUENCIAL_MATERIAL, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, TIPO_LANCAMENTO, DOCUMENTO,"
             "        QUANTIDADE, VALOR_UNITARIO, DATA_MOVIMENTO, DATA_DIGITACAO, USUARIO_DEVOLUCAO"
             "   FROM CONTA_CORRENTE_ESTOQUE"
             "  WHERE (WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N"
             "                                 WHERE I < (SELECT ATE FROM ESPERA_TESTE))"
             "         SELECT MAX(I) FROM N) > 0;")
             .arg(stalled ? QStringLiteral("1000000000000") : QStringLiteral("1")));
}

void ReportFixture::add(const Requisicao &r)
{
    // The first key is 1001. It serves as requisition number and as SEQUENCIAL_MATERIAL of both
    // the item and its ledger row, which is what joins them. The year is fixed at 2026 whatever
    // r.data says, so the number alone keeps requisitions apart.
    const int key = nextKey();
    execBound(m_handle,
              "INSERT INTO TALVO_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_TIPO_MOVIMENTACAO, DOCUMENTO,"
              " SOLICITANTE, USUARIO_CRIACAO) VALUES (2026, ?, ?, ?, ?, 'CRIADOR')",
              {key, r.tipoMovimentacao, r.documento.isNull() ? QVariant() : QVariant(r.documento),
               r.solicitante.isNull() ? QVariant() : QVariant(r.solicitante)});
    execBound(m_handle,
              "INSERT INTO TALVO_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, SEQUENCIAL_ITEM, CODIGO_MATERIAL,"
              " CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, QUANTIDADE_RETIRADA, VALOR_UNITARIO, DATA_ATENDIMENTO,"
              " SEQUENCIAL_MATERIAL, CODIGO_EMPENHO) VALUES (2026, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
              {key, r.material, r.almoxarifado, r.objeto, r.quantidade, r.valorItem, r.data, key, opt(r.empenho)});
    // Without this row the item still carries its SEQUENCIAL_MATERIAL but points at no ledger
    // entry. With it, the ledger document reads L1001 for key 1001, so it differs from the
    // requisition's own document.
    if (r.comLedger)
        execBound(m_handle,
                  "INSERT INTO TALVO_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, CODIGO_MATERIAL, DOCUMENTO,"
                  " VALOR_UNITARIO, DATA_DIGITACAO) VALUES (?, ?, 'L' || ?, ?, ?)",
                  {key, r.material, key, opt(r.valorLedger), r.digitacao});
}

void ReportFixture::add(const RequisicaoProduto &r)
{
    const int key = nextKey();
    // The material code doubles as the product code. OR IGNORE lets a second product requisition
    // of the same material repeat the insert without a uniqueness error.
    execBound(m_handle, "INSERT OR IGNORE INTO TALVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL) VALUES (?, ?)",
              {r.material, r.material});
    execBound(m_handle,
              "INSERT INTO TALVO_VEN.REQUISICAO_PRODUTO (ID_REQUISICAO_PRODUTO, CODIGO_TIPO_MOVIMENTACAO, DOCUMENTO,"
              " CODIGO_ALMOXARIFADO, DATA_MOVIMENTO) VALUES (?, ?, ?, ?, ?)",
              {key, r.tipoMovimentacao, r.documento.isNull() ? QVariant() : QVariant(r.documento), r.almoxarifado,
               r.data});
    execBound(m_handle,
              "INSERT INTO TALVO_VEN.REQUISICAO_PRODUTO_ITEM (ID_REQUISICAO_PRODUTO, SEQUENCIAL_ITEM, SEQUENCIAL_PRODUTO,"
              " SEQUENCIAL_CONTA_CORRENTE, CODIGO_OBJETO_CUSTO, CODIGO_UNIDADE_DIGITADA, PESO, QUANTIDADE,"
              " VALOR_UNITARIO, USUARIO) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
              {key, r.material, key, r.objeto, r.unidade, r.peso, r.quantidade, r.valorItem, r.usuario});
    // Products reach the stock ledger in two hops: item 1001 points at product ledger row 1001,
    // which points at stock ledger row 51001. The offset of 50000 keeps these stock ledger keys
    // clear of those written by the other helpers, as long as a fixture draws no more than 50000
    // keys.
    if (r.comLedger) {
        execBound(m_handle,
                  "INSERT INTO TALVO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_PRODUTO,"
                  " CONTA_CORRENTE_ESTOQUE) VALUES (?, ?, ?)",
                  {key, r.material, key + 50000});
        execBound(m_handle,
                  "INSERT INTO TALVO_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, CODIGO_MATERIAL, DOCUMENTO,"
                  " VALOR_UNITARIO, DATA_DIGITACAO) VALUES (?, ?, 'L' || ?, ?, ?)",
                  {key + 50000, r.material, key, opt(r.valorLedger), r.digitacao});
    }
}

// The return's document and user are stored in the ledger row alone, so with comLedger false the
// values of documento, usuario, digitacao and valorLedger are written nowhere. The warehouse goes
// into the header row, not the item.
void ReportFixture::add(const Devolucao &d)
{
    const int key = nextKey();
    execBound(m_handle,
              "INSERT INTO TALVO_MAT.DEVOLUCAO (ANO_DEVOLUCAO, NUMERO_DEVOLUCAO, DATA, CODIGO_ALMOXARIFADO)"
              " VALUES (2026, ?, ?, ?)",
              {key, d.data, d.almoxarifado});
    execBound(m_handle,
              "INSERT INTO TALVO_MAT.ITEM_DEVOLUCAO (ANO_DEVOLUCAO, NUMERO_DEVOLUCAO, SEQUENCIAL_ITEM, CODIGO_MATERIAL,"
              " CODIGO_OBJETO_CUSTO, QUANTIDADE_DEVOLVIDA, SEQUENCIAL_MATERIAL, CODIGO_EMPENHO)"
              " VALUES (2026, ?, 1, ?, ?, ?, ?, ?)",
              {key, d.material, d.objeto, d.quantidade, key, opt(d.empenho)});
    if (d.comLedger)
        execBound(m_handle,
                  "INSERT INTO TALVO_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, CODIGO_MATERIAL, DOCUMENTO,"
                  " VALOR_UNITARIO, DATA_DIGITACAO, USUARIO_DEVOLUCAO) VALUES (?, ?, ?, ?, ?, ?)",
                  {key, d.material, d.documento, opt(d.valorLedger), d.digitacao, d.usuario});
}

int ReportFixture::add(const Nota &n)
{
    const int key = nextKey();
    execBound(m_handle,
              "INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, NOTA_ENTRADA,"
              " DATA_ENTRADA, VALOR_TOTAL, USUARIO, CODIGO_EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {key, opt(n.categoria), n.numero, n.data, n.valorTotal, n.usuario, n.empresa});
    return key;
}

// The item number comes from the shared counter rather than restarting at 1, so several items can
// be added to one note without numbering them.
void ReportFixture::add(int nota, const ItemEntrada &i)
{
    execBound(m_handle,
              "INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM, CODIGO_MATERIAL,"
              " CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, APLICACAO_DIRETA) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {nota, nextKey(), i.material, i.almoxarifado, i.quantidade, i.valorUnitario, i.aplicacaoDireta ? 1 : 0});
}

// An allocation names its note, material and warehouse but no item number, so material and
// almoxarifado must repeat those of the item it belongs to.
void ReportFixture::add(int nota, const Rateio &r)
{
    execBound(m_handle,
              "INSERT INTO TALVO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,"
              " CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, VALOR, CODIGO_EMPENHO) VALUES (?, ?, ?, ?, ?, ?)",
              {nota, r.material, r.almoxarifado, r.objeto, r.valor, opt(r.empenho)});
}

void ReportFixture::entrada(int material, double valorUnitario, const QString &data, double quantidade, int empresa,
                            int almoxarifado)
{
    // The note keeps its default total of 1000 and category 1; neither is derived from quantidade
    // and valorUnitario.
    Nota n;
    n.numero = 900;
    n.data = data;
    n.empresa = empresa;
    const int nota = add(n);
    add(nota, ItemEntrada{.material = material, .almoxarifado = almoxarifado, .quantidade = quantidade,
                          .valorUnitario = valorUnitario, .aplicacaoDireta = false});
}

void ReportFixture::stage(const QList<int> &codigos)
{
    // Clearing key 1 first makes each call replace the previous selection; an empty list leaves
    // nothing staged under that key.
    exec(QStringLiteral("DELETE FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1"));
    for (int codigo : codigos)
        execBound(m_handle, "INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES ('1', ?)", {QString::number(codigo)});
}

void ReportFixture::bind(const Parametros &p)
{
    // The report texts do not share one parameter list, so the numeric filters are bound where the
    // text declares them and skipped elsewhere. The dates, incluir_filhos and VALOR are bound
    // without that check, so a text opened through run is expected to declare them.
    auto setFloat = [this](const char *name, double v) {
        if (m_query.hasParam(QString::fromLatin1(name)))
            m_query.paramByName(QString::fromLatin1(name)).setAsFloat(v);
    };
    m_query.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(p.dataInicial.startOfDay());
    // The last day is bound at its start, so the default period ends at 31 January 00:00;
    // including the rest of that day is up to the text.
    m_query.paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(p.dataFinal.startOfDay());
    setFloat("CODIGO_EMPRESA", p.empresa);
    setFloat("CODIGO_ALMOXARIFADO", p.almoxarifado);
    setFloat("CODIGO_MATERIAL", p.material);
    setFloat("CODIGO_FAMILIA", p.familia);
    setFloat("CODIGO_GRUPO", p.grupo);
    setFloat("ESTOQUE", p.estoque);
    setFloat("ADMATERIAL", p.adMaterial);
    setFloat("ADSERVICO", p.adServico);
    setFloat("TODOS_OBJ_CUSTO", p.todosObjCusto);
    m_query.paramByName(QStringLiteral("incluir_filhos")).setAsString(p.incluirFilhos);
    setFloat("exibe_objeto", p.exibeObjeto);
    setFloat("exibe_familia", p.exibeFamilia);
    setFloat("exibe_material", p.exibeMaterial);
    setFloat("tipo", p.tipo);
    m_query.paramByName(QStringLiteral("VALOR")).setAsInteger(p.valor);
}

QVector<QVariantMap> ReportFixture::run(const QString &queryName, const Parametros &p)
{
    m_query.close();
    // The text must be loaded before bind, which asks the query which parameters it has. Server
    // settings go with the names that begin with Q_Relatorio, case included; other texts run with
    // default settings.
    m_query.setSql(report::QueryText::lines(queryName));
    m_query.setServerSettings(queryName.startsWith(QLatin1String("Q_Relatorio")) ? report::serverSettings()
                                                                                 : db::ServerSettings{});
    bind(p);
    m_query.open();
    // Rows are copied into maps keyed by column name, so a result stays usable after the next run
    // closes the query.
    QVector<QVariantMap> rows;
    for (int r = 0; r < m_query.recordCount(); ++r) {
        QVariantMap row;
        for (int c = 0; c < m_query.fieldCount(); ++c)
            row.insert(m_query.fieldNames().at(c), m_query.value(r, c).toQVariant());
        rows << row;
    }
    return rows;
}

QStringList ReportFixture::columnsOf(const QString &queryName)
{
    // The query is left open by run, so its field names are available even when the default period
    // returns no row.
    run(queryName);
    return m_query.fieldNames();
}
