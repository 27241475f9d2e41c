/*
 * Fills the demo database with master data and two years of stock movements, the same rows for the
 * same scale. generateDemoData wraps one Generator run in a transaction, and createDemoDatabase
 * creates the schema first and opens a session for it. The Generator writes the master rows, an
 * opening balance and then each day of 2026, and last the consumption of 2025. Its methods share
 * one random stream, the list of materials with their running stock and cost, and the sequence
 * counters. Any extra or missing random draw therefore changes the rows that come after it.
 */
#include "DemoData.h"

#include "DemoCatalog.h"
#include "DemoLogo.h"
#include "DemoPendingAccounting.h"
#include "DemoRandom.h"
#include "DemoStatement.h"
#include "HostDatabase.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <cmath>

namespace hostdb {

namespace {

using namespace demo;

// Seeds the one stream behind the master data and all of 2026.
constexpr quint64 kSeed = 20260101;
// The opening balance, the day loops and the year before derive their dates from this, but the
// EMPENHO rows in masterData carry 2026 as a literal.
constexpr int kYear = 2026;
// The year before, for comparisons: consumption only, drawn after the whole of 2026 from a stream
// of its own, so that every row of 2026 stays as it was.
constexpr quint64 kSeedYearBefore = 20250101;

// The demo's tables, emptied before generating so that the same scale always gives the same rows.
const char *const kTables[] = {
    "TALVO.USUARIO_EMPRESA", "TALVO.CONFIG_TALVO", "TALVO_FIS.EMPRESA", "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_SESSAO",
    "TALVO_GER.OBJETO_CUSTO", "TALVO_GER.OBJETO_CUSTO_FUNCIONARIO", "TALVO_GER.EMPENHO", "TALVO_RH.FUNCIONARIO",
    "TALVO_MAT.UNIDADE_MEDIDA", "TALVO_MAT.FAMILIA", "TALVO_MAT.GRUPO", "TALVO_MAT.ALMOXARIFADO",
    "TALVO_MAT.MATERIAL", "TALVO_MAT.TIPO_MOVIMENTACAO", "TALVO_MAT.CONTA_CORRENTE_ESTOQUE",
    "TALVO_MAT.REQUISICAO", "TALVO_MAT.ITEM_REQUISICAO", "TALVO_MAT.DEVOLUCAO", "TALVO_MAT.ITEM_DEVOLUCAO",
    "TALVO_MAT.CATEGORIA_NOTA_ENTRADA", "TALVO_MAT.NOTA_ENTRADA", "TALVO_MAT.ITEM_ENTRADA",
    "TALVO_MAT.OBJETO_CUSTO_ITEM_ENTRADA", "TALVO_VEN.PRODUTO", "TALVO_VEN.CONTA_CORRENTE_PRODUTO",
    "TALVO_VEN.REQUISICAO_PRODUTO", "TALVO_VEN.REQUISICAO_PRODUTO_ITEM",
};

struct Company { int codigo; const char *razao; const char *fantasia; const char *cnpj; const char *cidade; const char *uf; const char *sigla; QColor cor; QSet<int> familias; };
struct Warehouse { int codigo; const char *nome; int empresa; bool ativo; };

// companyUses reads this list by position as code minus 1, so the codes must run 1, 2, 3 in order
// without gaps.
const QList<Company> &companies()
{
    static const QList<Company> all = {
        {1, "Metalúrgica Vale do Aço Ltda", "Vale do Aço", "17.245.680/0001-31", "Ipatinga", "MG", "MVA", QColor(0, 70, 140), {1, 2, 3, 4, 5, 6, 8, 9}},
        {2, "Agroindústria Cerrado Verde S.A.", "Cerrado Verde", "08.513.442/0001-07", "Rio Verde", "GO", "CV", QColor(30, 120, 50), {3, 4, 5, 6, 7, 8}},
        {3, "Construtora Litoral Sul Ltda", "Litoral Sul", "42.981.330/0001-84", "Joinville", "SC", "CLS", QColor(190, 90, 20), {1, 2, 3, 4, 5, 6, 8, 9}},
    };
    return all;
}

const QList<Warehouse> &warehouses()
{
    // The inactive warehouses are written to the database but left out of m_warehouses, so no
    // movement ever uses them. Each company needs at least one active warehouse, since the
    // fallback takes the first of its list.
    static const QList<Warehouse> all = {
        {1, "Almoxarifado Central", 1, true},        {2, "Almoxarifado de Manutenção", 1, true},
        {3, "Depósito Antigo (desativado)", 1, false}, {4, "Almoxarifado Fábrica de Rações", 2, true},
        {5, "Almoxarifado da Fazenda", 2, true},      {6, "Depósito de Sementes (desativado)", 2, false},
        {7, "Almoxarifado Obra Joinville", 3, true},  {8, "Almoxarifado Central SC", 3, true},
    };
    return all;
}

// Working state of one catalog item during generation. Price, average cost and stock are changed
// by the movements, and there is one set of them per material, shared by all companies and
// warehouses.
struct Material
{
    int codigo = 0;
    int familia = 0;
    bool servico = false;
    QByteArray unidade;
    double preco = 0;      // current purchase price, drifting over the year
    double precoInicial = 0; // the catalog's price
    double custoMedio = 0; // running average cost
    double estoque = 0;
    int almoxarifado = 0;  // home warehouse
    int produto = 0;       // product bound to it, 0 when none
};

// A material requisition item, remembered so that returns give back what was taken.
struct Issue { int material; int objeto; int almoxarifado; double quantidade; };

class Generator
{
public:
    Generator(sqlite3 *db, int scale) : m_db(db), m_scale(scale), m_random(kSeed) {}

