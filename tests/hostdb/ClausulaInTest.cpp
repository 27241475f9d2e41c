/*
 * Checks the TALVO.CLAUSULA_IN table, into which a session puts values as text and from which it
 * reads them back converted. The tests cover three things: rows are private to their session,
 * accepted texts are stored as numbers, dates or characters, and rejected texts leave no row. The
 * insert() helper returns the database's error message, so an empty string means success. Sessions
 * come from the fixture's open().
 */
#include "HostDbFixture.h"

using ClausulaInTest = HostDbFixture;

namespace {

// Inserts as the library does: the value bound as text.
QString insert(sqlite3 *db, const char *column, const QString &text)
{
    sqlite3_stmt *stmt = nullptr;
    // A column name cannot be a bound parameter, so it is spliced into the statement; the tests
    // pass only literals here.
    const QByteArray sql = QByteArray("INSERT INTO TALVO.CLAUSULA_IN ( CHAVE , ") + column + " ) VALUES ( :CHAVE , :DADOS )";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    // SQLite numbers named parameters by first appearance, so :CHAVE is 1 and :DADOS is 2. The key
    // is 1 for each row, which is why the queries filter on CHAVE = 1.
    sqlite3_bind_int(stmt, 1, 1);
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(stmt, 2, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    // The message is copied before the statement is finalized, since a later call on the
    // connection may replace it.
    const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return error;
}

} // namespace

TEST_F(ClausulaInTest, EachSessionSeesCountsAndDeletesOnlyItsOwnRows)
{
    sqlite3 *a = open();
    sqlite3 *b = open();
    ASSERT_EQ(insert(a, "NUMERO", QStringLiteral("11")), QString());
    // The same value goes in twice on purpose: duplicates are kept, so the count below is 2.
    ASSERT_EQ(insert(a, "NUMERO", QStringLiteral("11")), QString());
    ASSERT_EQ(insert(b, "NUMERO", QStringLiteral("22")), QString());
    EXPECT_EQ(scalar(a, "SELECT count(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1").toInt(), 2);
    EXPECT_EQ(scalar(b, "SELECT group_concat(NUMERO) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1").toString(), QStringLiteral("22"));

    ASSERT_EQ(exec(a, "DELETE FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1"), QString());
    EXPECT_EQ(scalar(a, "SELECT count(*) FROM TALVO.CLAUSULA_IN").toInt(), 0);
    EXPECT_EQ(scalar(b, "SELECT count(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1").toInt(), 1);

    // The rows of a closed session go with it.
    hostdb::closeSession(b);
    // The closed pointer has to leave the fixture's list too, so that it is not used again from
    // there.
    sessions.removeAll(b);
    // Session a has already deleted its own rows, so a count of 0 here means that b's row went
    // when b closed.
    EXPECT_EQ(scalar(a, "SELECT count(*) FROM TALVO.CLAUSULA_IN_SESSAO").toInt(), 0);
}

TEST_F(ClausulaInTest, TextsAreConvertedWithTheSessionSettings)
{
    sqlite3 *db = open();
    struct Case { const char *column; const char *text; QVariant stored; };
    // The comma is the decimal separator, whole numbers come back as integers, and surrounding
    // blanks are ignored. Dates are read day first and stored year first, with midnight when no
    // time is given. In CARACTER "1,5" stays as it is.
    const Case cases[] = {
        {"NUMERO", "12", qlonglong(12)},
        {"NUMERO", "1,5", 1.5},
        {"NUMERO", "-3,25", -3.25},
        {"NUMERO", " 7 ", qlonglong(7)},
        {"DATA", "05/03/2026", QStringLiteral("2026-03-05 00:00:00")},
        {"DATA", "05/03/2026 14:30:15", QStringLiteral("2026-03-05 14:30:15")},
        {"CARACTER", "1,5", QStringLiteral("1,5")},
    };
    for (const Case &c : cases) {
        // The previous case's row has to go first, or the query below could return it instead of
        // the new one.
        ASSERT_EQ(exec(db, "DELETE FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1"), QString());
        ASSERT_EQ(insert(db, c.column, QString::fromUtf8(c.text)), QString()) << c.text;
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT %1 FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1").arg(QString::fromLatin1(c.column))), c.stored)
            << c.column << " " << c.text;
    }
}

TEST_F(ClausulaInTest, UnconvertibleTextsAreRefusedAndNothingIsStored)
{
    sqlite3 *db = open();
    struct Case { const char *column; const char *text; const char *code; };
    // "1.5" fails because the point is not the decimal separator, and an empty text is an error
    // rather than a null. 31/02/2026 has the right form but names no real day.
    const Case cases[] = {
        {"NUMERO", "abc", "ORA-01722"},
        {"NUMERO", "1.5", "ORA-01722"},
        {"NUMERO", "1,2,3", "ORA-01722"},
        {"NUMERO", "", "ORA-01722"},
        {"DATA", "31/02/2026", "ORA-01858"},
        {"DATA", "2026/03/05", "ORA-01858"},
        {"DATA", "05/03/2026 25:00:00", "ORA-01858"},
    };
    for (const Case &c : cases) {
        const QString error = insert(db, c.column, QString::fromUtf8(c.text));
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.code))) << c.column << " '" << c.text << "': " << error.toStdString();
    }
    // Nothing is deleted between the cases, so this single count covers them all.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM TALVO.CLAUSULA_IN").toInt(), 0);
}
