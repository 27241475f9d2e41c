#include "support/HostDbFixture.h"

// The stand-in server changes the case of every letter, as the host's server does.
TEST_F(HostDbFixture, UpperAndLowerChangeAccentedLetters)
{
    EXPECT_EQ(scalar("SELECT Upper('válvula ção ü 1/2')"), "VÁLVULA ÇÃO Ü 1/2");
    EXPECT_EQ(scalar("SELECT Lower('VÁLVULA ÇÃO Ü')"), "válvula ção ü");
    EXPECT_EQ(scalar("SELECT upper('abc') || lower('XYZ')"), "ABCxyz");
    EXPECT_EQ(scalar("SELECT Upper(12.5) || '|' || coalesce(Upper(NULL), 'nulo')"), "12.5|nulo");
    EXPECT_EQ(scalar("SELECT count(*) WHERE Upper('válvula') LIKE 'VÁLV%'"), "1");
    EXPECT_EQ(scalar("SELECT count(*) WHERE 'válvula' LIKE 'VÁLV%'"), "0") << "LIKE itself stays exact";
}
