/*
 * Exercises the shared routines against a database prepared with three companies: one with an
 * accented name, one with an empty name and one without a logo. The tests write rows or set the
 * session's company, call a routine, then check its result or read back the rows it left. The
 * routines are given no connection, so they find the current one themselves; closing it within a
 * test shows which results do without it. The staging tests separate their cases by CHAVE, so one
 * test can count the rows of each.
 */
#include "shared/U_TALVO.h"

#include "support/ServerDbFixture.h"

#include "dataaccess/DatabaseError.h"

#include <QBuffer>
#include <QImage>

#include <stdexcept>

using db::Variant;

namespace {

struct SharedRoutines : ServerDbFixture
{
    SharedRoutines()
    {
        exec(QStringLiteral("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES "
                            "(1, 'Usina Açúcar e Álcool São João ltda'), (2, ''), (3, 'Sem Logo')"));
    }
    void setCompany(int company)
    {
        // The company is session state, set through the package procedure; GetEmpresa and
        // GetLogotipoEmpresa then read it without an argument.
        run(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(%1); END;").arg(company));
    }
    QByteArray bmp(const QSize &size)
    {
        // The image is encoded in memory, so the tests need no bitmap file on disk.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }
    void setLogo(int company, const QByteArray &bytes)
    {
        // The bytes are bound as a parameter because a bitmap cannot be written into the
        // statement's text. A company without a row would simply update nothing.
        exec(QStringLiteral("UPDATE TALVO_FIS.EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = ?"), {bytes, company});
    }
};

} // namespace

TEST_F(SharedRoutines, CompanyNameCapitalisesEveryLetter)
{
    // Accented letters must change too, such as ç to Ç and ã to Ã, which a plain ASCII conversion
    // would leave in lower case.
    EXPECT_EQ(GetNomeEmpresa(1), QStringLiteral("USINA AÇÚCAR E ÁLCOOL SÃO JOÃO LTDA"));
    // Company 2 has a row with an empty name and 99 has no row; the caller sees the same empty
    // text for both.
    EXPECT_EQ(GetNomeEmpresa(2), QString());
    EXPECT_EQ(GetNomeEmpresa(99), QString());
    database.close(); // "all companies" must not need the database
    EXPECT_EQ(GetNomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(GetNomeEmpresa(-3), QStringLiteral("<Todas>"));
}

TEST_F(SharedRoutines, LogoOfTheCurrentCompanyOrNothing)
{
    setLogo(1, bmp(QSize(40, 20)));
    // The column is filled but does not decode as an image, which must count as having no logo
    // rather than raise an error.
    setLogo(2, QByteArray("isto não é um bitmap"));
    setCompany(1);
    const auto logo = GetLogotipoEmpresa();
    // A fatal check, because the next line dereferences the optional.
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(40, 20));
    setCompany(2);
    EXPECT_FALSE(GetLogotipoEmpresa().has_value()) << "unreadable bytes";
    setCompany(3);
    EXPECT_FALSE(GetLogotipoEmpresa().has_value()) << "no logo";
    setCompany(42);
    EXPECT_FALSE(GetLogotipoEmpresa().has_value()) << "no company row";
    // Closing comes last: every earlier case needs the open connection.
    database.close();
    EXPECT_FALSE(GetLogotipoEmpresa().has_value()) << "a database failure is swallowed";
}

TEST_F(SharedRoutines, SessionUserCompanyAndClock)
{
    EXPECT_EQ(GetUsuario(), QStringLiteral("ANA.SILVA"));
    setCompany(3);
    EXPECT_EQ(GetEmpresa(), 3);
    const QDateTime server = GetDataServidor();
    // The absolute difference lets either clock be ahead, with five seconds allowed for the query
    // and for small drift.
    EXPECT_LE(std::llabs(server.secsTo(QDateTime::currentDateTime())), 5);
    // No permission row was inserted for this name, and the answer is still true.
    EXPECT_TRUE(TemPermissao(QStringLiteral("print"), QStringLiteral("qualquer")));
}

TEST_F(SharedRoutines, BuscaValorReturnsTheFirstColumnOrNull)
{
    exec(QStringLiteral("INSERT INTO TALVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, ATIVO, CODIGO_EMPRESA) "
                        "VALUES (5, 'Almoxarifado Central', 1, 1), (6, 'Depósito Velho', 0, 1)"));
    const QString t = QStringLiteral("TALVO_MAT.ALMOXARIFADO");
    EXPECT_EQ(BuscaValor(t, "NOME", "CODIGO_ALMOXARIFADO", {}, Variant::fromInt32(5)).toString(), "Almoxarifado Central");
    // A whole number held as a double finds the same row as the integer key.
    EXPECT_EQ(BuscaValor(t, "NOME", "CODIGO_ALMOXARIFADO", {}, Variant::fromDouble(5.0)).toString(), "Almoxarifado Central");
    EXPECT_TRUE(BuscaValor(t, "NOME", "CODIGO_ALMOXARIFADO", {}, Variant::fromInt32(7)).isNull());
    // The fourth argument is a further condition joined to the key: row 6 exists, but its ATIVO is
    // 0, so the first call finds nothing and the next one finds it.
    EXPECT_TRUE(BuscaValor(t, "NOME", "CODIGO_ALMOXARIFADO", "ATIVO = 1", Variant::fromInt32(6)).isNull());
    EXPECT_EQ(BuscaValor(t, "NOME", "CODIGO_ALMOXARIFADO", "ATIVO = 0", Variant::fromInt32(6)).toString(), "Depósito Velho");
    // A typed key is data: it can never widen the statement, and a key that is no number finds
    // nothing on either server.
    for (const char *typed : {"5 or 1=1", "abc", "5'); DELETE FROM TALVO_MAT.ALMOXARIFADO; --"})
        EXPECT_TRUE(BuscaValor(t, "NOME", "CODIGO_ALMOXARIFADO", {}, Variant::fromString(typed)).isNull()) << typed;
    // Text that is a number does match the numeric column, so the refusals above come from the
    // content and not from the string type.
    EXPECT_EQ(BuscaValor(t, "NOME", "CODIGO_ALMOXARIFADO", {}, Variant::fromString("5")).toString(), "Almoxarifado Central");
}

TEST_F(SharedRoutines, ConfigurationValueOrNull)
{
    // The table is emptied first so that the null below comes from having no row at all.
    exec(QStringLiteral("DELETE FROM TALVO.CONFIG_TALVO"));
    EXPECT_TRUE(GetConfiguracao(QStringLiteral("Plano_contas_unificado")).isNull());
    exec(QStringLiteral("INSERT INTO TALVO.CONFIG_TALVO (Plano_contas_unificado) VALUES (1)"));
    EXPECT_EQ(GetConfiguracao(QStringLiteral("Plano_contas_unificado")).toInt64(), 1);
}

TEST_F(SharedRoutines, StagingChoosesTheColumnByTheValuesType)
{
    // Key 1 starts empty, since the checks below compare its complete contents.
    LimpaClausulaIn(1);
    InsereClausulaIn(1, Variant::fromInt32(12));
    InsereClausulaIn(1, Variant::fromInt32(12));
    InsereClausulaIn(1, Variant::fromInt16(-3));
    // A fraction is staged as the session's pt-BR text ("1,5"), which only the SQLite stand-in reads:
    // PostgreSQL's numbers take a decimal point whatever the session's locale.
    if (!onPostgres())
        InsereClausulaIn(1, Variant::fromDouble(1.5));
    InsereClausulaIn(1, Variant::fromByte(7));
    InsereClausulaIn(2, Variant::fromDate(QDateTime(QDate(2026, 3, 4), QTime(0, 0))));
    InsereClausulaIn(2, Variant::fromDate(QDateTime(QDate(2026, 3, 4), QTime(13, 30, 5))));
    InsereClausulaIn(3, Variant::fromString(QStringLiteral("ação")));
    EXPECT_EQ(column("SELECT NUMERO FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO").join('|'),
              onPostgres() ? "-3|7|12|12" : "-3|1.5|7|12|12") << "same key and value twice gives two rows";
    // The time of day survives staging: 13:30:05 is not cut back to midnight.
    EXPECT_EQ(column("SELECT DATA FROM TALVO.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY DATA").join('|'),
              "2026-03-04 00:00:00|2026-03-04 13:30:05");
    EXPECT_EQ(scalar("SELECT CARACTER FROM TALVO.CLAUSULA_IN WHERE CHAVE = 3"), "ação");

    // Nothing is converted to a neighbouring type. Int16, Int32 and Byte are accepted above, yet
    // Int8, the unsigned types and Int64 are refused even for the value 1.
    const Variant refused[] = {Variant(), Variant::fromBool(true), Variant::fromInt8(1), Variant::fromUInt16(1),
                               Variant::fromUInt32(1), Variant::fromInt64(1), Variant::fromWideString("x")};
    for (const Variant &v : refused) {
        // Caught by hand so that both the exception and its exact text are checked, and the
        // failure message can name the accepted type.
        try {
            InsereClausulaIn(4, v);
            ADD_FAILURE() << "accepted type " << int(v.type());
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 4"), "0");

    LimpaClausulaIn(1);
    EXPECT_EQ(scalar("SELECT count(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1"), "0");
    // Two dates under key 2 and one text under key 3 make the three rows left.
    EXPECT_EQ(scalar("SELECT count(*) FROM TALVO.CLAUSULA_IN"), "3") << "other keys stay";
}

TEST_F(SharedRoutines, StagingAListWritesTheRowsOfOneCallPerValue)
{
    // Longer than one statement's share, with runs of other columns in between and repeated values.
    QList<Variant> values;
    QStringList numbers;
    // The values cycle through 0 to 6. After the number at i = 100 a date and a text break the
    // run, so the list holds 602 values, 600 of them numbers.
    for (int i = 0; i < 600; ++i) {
        values << Variant::fromInt32(i % 7);
        numbers << QString::number(i % 7);
        if (i == 100)
            values << Variant::fromDate(QDateTime(QDate(2026, 3, 4), QTime(0, 0)))
                   << Variant::fromString(QStringLiteral("ação"));
    }
    InsereClausulaIn(5, values);
    // Rows come back in no promised order, so both sides are sorted as text. Comparing whole lists
    // still counts duplicates, which a comparison of distinct values would miss.
    numbers.sort();
    QStringList found = column("SELECT NUMERO FROM TALVO.CLAUSULA_IN WHERE CHAVE = 5 AND NUMERO IS NOT NULL");
    found.sort();
    EXPECT_EQ(found, numbers);
    EXPECT_EQ(column("SELECT DATA FROM TALVO.CLAUSULA_IN WHERE CHAVE = 5 AND DATA IS NOT NULL"),
              QStringList{"2026-03-04 00:00:00"});
    EXPECT_EQ(column("SELECT CARACTER FROM TALVO.CLAUSULA_IN WHERE CHAVE = 5 AND CARACTER IS NOT NULL"),
              QStringList{"ação"});

    // A value of no staging type anywhere in the list refuses the whole list before writing a row.
    try {
        // The acceptable value stands first, so a row under key 6 would show that writing began
        // before the whole list was checked.
        InsereClausulaIn(6, QList<Variant>{Variant::fromInt32(1), Variant::fromInt64(2)});
        ADD_FAILURE() << "accepted a 64-bit integer";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 6"), "0");
}
