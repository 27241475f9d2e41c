#include "ReportFixture.h"

#include <gtest/gtest.h>

// The server's order of text for its Brazilian users, which the lookup lists ask for with
// "COLLATE WEST_EUROPEAN": letters first, accents and case only between otherwise equal names.
TEST(LinguisticOrder, NamesSortAsAPortugueseReaderExpectsOnBothServers)
{
    ReportFixture f;
    f.exec("INSERT INTO TALVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA) VALUES"
           " (11, 'Almoxarifado Obra Joinville', 1), (12, 'Almoxarifado da Fazenda', 1), (13, 'Óculos', 1),"
           " (14, 'Protetor', 1), (15, 'ocre', 1), (16, 'Ocre', 1), (17, 'Élan', 1), (18, 'Escada', 1)");
    db::Query &q = f.query();
    q.close();
    q.setSql({QStringLiteral("SELECT NOME FROM TALVO_MAT.ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO > 10"
                             " ORDER BY NOME COLLATE WEST_EUROPEAN")});
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName("NOME").asString();
    EXPECT_EQ(names, (QStringList{"Almoxarifado da Fazenda", "Almoxarifado Obra Joinville", "Élan", "Escada", "ocre",
                                  "Ocre", "Óculos", "Protetor"}));
}