    // The order is part of the result. Movements need the master rows and the lists masterData
    // fills, and the opening balance gives each stocked material a quantity and cost before the
    // first issue. The year before comes last because it reseeds the stream and resets prices and
    // stock.
    void run()
    {
        clear();
        masterData();
        openingBalance();
        for (QDate day(kYear, 1, 1); day.year() == kYear; day = day.addDays(1))
            movementsOf(day);
        installPendingAccountingDemo(m_db);
        yearBefore();
    }

    // Requisitions, product requisitions and returns of 2025 valued at last year's prices. No
    // receipts: the last entry and the average cost at any date of 2026 read receipts alone, and
    // the stock's implantation on 31/12/2025 stays its first entry. That day itself has none.
    void yearBefore()
    {
        // From here the draws no longer depend on how many 2026 consumed.
        m_random = DemoRandom(kSeedYearBefore);
        // Without this the first returns of 2025 could give back items issued in 2026.
        m_issues.clear();
        // Starts from the catalog price, not from where 2026 ended: 58.00 becomes 53.94. The
        // sequence counters are not reset, so documents of 2025 get numbers above those of 2026
        // and keys stay unique.
        for (Material &m : m_materials) {
            m.preco = m.custoMedio = round2(m.precoInicial * 0.93);
            m.estoque = 500;
        }
        for (QDate day(kYear - 1, 1, 1); day <= QDate(kYear - 1, 12, 31); day = day.addDays(1)) {
            // With no receipts to move the average cost, it is set along with the price each
            // month, by a factor from 0.99 to 1.02.
            if (day.day() == 1)
                for (Material &m : m_materials)
                    m.preco = m.custoMedio = round2(m.preco * (0.99 + 0.03 * m_random.unit()));
            consumptionOf(day);
        }
    }

private:
    // The message belongs to SQLite, so it is copied into a QString and freed before the throw.
    // The exception travels up to generateDemoData, which rolls back.
    void exec(const char *sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const QString text = QString::fromUtf8(message);
            sqlite3_free(message);
            throw HostDbError(QStringLiteral("Dados de demonstração: %1").arg(text));
        }
    }

    // Deletes rows and leaves the tables in place. It runs inside the caller's transaction, so a
    // later failure brings the old rows back. A table newly written by the Generator must be added
    // to kTables, or its rows would pile up on the next run.
    void clear()
    {
        for (const char *table : kTables)
            exec(QByteArray("DELETE FROM ").append(table).constData());
    }

    // Gives fixed-width text that sorts in time order: 3661 seconds becomes 01:01:01. The value
    // must stay at or below 86399, which is why callers cap their sums; 86400 would print hour 24.
    static QByteArray stamp(const QDate &day, int secondsOfDay)
    {
        // 19 characters and the terminator.
        char text[20];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(), day.day(),
                      secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
        return QByteArray(text, 19);
    }

    static double round2(double v) { return std::round(v * 100.0) / 100.0; }

    int workSeconds() { return m_random.between(7 * 3600, 18 * 3600); }

    // Redraws until the person has a username and works for the company, so the number of draws
    // varies from call to call.
    QByteArray randomUser(int empresa)
    {
        for (;;) {
            const Person &p = m_random.pick(people());
            if (p.username && p.empresa == empresa)
                return p.username;
        }
    }

