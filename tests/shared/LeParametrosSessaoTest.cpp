/*
 * Checks that LeParametrosSessao turns the marked session rows into name=value lines and deletes
 * just the rows it read.
 */
#include "shared/U_TALVO.h"

#include "support/ServerDbFixture.h"

using SessionHandoff = ServerDbFixture;

TEST_F(SessionHandoff, ReadsMarkedRowsInOrderAndDeletesOnlyThem)
{
    // n_value sets the order, not insertion: LANGUAGE (1) comes out before DEFAULT COMPANY (2).
    // The mark is matched in capitals at the start of the name, then removed wherever it occurs,
    // so '*BDE*USER *BDE*NAME' becomes USER NAME.
    exec(QStringLiteral(
        "INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES "
        "('*BDE*DEFAULT COMPANY', '2', 2),"
        "('*BDE*LANGUAGE', '3', 1),"
        "('*BDE*USER *BDE*NAME', 'ana', 3),"
        "('*BDE*VAZIO', NULL, 4),"
        "('X*BDE*LANGUAGE', '9', 0),"
        "('*bde*LANGUAGE', '8', 0),"
        "('ULTIMO_ACESSO', 'ontem', 5)"));
    EXPECT_EQ(LeParametrosSessao(),
              QStringLiteral("LANGUAGE=3\r\nDEFAULT COMPANY=2\r\nUSER NAME=ana\r\nVAZIO=\r\n"));
    EXPECT_EQ(column("SELECT name FROM TALVO.talvo_session ORDER BY name").join('|'),
              "*bde*LANGUAGE|ULTIMO_ACESSO|X*BDE*LANGUAGE");
}

TEST_F(SessionHandoff, NoMarkedRowsGivesEmptyTextAndDeletesNothing)
{
    exec(QStringLiteral("INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES ('OUTRO', '1', 1)"));
    EXPECT_EQ(LeParametrosSessao(), QString());
    EXPECT_EQ(scalar("SELECT count(*) FROM TALVO.talvo_session"), "1");
}
