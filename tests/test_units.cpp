// The units file of a batch of radios: how its text is read, and each
// radio's project made from its row through set's rules.
#include "localisation.h"
#include "named_values.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vkt {
namespace {

// Gives each caller its own state with every setting at its default, so a made radio's project can
// be compared with an untouched base.
std::unique_ptr<ProgramState> Base()
{
    auto s = std::make_unique<ProgramState>();
    SetDefaultAll(*s);
    return s;
}

TEST(UnitsFile, ReadsQuotedFieldsLineEndsAndAByteOrderMark)
{
    UnitsTable t;
    std::string error;
    // The text opens with a UTF-8 byte order mark and uses CRLF line ends, padded header names, a
    // blank line, a quoted comma and a doubled quote.
    ASSERT_TRUE(ParseUnits("\xEF\xBB\xBF" "device, eLogo ,eANI\r\n/dev/ttyUSB0,\"A,B\",7\r\n\r\n3,\"Q\"\"R\",8",
                           t, error))
        << error;
    // The leading device column is the row's key, so only eLogo and eANI count as columns.
    ASSERT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.columns[0].name, "eLogo");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].key, "/dev/ttyUSB0");
    EXPECT_EQ(t.rows[0].values[0], "A,B");
    EXPECT_EQ(t.rows[1].key, "3");
    EXPECT_EQ(t.rows[1].values[0], "Q\"R");
    EXPECT_EQ(t.rows[1].line, 4);
}

TEST(UnitsFile, RefusesWhatCannotNameOneRadioAndOneControl)
{
    const struct {
        const char *text, *said;
    } cases[] = {
        {"", "empty"},
        {"radio,eANI\nA,1\n", "header starts with 'device'"},
        {"device,eANI,eANI\nA,1,2\n", "given twice"},
        {"device,StringGrid1[0][1]\nA,1\n", "outside the grid"},
        {"device,eANI\nA,1\nA,2\n", "has a row already"},
        {"device,eANI\n,1\n", "names no device"},
        {"device,eANI\nA\n", "fields"},
    };
    // Each bad text must fail, and its error must contain the expected phrase.
    for (const auto &c : cases) {
        UnitsTable t;
        std::string error;
        EXPECT_FALSE(ParseUnits(c.text, t, error)) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(UnitsFile, EachRadioGetsItsRowAsSetTypesItAndNothingElseMoves)
{
    UnitsTable t;
    std::string error;
    ASSERT_TRUE(ParseUnits("device,eANI,cbFr_Bandwidth_A\nB,222,Narrow\nA,111,Wide\n", t, error)) << error;
    const auto base = Base();
    // The language is saved, switched to Simplified around the call and restored afterwards, to
    // show ApplyUnits keeps it unchanged.
    const std::uint8_t before = TAppLang::instance().langType();
    TAppLang::instance().fSetLangType(TAppLang::Simplified);
    std::vector<std::unique_ptr<ProgramState>> states;
    // The radios are given as A then B, the reverse of the rows' order.
    ASSERT_TRUE(ApplyUnits(t, {"A", "B"}, *base, states, error)) << error;
    EXPECT_EQ(TAppLang::instance().langType(), TAppLang::Simplified) << "the language in use is kept";
    TAppLang::instance().fSetLangType(before);
    ASSERT_EQ(states.size(), 2u);
    // In the order of the radios, not of the rows; list items in English.
    EXPECT_EQ(ShownNamed(t.columns[0], *states[0]), "111");
    EXPECT_EQ(ShownNamed(t.columns[1], *states[0]), "Wide");
    EXPECT_EQ(ShownNamed(t.columns[0], *states[1]), "222");
    EXPECT_EQ(ShownNamed(t.columns[1], *states[1]), "Narrow");
    // Every control and cell not in the file shows what the project shows.
    for (const NamedTarget &target : AllNamedTargets())
        if (target.name != "eANI" && target.name != "cbFr_Bandwidth_A")
            for (const auto &s : states)
                ASSERT_EQ(ShownNamed(target, *s), ShownNamed(target, *base)) << target.name;

    // With only A among the radios, B's row is refused, and the output vector is left empty.
    EXPECT_FALSE(ApplyUnits(t, {"A"}, *base, states, error));
    EXPECT_NE(error.find("not among the radios"), std::string::npos) << error;
    EXPECT_TRUE(states.empty());
    EXPECT_FALSE(ApplyUnits(t, {"A", "B", "C"}, *base, states, error));
    EXPECT_NE(error.find("no row for C"), std::string::npos) << error;
    ASSERT_TRUE(ParseUnits("device,cbFr_Bandwidth_A\nA,Wide\nB,Huge\n", t, error));
    EXPECT_FALSE(ApplyUnits(t, {"A", "B"}, *base, states, error));
    EXPECT_NE(error.find("line 3: B: cbFr_Bandwidth_A"), std::string::npos) << error;
    EXPECT_TRUE(states.empty()) << "no radio's project is made when one row fails";
}

} // namespace
} // namespace vkt