    void masterData()
    {
        DemoStatement empresa(m_db, "INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, CIDADE, UF, LOGOTIPO) VALUES (?,?,?,?,?,?,?)");
        for (const Company &c : companies())
            empresa.run(c.codigo, c.razao, c.fantasia, c.cnpj, c.cidade, c.uf, DemoBlob{demoLogoBmp(QString::fromLatin1(c.sigla), c.cor)});

        exec("INSERT INTO TALVO.CONFIG_TALVO (Plano_contas_unificado, Casas_decimais_valor, Nome_sistema) VALUES (1, 2, 'Talvo ERP')");

        DemoStatement almox(m_db, "INSERT INTO TALVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO) VALUES (?,?,?,?)");
        for (const Warehouse &w : warehouses())
            almox.run(w.codigo, w.nome, w.empresa, w.ativo ? 1 : 0);

        exec("INSERT INTO TALVO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES"
             " ('UN', 'Unidade'), ('KG', 'Quilograma'), ('M', 'Metro'), ('L', 'Litro'), ('H', 'Hora'),"
             " ('CX', 'Caixa'), ('SC', 'Saco')");
        exec("INSERT INTO TALVO_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, CLASSIFICACAO) VALUES"
             " (1, 'Requisição para consumo', 'R'), (2, 'Requisição para manutenção', 'R'),"
             " (3, 'Transferência entre almoxarifados', 'T'), (4, 'Baixa por perda ou avaria', 'B'),"
             " (5, 'Requisição de produtos', 'R'), (6, 'Venda balcão', 'V')");
        exec("INSERT INTO TALVO_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO) VALUES"
             " (1, 'Compra para estoque'), (2, 'Compra com aplicação direta'), (3, 'Serviços tomados'),"
             " (4, 'Saldo inicial')");

        DemoStatement familia(m_db, "INSERT INTO TALVO_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (?,?)");
        DemoStatement grupo(m_db, "INSERT INTO TALVO_MAT.GRUPO (CODIGO_GRUPO, CODIGO_FAMILIA, NOME) VALUES (?,?,?)");
        DemoStatement material(m_db, "INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_ALMOXARIFADO, TIPO_MATERIAL) VALUES (?,?,?,?,?,?,?)");
        DemoStatement produto(m_db, "INSERT INTO TALVO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, DESCRICAO) VALUES (?,?,?)");
        // Incremented before use, so the first material is 1001.
        int codigoMaterial = 1000;
        int codigoProduto = 0;
        // Writes families, groups and materials in one pass, parents first. A group's code is the
        // family code times 100 plus its position, so the second group of family 5 is 502; a
        // family can hold 99 groups before its codes run into the next family's.
        for (const Family &f : families()) {
            familia.run(f.codigo, f.nome);
            int g = 0;
            for (const Group &gr : f.grupos) {
                const int codigoGrupo = f.codigo * 100 + ++g;
                grupo.run(codigoGrupo, f.codigo, gr.nome);
                for (const Item &it : gr.itens) {
                    Material m;
                    m.codigo = ++codigoMaterial;
                    m.familia = f.codigo;
                    m.servico = f.servico;
                    m.unidade = it.unidade;
                    m.preco = m.precoInicial = it.preco;
                    m.custoMedio = it.preco;
                    m.almoxarifado = homeWarehouse(f.codigo);
                    // Fuels, lubricants and farm inputs are also handled as products.
                    if (f.codigo == 5 || f.codigo == 7) {
                        m.produto = ++codigoProduto;
                        produto.run(m.produto, m.codigo, it.nome);
                    }
                    material.run(m.codigo, it.nome, it.unidade, f.codigo, codigoGrupo, m.almoxarifado, f.servico ? "S" : "M");
                    // Only materials in this list take part in movements. The unclassified one
                    // inserted after the loop is never appended, so it stays without any.
                    m_materials.append(m);
                }
            }
        }
        // A material left without a group, as happens in real registers.
        material.run(++codigoMaterial, "Material diverso sem classificação", "UN", 3, nullptr, 1, "M");

        DemoStatement objeto(m_db, "INSERT INTO TALVO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, CLASSIFICACAO, CODIGO_OBJETO_CUSTO_PAI, CODIGO_EMPRESA, ATIVO) VALUES (?,?,?,?,?,1)");
        QSet<int> parents;
        for (const CostObject &o : costObjects())
            parents.insert(o.pai);
        // The first loop had to collect all parents before this one can tell leaves from branches.
        // Only a top-level object with children is kept out of m_costObjects: 2 is left out, while
        // 22, 221 and 2211 can all be charged.
        for (const CostObject &o : costObjects()) {
            QByteArray classificacao = QByteArray::number(o.codigo);
            QByteArray dotted;
            // Puts a dot before every digit but the first, so 411 becomes 4.1.1.
            for (int i = 0; i < classificacao.size(); ++i)
                dotted += (i ? "." : "") + QByteArray(1, classificacao[i]);
            objeto.run(o.codigo, o.descricao, dotted, o.pai ? std::optional<int>(o.pai) : std::nullopt, o.empresa);
            // Requisitions charge mostly the leaves, sometimes an intermediate level.
            if (!parents.contains(o.codigo) || o.pai != 0)
                m_costObjects[o.empresa].append(o.codigo);
        }

        DemoStatement funcionario(m_db, "INSERT INTO TALVO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, CPF, CODIGO_EMPRESA, ATIVO) VALUES (?,?,?,?,?,1)");
        DemoStatement vinculo(m_db, "INSERT INTO TALVO_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) VALUES (?,?)");
        DemoStatement acesso(m_db, "INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES (?,?)");
        int codigoFuncionario = 0;
        for (const Person &p : people()) {
            ++codigoFuncionario;
            // The base of 100000000 keeps the first part at nine digits. The last two are drawn as
            // well, not computed from the others.
            const QByteArray cpf = QByteArray::number(100000000 + m_random.between(0, 899999999)) + "-" + QByteArray::number(m_random.between(10, 99));
            funcionario.run(codigoFuncionario, p.nome, p.username ? std::optional<const char *>(p.username) : std::nullopt, cpf, p.empresa);
            const bool ana = p.username && qstrcmp(p.username, "ANA.SILVA") == 0;
            // The 0.3 chance is drawn only for cost objects of the person's own company, because
            // the test before it cuts the expression short. Adding a cost object thus shifts the
            // draws of that company's people and everything generated later.
            for (const CostObject &o : costObjects()) {
                // ANA.SILVA answers for most cost objects, but not for human resources nor the
                // Joinville building site.
                const bool linked = ana ? (o.codigo != 13 && o.codigo != 51 && (o.codigo < 510 || o.codigo > 519))
                                        : (o.empresa == p.empresa && m_random.chance(0.3));
                if (linked)
                    vinculo.run(o.codigo, codigoFuncionario);
            }
            // This user gets access to every company, others with a username only to their own,
            // and a person without one to none.
            if (ana) {
                for (const Company &c : companies())
                    acesso.run(p.username, c.codigo);
            } else if (p.username) {
                acesso.run(p.username, p.empresa);
            }
        }

        exec("INSERT INTO TALVO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ANO, CODIGO_EMPRESA) VALUES"
             " (3101001, '3.1.01.001 - Material de consumo', 2026, 1),"
             " (3101002, '3.1.01.002 - Material de manutenção de máquinas', 2026, 1),"
             " (3101003, '3.1.01.003 - Combustíveis e lubrificantes', 2026, 1),"
             " (3101004, '3.1.01.004 - Equipamentos de proteção individual', 2026, 1),"
             " (3101005, '3.1.01.005 - Material de escritório', 2026, 1),"
             " (3102001, '3.1.02.001 - Serviços de terceiros - pessoa jurídica', 2026, 1),"
             " (3201001, '3.2.01.001 - Insumos agrícolas', 2026, 2),"
             " (3201002, '3.2.01.002 - Ração e nutrição animal', 2026, 2),"
             " (3301001, '3.3.01.001 - Obras em andamento', 2026, 3),"
             " (3301002, '3.3.01.002 - Materiais de construção', 2026, 3)");
        // Must repeat codes inserted just above, since randomEmpenho draws from here and not from
        // the table. Code 3101003 is listed for company 2 as well, although its row names company
        // 1.
        m_empenhos = {{1, {3101001, 3101002, 3101003, 3101004, 3101005, 3102001}},
                      {2, {3201001, 3201002, 3101003}},
                      {3, {3301001, 3301002}}};

        for (const Warehouse &w : warehouses())
            if (w.ativo)
                m_warehouses[w.empresa].append(w.codigo);
    }

