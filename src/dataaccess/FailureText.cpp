/*
 * Turns failures of statements, logins and file writes into Portuguese sentences for the user. For
 * a statement, forUser() asks describe(), which looks for a lost connection first, then for errors
 * that bring their own wording, and then picks a table by SQLSTATE or SQLite code. An empty result
 * means that no sentence is known, and forUser() then supplies a general one or the error's own
 * message. forConnection() and forFile() are separate entries for failures that arrive without a
 * DatabaseError, and withDetail() adds the technical text to a finished sentence.
 */
#include "FailureText.h"

#include "ConnectionBusy.h"
#include "ConnectionLost.h"
#include "DatabaseError.h"
#include "StatementCancelled.h"

#include <sqlite3.h>

#include <cerrno>

namespace db::FailureText {

namespace {

// Shared by the PostgreSQL and SQLite paths, so a database without the system's tables reads the
// same on both.
const QString kNoSystemTables = QStringLiteral(
    "O banco de dados informado não contém as tabelas do sistema. Verifique se a conexão aponta para o banco "
    "de dados do ERP e se a sua instalação foi concluída; procure o administrador do sistema.");

// The stand-in servers name a missing table or function the same way in every language: the
// system's schemas are TALVO and TALVO_*.
bool namesSystemObject(const QString &message)
{
    return message.contains(QLatin1String("talvo"), Qt::CaseInsensitive);
}

} // namespace

// Goes from the narrowest match to the widest: lost connection, missing system tables, exact
// state, then class. For example, "23505" has its own sentence, while "23514" is not listed and
// falls to class "23". A state outside both tables gives an empty string.
QString forSqlState(const QString &state, const QString &message)
{
    if (state.isEmpty())
        return {};
    // Class 08 is matched whole, but class 57 only by these three states: "57014", a cancelled
    // statement, belongs to 57 too and leaves the connection usable. meansConnectionLost() tests
    // the same states, so a change here belongs there as well.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return ConnectionLost::userText();
    // Has to precede the exact table, whose "42P01" entry would otherwise answer with the general
    // missing-table sentence. "3F000" is in neither table, so without a system name in the message
    // it ends as an empty string.
    if ((state == QLatin1String("42P01") || state == QLatin1String("3F000")) && namesSystemObject(message))
        return kNoSystemTables;
    // The state field holds all five characters in the first table and only the two-character
    // class in the second.
    struct Entry { const char *state; const char *text; };
    // The same sentences as the server's own table where both have one: the user reads the same
    // words whichever of the two translates.
    static const Entry exact[] = {
        {"25P02", "Uma operação anterior falhou e a transação do sistema foi interrompida: ela precisa ser desfeita "
                  "(ROLLBACK) antes de qualquer outra operação."},
        {"25006", "O banco de dados está disponível somente para leitura; nada foi gravado. Procure o administrador "
                  "do sistema."},
        {"28P01", "Usuário ou senha inválidos."},
        {"28000", "O usuário informado não tem acesso a este banco de dados."},
        {"3D000", "O banco de dados informado não existe no servidor."},
        {"42501", "Seu usuário não tem privilégio para esta operação."},
        {"42883", "Uma rotina do servidor não existe ou foi chamada com argumentos errados."},
        {"42P01", "Tabela ou visão inexistente no banco de dados."},
        {"40P01", "Duas operações esperavam uma pela outra; uma delas foi desfeita. Tente novamente."},
        {"40001", "O registro foi alterado por outro usuário. Tente novamente."},
        {"55P03", "O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente."},
        {"57014", "A operação demorou demais e foi interrompida. Tente novamente."},
        {"53100", "Não há espaço livre no disco do banco de dados; a operação não foi concluída. Procure o "
                  "administrador do sistema."},
        {"53300", "O servidor de banco de dados não aceita mais conexões no momento. Tente novamente em instantes."},
        {"22003", "Um valor numérico está fora dos limites aceitos pelo banco de dados."},
        {"22012", "Divisão por zero no cálculo do relatório."},
        {"23502", "Um campo obrigatório não foi preenchido."},
        {"23503", "O registro está ligado a outro que não existe ou possui dependentes."},
        {"23505", "Já existe um registro com esta chave."},
        {"53200", "Não há memória suficiente para concluir a operação."},
        {"22P02", "Um valor informado não tem o formato esperado (número ou data)."},
        {"22007", "Data inválida."},
        {"22008", "Data inválida."},
    };
    for (const Entry &e : exact)
        if (state == QLatin1String(e.state))
            return QString::fromUtf8(e.text);
    // Reached only when no exact entry matched. For example, "22001" is not listed above and gets
    // the sentence of class "22".
    static const Entry classes[] = {
        {"22", "Um valor informado não é aceito pelo banco de dados."},
        {"23", "A operação desrespeita uma regra de integridade dos dados."},
        {"28", "O servidor de banco de dados recusou a entrada deste usuário."},
        {"42", "O comando enviado não é aceito por este banco de dados. Procure o administrador do sistema."},
        {"53", "O servidor de banco de dados está sem recursos para a operação. Procure o administrador do sistema."},
        {"54", "A operação excede um limite do servidor de banco de dados."},
        {"58", "O servidor de banco de dados falhou ao ler ou gravar seus arquivos. Procure o administrador do sistema."},
        {"XX", "Falha interna do servidor de banco de dados. Procure o administrador do sistema."},
    };
    for (const Entry &e : classes)
        if (state.startsWith(QLatin1String(e.state)))
            return QString::fromUtf8(e.text);
    return {};
}

QString forSqlite(int code, const QString &message)
{
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff gives 5, SQLITE_BUSY. Plain codes pass through unchanged.
    switch (code & 0xff) {
    // SQLite uses this one code for many unrelated errors, so only the message can tell them
    // apart.
    case SQLITE_ERROR:
        // SQLite's own wording does not depend on the language.
        if (message.startsWith(QLatin1String("no such table")) && namesSystemObject(message))
            return kNoSystemTables;
        // SQLite registers application functions per connection, so a handle that did not get them
        // fails here even on the right database file.
        if (message.startsWith(QLatin1String("no such function")))
            return QStringLiteral("A conexão informada não foi preparada pelo servidor do sistema: faltam as suas "
                                  "rotinas. Procure o administrador do sistema.");
        // Other general errors, such as a syntax error, have no sentence here; forUser() then
        // gives its general refusal.
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está ocupado por outro usuário. Tente novamente em instantes.");
    case SQLITE_READONLY:
        return QStringLiteral("O banco de dados está disponível somente para leitura; nada foi gravado. Procure o "
                              "administrador do sistema.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Sem permissão de acesso ao banco de dados. Procure o administrador do sistema.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o banco de dados: verifique se a pasta existe e se há "
                              "permissão de leitura e gravação nela.");
    case SQLITE_CORRUPT:
        return QStringLiteral("O arquivo do banco de dados está danificado. Procure o administrador do sistema.");
    case SQLITE_NOTADB:
        return QStringLiteral("O arquivo informado não é um banco de dados do sistema.");
    case SQLITE_FULL:
        return QStringLiteral("Não há mais espaço no disco para o banco de dados.");
    case SQLITE_IOERR:
        return QStringLiteral("Erro de leitura ou gravação nos arquivos do banco de dados.");
    case SQLITE_NOMEM:
        return QStringLiteral("Memória insuficiente para a operação no banco de dados.");
    case SQLITE_MISUSE:
        return QStringLiteral("A conexão com o banco de dados informada não é válida ou já foi fechada.");
    // describe() returns a StatementCancelled's own message before it gets here, so this serves
    // interrupts reported as a plain DatabaseError.
    case SQLITE_INTERRUPT:
        return QStringLiteral("A operação foi interrompida.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("A operação desrespeita uma regra de integridade dos dados.");
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
        return QStringLiteral("Um valor informado não é aceito pelo banco de dados.");
    default:
        return {};
    }
}

QString forConnection(ConnectionStage stage, const QString &message)
{
    // There is no default label, so the compiler can warn about a stage added without a sentence.
    // The return after the switch covers a value that matches no case.
    switch (stage) {
    case ConnectionStage::Unreadable:
        return QStringLiteral("A cadeia de conexão do servidor PostgreSQL não pôde ser lida (um parâmetro "
                              "desconhecido, uma porta inválida, um endereço mal escrito); verifique a configuração.");
    case ConnectionStage::Unreached:
        return QStringLiteral("Não foi possível alcançar o servidor PostgreSQL: verifique o endereço, a porta e se o "
                              "servidor está no ar.");
    case ConnectionStage::Refused:
        // The server's reasons come in its own language; the English ones are told apart, any
        // other stays the general refusal.
        if (message.contains(QLatin1String("password authentication failed")))
            return forSqlState(QStringLiteral("28P01"));
        // The database's name stands between the two fragments, so both are tested. The state is
        // supplied by hand to borrow the sentence that forSqlState() already has.
        if (message.contains(QLatin1String("database \"")) && message.contains(QLatin1String("does not exist")))
            return forSqlState(QStringLiteral("3D000"));
        // The state table has no sentence for an unknown role, so this one is written out.
        if (message.contains(QLatin1String("role \"")) && message.contains(QLatin1String("does not exist")))
            return QStringLiteral("O usuário informado não existe no servidor PostgreSQL.");
        return QStringLiteral("O servidor PostgreSQL recusou a entrada: verifique o usuário, a senha e o nome do "
                              "banco de dados.");
    }
    return {};
}

// Expects an errno value, which the caller must save before another call can overwrite it. Zero
// means no error and gives an empty string.
QString forFile(int errorNumber)
{
    switch (errorNumber) {
    // A full device and an exhausted quota look the same to the user: nothing more can be written.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Não há mais espaço no dispositivo.");
    case EROFS:
        return QStringLiteral("O dispositivo está protegido contra gravação (somente leitura).");
    case EACCES:
    case EPERM:
        return QStringLiteral("Sem permissão para gravar neste local.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("A pasta informada não existe.");
    case EISDIR:
        return QStringLiteral("O nome informado é de uma pasta, não de um arquivo.");
    case ENAMETOOLONG:
        return QStringLiteral("O nome do arquivo é longo demais.");
    case EIO:
        return QStringLiteral("Erro de leitura ou gravação no dispositivo.");
    case 0:
        return {};
    // The number stays in the sentence so that an unlisted error can still be identified: EBUSY,
    // 16 on Linux, ends in "(código 16)".
    default:
        return QStringLiteral("Erro ao gravar no dispositivo (código %1).").arg(errorNumber);
    }
}

// Recognises a lost connection by exception type, by SQLSTATE, or by libpq's wording when there is
// no code at all.
bool meansConnectionLost(const DatabaseError &e)
{
    // The type is enough by itself: a ConnectionLost may carry an empty state and whatever text
    // the server or libpq left.
    if (dynamic_cast<const ConnectionLost *>(&e))
        return true;
    const QString state = e.sqlState();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return true;
    // libpq's words when the socket closes in the middle of a statement, before any SQLSTATE.
    return state.isEmpty() && e.sqliteCode() == 0
           && e.message().contains(QLatin1String("server closed the connection unexpectedly"));
}

// The order of the tests matters. A loss comes first because its message() is the server's
// original text, not the user's sentence.
QString describe(const DatabaseError &e)
{
    if (meansConnectionLost(e))
        return ConnectionLost::userText();
    // These messages are handed on as they are. Were a cancelled statement to carry "57014", the
    // table would call it an operation that took too long.
    if (dynamic_cast<const ConnectionBusy *>(&e) || dynamic_cast<const StatementCancelled *>(&e))
        return e.message();
    // The state decides alone: if the tables do not know it, the empty string goes back without a
    // look at the SQLite code.
    if (!e.sqlState().isEmpty())
        return forSqlState(e.sqlState(), e.message());
    if (e.sqliteCode() != 0)
        return forSqlite(e.sqliteCode(), e.message());
    // Neither a state nor a code: the error was raised without a server's classification, as the
    // ones thrown in Database are.
    return {};
}

QString forUser(const DatabaseError &e)
{
    const QString own = describe(e);
    if (!own.isEmpty())
        return own;
    // A state or a code shows that the text came from a server, so the user gets a general
    // sentence instead of the raw message. A caller can still show that message through
    // withDetail().
    if (!e.sqlState().isEmpty() || e.sqliteCode() != 0)
        return QStringLiteral("O servidor de banco de dados recusou a operação.");
    // Unclassified errors keep their own text, such as the "Não foi possível conectar ao banco de
    // dados." of Database::connection().
    return e.message();
}

QString withDetail(const QString &sentence, const QString &detail)
{
    // libpq ends its messages with a line break, so both texts are compared trimmed. A detail that
    // only repeats the sentence, or is blank, adds nothing: "X" with detail "X\n" stays "X".
    const QString technical = detail.trimmed();
    if (technical.isEmpty() || technical == sentence.trimmed())
        return sentence;
    return sentence + QStringLiteral("\n(Detalhe técnico: %1)").arg(technical);
}

} // namespace db::FailureText
