/*
 * Answers small questions from the database (company, user, configuration, server time, error
 * texts) and stages lists of values in TALVO.CLAUSULA_IN. Staged values are stored under a
 * caller's key, one row each, in the column that fits their type; LimpaClausulaIn removes a key's
 * rows. Values travel as text made by stagingText, so its format must match what the session
 * expects. Database errors pass to the caller, except in GetLogotipoEmpresa, which answers with
 * nothing.
 */
#include "U_TALVO.h"

#include "dataaccess/Query.h"

#include <QLocale>

#include <stdexcept>

namespace {

// Each routine runs one statement on a query of its own, freed on the way out whatever happens.
db::Query &prepare(db::Query &q, const QStringList &lines)
{
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(lines);
    return q;
}

QString numberText(double v)
{
    // Fixed notation avoids an exponent, and the point stops the trimming of zeros: 100 becomes
    // "100.0000000000", then "100." and "100", keeping its own zeros. 1250.5 becomes "1250.5" and,
    // where the locale's decimal sign is a comma, "1250,5".
    QString text = QString::number(v, 'f', 10);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The value as the database receives it: the session converts this text to the column's type.
QString stagingText(const db::Variant &v)
{
    if (v.isInteger())
        return QString::number(v.toInt64());
    if (v.isFloat())
        return numberText(v.toDouble());
    if (v.type() == db::Variant::Type::Date) {
        const QDateTime dt = v.toDateTime();
        QString text = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        // Midnight counts as no time of day, so a plain date stays short; any other time is added
        // to the second.
        if (dt.time() != QTime(0, 0))
            text += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return text;
    }
    return v.toString();
}

} // namespace

bool TemPermissao(const QString &, const QString &)
{
    return true;
}

QString GetNomeEmpresa(double codigoEmpresa)
{
    // Zero or a negative code stands for all companies and is answered without a query.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q;
    prepare(q, {QStringLiteral("select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    // Every letter in capitals, accented ones too ("METALÚRGICA VALE DO AÇO").
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

std::optional<QImage> GetLogotipoEmpresa()
{
    // The try also covers the query itself, so a database error gives no logo instead of an
    // exception.
    try {
        db::Query q;
        prepare(q, {QStringLiteral("SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA"),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA")});
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return std::nullopt;
        QImage logo;
        // The image is read as BMP only; bytes in another format fail to load and count as no
        // logo.
        if (!logo.loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes(), "BMP"))
            return std::nullopt;
        return logo;
    } catch (...) {
        // A report prints without its logo rather than not at all.
        return std::nullopt;
    }
}

QString GetUsuario()
{
    db::Query q;
    // USER is a reserved word, so the alias needs its quotes to serve as a column name.
    prepare(q, {QStringLiteral("select user \"USER\" from dual")});
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

// Returns the field from the first row whose key matches, or an empty Variant when there is none.
// The key is bound as text whatever its type, and the comparison with the column is left to the
// database.
db::Variant BuscaValor(const QString &tabela, const QString &campo, const QString &campoChave,
                       const QString &condicaoExtra, const db::Variant &valorChave)
{
    // Names and the extra condition come from the library's own fixed texts; the key is a bound value.
    QStringList lines{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                      + campoChave + QStringLiteral(" = :1")};
    // The brackets keep an OR inside the extra condition from reaching past the key: without them,
    // "A = 1 OR B = 2" would also match rows with another key.
    if (!condicaoExtra.isEmpty())
        lines << QStringLiteral("AND (") + condicaoExtra + QStringLiteral(")");
    db::Query q;
    prepare(q, lines);
    q.paramByName(QStringLiteral("1")).setAsString(valorChave.toString());
    q.open();
    return q.isEmpty() ? db::Variant() : q.field(0).value();
}

db::Variant GetConfiguracao(const QString &campo)
{
    db::Query q;
    prepare(q, {QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM TALVO.CONFIG_TALVO")});
    q.open();
    // The table is read without a condition, so the value comes from the first row returned.
    return q.isEmpty() ? db::Variant() : q.fieldByName(campo).value();
}

int GetEmpresa()
{
    db::Query q;
    prepare(q, {QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual")});
    q.open();
    return int(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QDateTime GetDataServidor()
{
    db::Query q;
    prepare(q, {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString serverErrorText(const QString &message, const QString &sqlState)
{
    db::Query q;
    // The server function is called with one or two arguments. Parameters are set by name, so it
    // does not matter that the second is bound first.
    if (sqlState.isEmpty()) {
        prepare(q, {QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual")});
    } else {
        prepare(q, {QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1, :2) mensagem from dual")});
        q.paramByName(QStringLiteral("2")).setAsString(sqlState);
    }
    q.paramByName(QStringLiteral("1")).setAsString(message);
    q.open();
    return q.fieldByName(QStringLiteral("mensagem")).asString();
}

void LimpaClausulaIn(int chave)
{
    // Inserts only add rows, so a key that is used again needs this first or the old values stay
    // in its list.
    db::Query q;
    prepare(q, {QStringLiteral("DELETE TALVO.CLAUSULA_IN WHERE CHAVE = :Chave")});
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSQL();
}

namespace {

// The staging column of a value's type, as its column line of the insert.
QString stagingColumn(const db::Variant &valor)
{
    using T = db::Variant::Type;
    // The text also closes the bracket of the column list, so it must come right after "( CHAVE ,
    // ". A type that is not listed throws, and nothing is written for it.
    switch (valor.type()) {
    case T::Int16: case T::Int32: case T::Single: case T::Double: case T::Currency: case T::Byte:
        return QStringLiteral("NUMERO ) ");
    case T::Date:
        return QStringLiteral("DATA )");
    case T::String:
        return QStringLiteral("CARACTER ) ");
    default:
        throw std::runtime_error("Tipo de dado inválido!");
    }
}

} // namespace

void InsereClausulaIn(int chave, const db::Variant &valor)
{
    const QString coluna = stagingColumn(valor);
    db::Query q;
    prepare(q, {QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN ( CHAVE , "), coluna,
                QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    q.paramByName(QStringLiteral("DADOS")).setAsString(stagingText(valor));
    q.execSQL();
}

void InsereClausulaIn(int chave, const QList<db::Variant> &valores)
{
    // Every type is checked before the first row is written, as a single insert checks its one value.
    QStringList colunas;
    colunas.reserve(valores.size());
    for (const db::Variant &valor : valores)
        colunas << stagingColumn(valor);
    constexpr qsizetype porComando = 250; // well inside either server's limit of bound values
    qsizetype inicio = 0;
    // Each pass takes the longest run of neighbours that share a column, up to 250. 600 numbers go
    // as 250, 250 and 100; number, number, text, number goes as three statements, which keeps the
    // order of the list. An empty list sends nothing.
    while (inicio < valores.size()) {
        // One statement holds a run of values of one column.
        qsizetype fim = inicio + 1;
        while (fim < valores.size() && fim - inicio < porComando && colunas[fim] == colunas[inicio])
            ++fim;
        // The names count from 0 within each statement, so the binding below subtracts inicio.
        // :CHAVE appears in every row but is bound once, by name.
        QString linhas = QStringLiteral("VALUES ( :CHAVE , :DADOS0 )");
        for (qsizetype i = 1; i < fim - inicio; ++i)
            linhas += QStringLiteral(", ( :CHAVE , :DADOS%1 )").arg(i);
        db::Query q;
        prepare(q, {QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN ( CHAVE , "), colunas[inicio], linhas});
        q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
        for (qsizetype i = inicio; i < fim; ++i)
            q.paramByName(QStringLiteral("DADOS%1").arg(i - inicio)).setAsString(stagingText(valores[i]));
        q.execSQL();
        inicio = fim;
    }
}

QString LeParametrosSessao()
{
    static const QString marcador = QStringLiteral("*BDE*");
    db::Query q;
    // The asterisks are plain characters to LIKE; only the percent sign is a wildcard.
    prepare(q, {QStringLiteral("select * from talvo.talvo_session where name like '*BDE*%' order by n_value")});
    q.open();
    QString result;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        // "*BDE*X" with the value 1 gives the line "X=1", ended by a carriage return and line
        // feed.
        name.remove(marcador, Qt::CaseSensitive);
        result += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString() + QStringLiteral("\r\n");
    }
    q.close();
    // The rows are handed over once: they are deleted after reading, so a second call returns an
    // empty text unless new ones were added. The read query is closed first, and with nothing read
    // no delete is sent.
    if (!result.isEmpty()) {
        db::Query del;
        prepare(del, {QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'")});
        del.execSQL();
    }
    return result;
}
