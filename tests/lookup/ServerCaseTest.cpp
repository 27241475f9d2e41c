#include "support/ServerDbFixture.h"

namespace {
// A value through the library's own path, the dialect included, as the lookups send their texts.
QString value(const QString &sql)
{
    db::Query q;
    q.setSqlText(sql);
    q.open();
    return q.field(0).isNull() ? QString() : q.field(0).asString();
}
} // namespace

// The stand-in server changes the case of every letter, as the host's server does, and reads a
// number as its text where a text is compared.
TEST_F(ServerDbFixture, UpperAndLowerChangeAccentedLetters)
{
    EXPECT_EQ(value("SELECT Upper('válvula ção ü 1/2') FROM DUAL"), "VÁLVULA ÇÃO Ü 1/2");
    EXPECT_EQ(value("SELECT Lower('VÁLVULA ÇÃO Ü') FROM DUAL"), "válvula ção ü");
    EXPECT_EQ(value("SELECT upper('abc') || lower('XYZ') FROM DUAL"), "ABCxyz");
    EXPECT_EQ(value("SELECT Upper(12.5) || '|' || coalesce(Upper(NULL), 'nulo') FROM DUAL"), "12.5|nulo");
    EXPECT_EQ(value("SELECT count(*) FROM DUAL WHERE Upper('válvula') LIKE 'VÁLV%'"), "1");
    EXPECT_EQ(value("SELECT count(*) FROM DUAL WHERE 'válvula' LIKE 'VÁLV%'"), "0") << "LIKE itself stays exact";
}