    // Family 7 lives in warehouse 4, family 5 in warehouse 2 and the rest in warehouse 1. These
    // belong to companies 2 and 1, so for another company the receipts fall back to that company's
    // first active warehouse.
    static int homeWarehouse(int familia)
    {
        if (familia == 7)
            return 4;
        if (familia == 5)
            return 2;
        return 1;
    }

    bool companyUses(int empresa, const Material &m) const
    {
        return companies()[empresa - 1].familias.contains(m.familia);
    }

    // Redraws until both the service flag and the company's families match, so each company must
    // use at least one goods family and one service family. The result refers to the entry in
    // m_materials itself; callers cast away const to change its stock and cost, so the list must
    // not grow while they hold it.
    const Material &randomMaterial(int empresa, bool servico)
    {
        for (;;) {
            const Material &m = m_random.pick(m_materials);
            if (m.servico == servico && companyUses(empresa, m))
                return m;
        }
    }

    // Half the documents go to company 1, three in ten to company 2 and two in ten to company 3.
    int randomCompany()
    {
        const int r = m_random.between(1, 10);
        return r <= 5 ? 1 : r <= 8 ? 2 : 3;
    }

    // One document line in five carries no commitment code.
    std::optional<qint64> randomEmpenho(int empresa)
    {
        if (m_random.chance(0.2))
            return std::nullopt;
        return m_random.pick(m_empenhos.value(empresa));
    }

    // Writes one ledger row and returns its sequence number, which the item rows store as their
    // link to it. It does not touch the material's stock or cost; callers do that themselves,
    // after the call, so an issue is valued at the average cost before it.
    qint64 ledger(const Material &m, int almoxarifado, const char *tipo, const QByteArray &documento, double quantidade,
                  std::optional<double> valorUnitario, const QByteArray &movimento, const QByteArray &digitacao,
                  std::optional<QByteArray> usuarioDevolucao = std::nullopt)
    {
        m_ledger.run(++m_ledgerSeq, m.codigo, almoxarifado, tipo, documento, quantidade, valorUnitario, movimento,
                     digitacao, usuarioDevolucao);
        return m_ledgerSeq;
    }

    // Weighted average: 100 in stock at 2.00 plus 50 at 3.50 gives 375 / 150 = 2.50. The total
    // must be taken before the stock is raised. The quantity must be above zero, because the new
    // stock is the divisor and the old stock may be zero.
    void receive(Material &m, double quantidade, double valorUnitario)
    {
        const double total = m.estoque * m.custoMedio + quantidade * valorUnitario;
        m.estoque += quantidade;
        m.custoMedio = std::round(total / m.estoque * 10000.0) / 10000.0;
    }

    // Writes one receipt note per company, dated the day before the generated year, with each
    // stocked material its families include. Stock adds up over the companies in the shared
    // Material, while the average stays at the catalog price because every quantity enters at that
    // price.
    void openingBalance()
    {
        const QDate eve(kYear - 1, 12, 31);
        for (const Company &c : companies()) {
            const qint64 nota = ++m_noteSeq;
            double total = 0;
            int item = 0;
            for (Material &m : m_materials) {
                if (m.servico || !companyUses(c.codigo, m))
                    continue;
                // Uses the home warehouse if the company has it, otherwise its first active one.
                const int almox = m_warehouses[c.codigo].contains(m.almoxarifado) ? m.almoxarifado : m_warehouses[c.codigo].first();
                const double quantidade = m_random.between(200, 800);
                m_itemEntrada.run(nota, ++item, m.codigo, almox, quantidade, m.preco, 0);
                ledger(m, almox, "E", "SALDO INICIAL", quantidade, m.preco, stamp(eve, 0), stamp(eve, 0));
                receive(m, quantidade, m.preco);
                total += quantidade * m.preco;
            }
            // The header row comes after its items because the total is known only then.
            m_nota.run(nota, 4, qint64(c.codigo), "U", "Saldo de implantação", stamp(eve, 0), round2(total), randomUser(c.codigo), c.codigo);
        }
    }

    // Number of documents for one day, summed over m_scale independent draws so that volume grows
    // with the scale. Sundays give none, and Saturdays use a third of the weekday figure, rounded
    // up. With perWeekday 10 and scale 1, a weekday gives 5 to 15 and a Saturday, with base 4,
    // gives 2 to 6.
    int countFor(const QDate &day, int perWeekday)
    {
        const int weekday = day.dayOfWeek();
        if (weekday == 7)
            return 0;
        int count = 0;
        for (int i = 0; i < m_scale; ++i) {
            const int base = weekday == 6 ? (perWeekday + 2) / 3 : perWeekday;
            count += m_random.between(base / 2, base + base / 2);
        }
        return count;
    }

    // On the first of the month each purchase price moves by a factor from 0.98 to 1.03. The
    // average cost is left alone here and follows only through receipts. Receipts come before
    // consumption, so the day's issues are valued at a cost that already includes them.
    void movementsOf(const QDate &day)
    {
        if (day.day() == 1)
            for (Material &m : m_materials)
                m.preco = round2(m.preco * (0.98 + 0.05 * m_random.unit()));
        for (int n = countFor(day, 2); n > 0; --n)
            receiptNote(day);
        consumptionOf(day);
    }

    // A day's requisitions, product requisitions and returns, in that order.
    void consumptionOf(const QDate &day)
    {
        // Returns come last so that they can also give back what was issued the same day.
        for (int n = countFor(day, 10); n > 0; --n)
            materialRequisition(day);
        for (int n = countFor(day, 3); n > 0; --n)
            productRequisition(day);
        for (int n = countFor(day, 2); n > 0; --n)
            materialReturn(day);
    }

    // Writes one note with one to four items. Category 1 goes into stock through the ledger and
    // receive. The other two are applied directly: their value is split over cost objects, and
    // neither stock nor average cost changes.
    void receiptNote(const QDate &day)
    {
        const int empresa = randomCompany();
        // Twelve in twenty notes are for stock, five are direct purchases and three are services.
        const int r = m_random.between(1, 20);
        const int categoria = r <= 12 ? 1 : r <= 17 ? 2 : 3;
        const bool direta = categoria != 1;
        const qint64 nota = ++m_noteSeq;
        // Most notes are keyed with the bare date; some carry the time they were entered.
        const QByteArray entrada = stamp(day, m_random.chance(0.8) ? 0 : workSeconds());
        double total = 0;
        const int itens = m_random.between(1, 4);
        for (int item = 1; item <= itens; ++item) {
            Material &m = const_cast<Material &>(randomMaterial(empresa, categoria == 3));
            int almox = m_warehouses[empresa].contains(m.almoxarifado) ? m.almoxarifado : m_warehouses[empresa].first();
            // One direct item in ten goes to a warehouse drawn from the company's list instead of
            // the usual one.
            if (direta && m_random.chance(0.1))
                almox = m_random.pick(m_warehouses[empresa]);
            const double quantidade = m.unidade == "UN" ? m_random.between(1, 40) : m_random.between(5, 400);
            // The price paid lies within about 4% of the month's price, which is what makes the
            // average cost move.
            const double unitario = round2(m.preco * (0.96 + 0.08 * m_random.unit()));
            m_itemEntrada.run(nota, item, m.codigo, almox, quantidade, unitario, direta ? 1 : 0);
            const double valor = round2(quantidade * unitario);
            total += valor;
            if (direta) {
                // The item's value split over one to three cost objects of the company.
                const int partes = m_random.between(1, 3);
                // Each part but the last is 20% to 50% of the value, and the last takes what
                // remains, so the parts add up to the item. For 100.00 with parts of 30.00 and
                // 45.00 the last is 25.00.
                double restante = valor;
                for (int p = 1; p <= partes; ++p) {
                    const double parte = p == partes ? round2(restante) : round2(valor * (0.2 + 0.3 * m_random.unit()));
                    restante -= parte;
                    m_rateio.run(nota, m.codigo, almox, m_random.pick(m_costObjects[empresa]), parte, randomEmpenho(empresa));
                }
            } else {
                ledger(m, almox, "E", "NF " + QByteArray::number(nota), quantidade, unitario, entrada, entrada);
                receive(m, quantidade, unitario);
            }
        }
        m_nota.run(nota, categoria, qint64(m_random.between(1000, 99999)), "1", m_random.pick(suppliers()), entrada,
                   round2(total), randomUser(empresa), empresa);
    }

    // Issues one to four materials from one warehouse, all charged to the same cost object. Items
    // are valued at the running average cost, not the purchase price, and each goes to the ledger,
    // the item table and, unless it is a transfer, the list of issues that returns draw from.
    void materialRequisition(const QDate &day)
    {
        const int empresa = randomCompany();
        const int almox = m_random.pick(m_warehouses[empresa]);
        const qint64 numero = ++m_requisitionSeq;
        const int r = m_random.between(1, 20);
        // Out of twenty, one is a transfer, one a write-off, ten are for consumption and eight for
        // maintenance.
        const int tipo = r == 1 ? 3 : r == 2 ? 4 : r <= 12 ? 1 : 2;
        const QByteArray solicitante = randomUser(empresa);
        const std::optional<QByteArray> documento =
            m_random.chance(0.9) ? std::optional<QByteArray>(QByteArray::number(numero)) : std::nullopt;
        const int seconds = workSeconds();
        m_requisicao.run(day.year(), numero, tipo, documento,
                         m_random.chance(0.85) ? std::optional<QByteArray>(solicitante) : std::nullopt,
                         randomUser(empresa), stamp(day, seconds), almox);
        const int objeto = m_random.pick(m_costObjects[empresa]);
        const int itens = m_random.between(1, 4);
        for (int item = 1; item <= itens; ++item) {
            Material &m = const_cast<Material &>(randomMaterial(empresa, false));
            const double quantidade = m.unidade == "UN" ? m_random.between(1, 12) : m_random.between(1, 60);
            // Served up to an hour after the request, capped at 23:59:59 so that the stamp stays
            // within the day.
            const QByteArray atendimento = stamp(day, qMin(seconds + m_random.between(0, 3600), 86399));
            // Stays empty when no ledger row is written, and the item is then stored without a
            // link.
            std::optional<qint64> sequencial;
            // A few old items never reached the ledger; the report values them from the item.
            if (m_random.chance(0.95))
                sequencial = ledger(m, almox, "S", "RM " + QByteArray::number(numero), quantidade, m.custoMedio,
                                    atendimento, stamp(day, qMin(seconds + m_random.between(0, 5400), 86399)));
            m_itemRequisicao.run(day.year(), numero, item, m.codigo, almox, objeto, quantidade, quantidade, m.custoMedio,
                                 atendimento, sequencial, randomEmpenho(empresa));
            // An issue is not checked against the stock and may exceed it. Stopping at zero keeps
            // the divisor in receive positive.
            m.estoque = qMax(0.0, m.estoque - quantidade);
            if (tipo != 3)
                m_issues.append({m.codigo, objeto, almox, quantidade});
        }
        // Drops the 200 oldest issues once there are more than 400, so returns refer to fairly
        // recent requisitions and the list stays short at any scale.
        if (m_issues.size() > 400)
            m_issues.remove(0, 200);
    }

    // Issues goods that are registered as products. Each item leaves a stock ledger row, a product
    // ledger row and an item row, joined by the same sequence number. Only companies 1 and 2
    // appear here, and both use family 5, so the search for a product always has a match.
    void productRequisition(const QDate &day)
    {
        const int empresa = m_random.chance(0.7) ? 2 : 1;
        const int almox = m_random.pick(m_warehouses[empresa]);
        const qint64 id = ++m_productRequisitionSeq;
        const int tipo = m_random.chance(0.9) ? 5 : 6;
        const QByteArray movimento = stamp(day, workSeconds());
        m_requisicaoProduto.run(id, tipo, m_random.chance(0.9) ? std::optional<QByteArray>("RP-" + QByteArray::number(id)) : std::nullopt,
                                almox, movimento);
        const int itens = m_random.between(1, 3);
        const int objeto = m_random.pick(m_costObjects[empresa]);
        for (int item = 1; item <= itens; ++item) {
            Material *m = nullptr;
            while (!m || !m->produto || !companyUses(empresa, *m))
                m = &m_materials[m_random.between(0, int(m_materials.size()) - 1)];
            // Bulk goods are keyed by weight (in either letter case) or by sacks of 50 kg.
            QByteArray unidade = m->unidade;
            // For units other than KG this number is keyed and deducted as it is. For KG it only
            // starts the calculation, and baixa ends up as the kilograms that leave the stock.
            double quantidade = m_random.between(1, 80);
            std::optional<double> peso;
            double baixa = quantidade;
            if (m->unidade == "KG") {
                const int modo = m_random.between(1, 3);
                unidade = modo == 1 ? "KG" : modo == 2 ? "kg" : "SC";
                // Keyed in sacks, 10 means 10 sacks, a weight of 500 and 500 kg deducted. Keyed by
                // weight, 3 means 75 kg, and quantidade becomes the sacks needed to hold it: 75 /
                // 50 rounded up, so 2.
                if (modo == 3) {
                    peso = quantidade * 50;
                    baixa = *peso;
                } else {
                    peso = quantidade * 25;
                    quantidade = std::ceil(*peso / 50);
                    baixa = *peso;
                }
            }
            const qint64 sequencial = ledger(*m, almox, "S", "RP " + QByteArray::number(id), baixa, m->custoMedio, movimento,
                                             stamp(day, qMin(86399, workSeconds() + 1800)));
            // The stock ledger's number serves both as this row's own key and as its reference to
            // that ledger, so the two stay one to one.
            m_contaProduto.run(sequencial, m->produto, sequencial, baixa, movimento);
            m_itemProduto.run(id, item, m->produto, sequencial, objeto, unidade, peso, quantidade, m->custoMedio, randomUser(empresa));
            m->estoque = qMax(0.0, m->estoque - baixa);
        }
    }

    // Returns part of one or two earlier issues to the warehouse they came from. Nothing is
    // written until an issue has been recorded, and the return number is not used up in that case.
    void materialReturn(const QDate &day)
    {
        if (m_issues.isEmpty())
            return;
        const qint64 numero = ++m_returnSeq;
        // Copied, because it sets the warehouse and the user for the whole document.
        const Issue first = m_random.pick(m_issues);
        const int itens = m_random.between(1, 2);
        const int seconds = workSeconds();
        const QByteArray data = stamp(day, seconds);
        // An issue stores no company, so it is found through the warehouse; the user must belong
        // to that company.
        int empresa = 1;
        for (const Warehouse &w : warehouses())
            if (w.codigo == first.almoxarifado)
                empresa = w.empresa;
        const QByteArray usuario = randomUser(empresa);
        m_devolucao.run(day.year(), numero, data, first.almoxarifado, usuario);
        for (int item = 1; item <= itens; ++item) {
            // The first item is the issue drawn above. A second one from another warehouse is
            // skipped, since the header names a single warehouse, so some returns have just one
            // item.
            const Issue issue = item == 1 ? first : m_random.pick(m_issues);
            if (issue.almoxarifado != first.almoxarifado)
                continue;
            // Always found, because issues are recorded only for entries of m_materials and that
            // list does not shrink.
            Material *m = nullptr;
            for (Material &candidate : m_materials)
                if (candidate.codigo == issue.material)
                    m = &candidate;
            // Gives back 20% to 80% of the quantity taken, in whole units and at least 1: of 12
            // taken, a factor of 0.5 returns 6, and of 1 taken the 1 comes back.
            const double quantidade = qMax(1.0, std::floor(issue.quantidade * (0.2 + 0.6 * m_random.unit())));
            std::optional<qint64> sequencial;
            // One item in ten has no ledger row, yet the stock still rises below. The value is the
            // average cost at the time of the return, not that of the original issue.
            if (m_random.chance(0.9))
                sequencial = ledger(*m, issue.almoxarifado, "D", "DV " + QByteArray::number(numero), quantidade, m->custoMedio,
                                    data, stamp(day, qMin(86399, seconds + 600)), usuario);
            m_itemDevolucao.run(day.year(), numero, item, issue.material, issue.objeto, quantidade, sequencial, randomEmpenho(empresa));
            m->estoque += quantidade;
        }
    }

    // Must stay declared before the DemoStatement members, whose initializers use it: members are
    // initialized in order of declaration.
    sqlite3 *m_db;
    int m_scale;
    DemoRandom m_random;
    QList<Material> m_materials;
    QHash<int, QList<int>> m_costObjects;
    QHash<int, QList<int>> m_warehouses;
    QHash<int, QList<qint64>> m_empenhos;
    QList<Issue> m_issues;
    // Each counter is incremented before use, so numbers start at 1, and they run on across both
    // years.
    qint64 m_ledgerSeq = 0, m_noteSeq = 0, m_requisitionSeq = 0, m_productRequisitionSeq = 0, m_returnSeq = 0;

    // In these statements the column order must match the argument order of the run calls above,
    // where a swap of two numbers would compile unnoticed.
    DemoStatement m_ledger{m_db, "INSERT INTO TALVO_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, TIPO_LANCAMENTO, DOCUMENTO, QUANTIDADE, VALOR_UNITARIO, DATA_MOVIMENTO, DATA_DIGITACAO, USUARIO_DEVOLUCAO) VALUES (?,?,?,?,?,?,?,?,?,?)"};
    DemoStatement m_nota{m_db, "INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, NOTA_ENTRADA, SERIE, FORNECEDOR, DATA_ENTRADA, VALOR_TOTAL, USUARIO, CODIGO_EMPRESA) VALUES (?,?,?,?,?,?,?,?,?)"};
    DemoStatement m_itemEntrada{m_db, "INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, APLICACAO_DIRETA) VALUES (?,?,?,?,?,?,?)"};
    DemoStatement m_rateio{m_db, "INSERT INTO TALVO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, VALOR, CODIGO_EMPENHO) VALUES (?,?,?,?,?,?)"};
    DemoStatement m_requisicao{m_db, "INSERT INTO TALVO_MAT.REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_TIPO_MOVIMENTACAO, DOCUMENTO, SOLICITANTE, USUARIO_CRIACAO, DATA_REQUISICAO, CODIGO_ALMOXARIFADO) VALUES (?,?,?,?,?,?,?,?)"};
    DemoStatement m_itemRequisicao{m_db, "INSERT INTO TALVO_MAT.ITEM_REQUISICAO (ANO_REQUISICAO, NUMERO_REQUISICAO, SEQUENCIAL_ITEM, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, QUANTIDADE_SOLICITADA, QUANTIDADE_RETIRADA, VALOR_UNITARIO, DATA_ATENDIMENTO, SEQUENCIAL_MATERIAL, CODIGO_EMPENHO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"};
    DemoStatement m_requisicaoProduto{m_db, "INSERT INTO TALVO_VEN.REQUISICAO_PRODUTO (ID_REQUISICAO_PRODUTO, CODIGO_TIPO_MOVIMENTACAO, DOCUMENTO, CODIGO_ALMOXARIFADO, DATA_MOVIMENTO) VALUES (?,?,?,?,?)"};
    DemoStatement m_itemProduto{m_db, "INSERT INTO TALVO_VEN.REQUISICAO_PRODUTO_ITEM (ID_REQUISICAO_PRODUTO, SEQUENCIAL_ITEM, SEQUENCIAL_PRODUTO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_OBJETO_CUSTO, CODIGO_UNIDADE_DIGITADA, PESO, QUANTIDADE, VALOR_UNITARIO, USUARIO) VALUES (?,?,?,?,?,?,?,?,?,?)"};
    DemoStatement m_contaProduto{m_db, "INSERT INTO TALVO_VEN.CONTA_CORRENTE_PRODUTO (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_PRODUTO, CONTA_CORRENTE_ESTOQUE, QUANTIDADE, DATA_MOVIMENTO) VALUES (?,?,?,?,?)"};
    DemoStatement m_devolucao{m_db, "INSERT INTO TALVO_MAT.DEVOLUCAO (ANO_DEVOLUCAO, NUMERO_DEVOLUCAO, DATA, CODIGO_ALMOXARIFADO, USUARIO) VALUES (?,?,?,?,?)"};
    DemoStatement m_itemDevolucao{m_db, "INSERT INTO TALVO_MAT.ITEM_DEVOLUCAO (ANO_DEVOLUCAO, NUMERO_DEVOLUCAO, SEQUENCIAL_ITEM, CODIGO_MATERIAL, CODIGO_OBJETO_CUSTO, QUANTIDADE_DEVOLVIDA, SEQUENCIAL_MATERIAL, CODIGO_EMPENHO) VALUES (?,?,?,?,?,?,?,?)"};
};

} // namespace

// Replaces all demo rows in one transaction: either the whole new set is committed or the former
// rows remain. The scale multiplies the daily documents, not the master data, and must be at least
// 1.
void generateDemoData(sqlite3 *db, int scale)
{
    if (scale < 1)
        throw HostDbError(QStringLiteral("Escala dos dados de demonstração inválida: %1").arg(scale));
    // Random-key index inserts of a million rows need the indexes in memory; the session's cache
    // comes back afterwards.
    sqlite3_exec(db, "PRAGMA TALVO_MAT.cache_size = -524288; PRAGMA TALVO_VEN.cache_size = -131072", nullptr, nullptr, nullptr);
    // Negative sizes are in KiB: the caches grow to 512 and 128 MiB for the load and go back to 64
    // MiB each. Called on both the commit and the rollback path.
    const auto restoreCache = [db] {
        sqlite3_exec(db, "PRAGMA TALVO_MAT.cache_size = -65536; PRAGMA TALVO_VEN.cache_size = -65536", nullptr, nullptr, nullptr);
    };
    // Takes the write lock at once, so a competing writer makes this fail here, before any row is
    // deleted.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw HostDbError(QStringLiteral("Dados de demonstração: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    try {
        {
            // The inner block destroys the Generator, and the statements it holds, before COMMIT.
            // When run throws, unwinding does the same before ROLLBACK.
            Generator generator(db, scale);
            generator.run();
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw HostDbError(QStringLiteral("Dados de demonstração: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    } catch (...) {
        // Its result is ignored so that the caller gets the original exception. A failed COMMIT
        // lands here too.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        restoreCache();
        throw;
    }
    restoreCache();
}

// The schema must exist before the session is opened. On failure the session is closed and the
// exception passed on, but the files createSchema made are not removed here.
void createDemoDatabase(const QString &dir, int scale)
{
    createSchema(dir);
    sqlite3 *db = openSession(dir, QStringLiteral("SYSTEM"));
    try {
        generateDemoData(db, scale);
        // Fold the write-ahead logs into the files: a large demo would otherwise leave them as big.
        for (const QString &schema : schemaNames())
            sqlite3_exec(db, QStringLiteral("PRAGMA %1.wal_checkpoint(TRUNCATE)").arg(schema).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
    } catch (...) {
        closeSession(db);
        throw;
    }
    closeSession(db);
}

} // namespace hostdb
