/*
 * Feeds hand-written tables and strings to TableReader and TextParse and checks the records,
 * warnings and error texts that come out. The tables go through the fixture's assets under one
 * name, Data/t, so a write has to come before the read that tests it, and the next write replaces
 * the table. Rows come back with the line they stood on, and faults arrive as ConfigError, which
 * ErrorOf turns into text to compare. The TextParse test needs no files: it passes strings in and
 * expects either a value or an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "framework/foundations/Achievement.h"
#include "framework/foundations/Chapter.h"
#include "framework/foundations/Profit.h"
#include "framework/foundations/TableReader.h"
#include "framework/foundations/Target.h"
#include "framework/foundations/TextParse.h"
#include "tests/framework/foundations/FixtureAssets.h"

namespace {

// Runs f and gives back the text of the ConfigError it throws. Other exception types are not
// caught, so they fail the test by themselves. A call that succeeds gives "(no error)", which
// matches none of the expected texts, so a fault that goes unnoticed still shows up as a mismatch.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ConfigError& e) {
        return e.what();
    }
    return "(no error)";
}

class TableReaderTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture object for each test, so every test gets its own FixtureAssets
    // although they share the table name.
    FixtureAssets assets;
};

TEST_F(TableReaderTest, MapsRowsByKeyIgnoringUnknownKeysAndTheSeparator) {
    // The raw text mixes CRLF and LF line ends, indents a row and puts spaces around its comma, so
    // the reader has to accept all of these. The last row has no comma.
    assets.WriteRaw(
        "Data/t",
        "[\r\n"
        R"({"id":4,"name":7,"unlock":[1.5,2],"levelUp":1.07,"attr":3,"head":"h","extra":[1,{"x":2}]},)"
        "\r\n"
        R"(  {"id":5} , )"
        "\n"
        R"({"skeleton":"s"})"
        "\n]");
    const auto rows = TableReader::Read<Profit>("Data/t");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[0].record.id, 4);
    EXPECT_EQ(rows[0].record.name, 7);
    EXPECT_EQ(rows[0].record.unlock, (BigNum::Value{1.5f, 2}));
    // 1.07 has no exact binary form. The equality holds because the parsed value is rounded to the
    // same float as the literal.
    EXPECT_EQ(rows[0].record.levelUp, 1.07f);
    EXPECT_EQ(rows[0].record.attr, Attribute::Att_3);
    EXPECT_EQ(rows[0].record.head, "h");
    // Missing keys keep their defaults.
    EXPECT_EQ(rows[1].record.id, 5);
    EXPECT_EQ(rows[1].record.unlock, (BigNum::Value{0, 0}));
    EXPECT_EQ(rows[1].record.head, "");
    // A row without an id is no fault: it reads as 0, like any other missing number here.
    EXPECT_EQ(rows[2].record.id, 0);
    EXPECT_EQ(rows[2].record.skeleton, "s");
}

TEST_F(TableReaderTest, NestedArraysEnumsAndOptionalFields) {
    // Write takes the rows alone, unlike WriteRaw, which takes the whole text with its brackets.
    assets.Write("Data/t",
                 {R"({"id":1,"chapter":[2,3],"monster":[[0,10],[5,-2]],"award":[1,0.5],"pos":[]})"});
    const auto chapter = TableReader::Read<Chapter>("Data/t").at(0).record;
    EXPECT_EQ(chapter.monster, (std::vector<std::vector<int>>{{0, 10}, {5, -2}}));
    EXPECT_EQ(chapter.award, (std::vector<float>{1, 0.5f}));
    EXPECT_TRUE(chapter.pos.empty());

    // Enum fields are stored as numbers in the table: 1014 has to come out as the named event.
    assets.Write("Data/t", {R"({"id":0,"type":1014,"goalUp":[1,2],"awardUp":[0.5]})"});
    EXPECT_EQ(TableReader::Read<Achievement>("Data/t").at(0).record.type, EventName::BuyHourIncome);

    // camp3 is present but empty and camp0 is absent. The optional keeps the two apart, which a
    // plain vector could not do.
    assets.Write("Data/t", {R"({"id":0,"camp3":[],"camp10":[25,0,1,2,0.1]})"});
    const auto target = TableReader::Read<Target>("Data/t").at(0).record;
    EXPECT_FALSE(target.camp0.has_value());
    EXPECT_TRUE(target.Camp(3).has_value());  // present though empty
    EXPECT_EQ(*target.Camp(10), (std::vector<float>{25, 0, 1, 2, 0.1f}));
    // An index outside the fields, here 11 or -1, gives an empty optional just as a missing key
    // does, so a caller needs no range check of its own.
    EXPECT_FALSE(target.Camp(11).has_value());
    EXPECT_FALSE(target.Camp(-1).has_value());
}

TEST_F(TableReaderTest, OnlyATableThatMayBeEmptyReadsWithoutRows) {
    assets.WriteRaw("Data/t", "[\n]");
    EXPECT_TRUE(TableReader::Read<Profit>("Data/t", TableReader::Rows::MayBeEmpty).empty());
    EXPECT_EQ(ErrorOf([] { TableReader::Read<Profit>("Data/t"); }), "Data/t.json:2: the table has no rows");
}

TEST_F(TableReaderTest, UnknownKeysAreWarnedOncePerFileAndKey) {
    eng::LogCapture log;
    assets.Write("Data/t", {R"({"id":0,"skelton":"a"})", R"({"id":1,"skelton":"b","nmae":3})"});
    TableReader::Read<Profit>("Data/t");
    TableReader::Read<Profit>("Data/t");
    std::vector<std::string> warnings;
    for (const auto& e : log.entries)
        if (e.level == eng::LogLevel::Warning) warnings.push_back(e.message);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "Data/t.json:2: key \"skelton\" is no field of this table and is ignored (misspelt?)",
                  "Data/t.json:3: key \"nmae\" is no field of this table and is ignored (misspelt?)"}));
}

TEST_F(TableReaderTest, FaultsNameTheFileAndLine) {
    // One faulty table and the error it must give. Some cases look valid at first: 3.0 is refused
    // for an int because it is written as a fraction, 4294967296 is 2^32 and does not fit 32 bits,
    // and the brace inside the text "}" must not be taken for the end of the object.
    struct Case {
        const char* text;
        // Only the start of the message is given, so a case can leave out the tail that quotes the
        // faulty line or adds a hint.
        const char* error;
    } cases[] = {
        {"[\n{\"id\":0}\n]\n",
         "Data/t.json:4: the table must end with \"]\" alone on its last line, with no line"},
        {"", "Data/t.json:1: the table is empty"},
        {"[]", "Data/t.json:1: the first line must be \"[\" alone, not \"[]\""},
        {" [\n{\"id\":0}\n]", "Data/t.json:1: the first line must be \"[\" alone"},
        {"[", "Data/t.json:1: the last line must be \"]\" alone, not \"[\""},
        // Cut short: inside a row, after a row, after a line break.
        {"[\n{\"id\":0},\n{\"id\":1,\"na",
         "Data/t.json:3: the last line must be \"]\" alone, not \"{\"id\":1,\"na\" (is"},
        {"[\n{\"id\":0},\n{\"id\":1}", "Data/t.json:3: the last line must be \"]\" alone"},
        {"[\n{\"id\":0},\n", "Data/t.json:3: the table must end with \"]\""},
        {"[\n{\"id\":0}\n] ", "Data/t.json:3: the last line must be \"]\" alone"},
        {"[\n{\"id\":0},\n\n]", "Data/t.json:3: not a JSON object"},
        // Two rows on one line, or anything else after the object.
        {"[\n{\"id\":0},{\"id\":1},\n]",
         "Data/t.json:2: only a comma may follow the row's object, not \",{\"id\":1},\""},
        {"[\n{\"id\":0} {\"id\":1}\n]", "Data/t.json:2: only a comma may follow"},
        {"[\n{\"id\":0},,\n]", "Data/t.json:2: only a comma may follow"},
        {"[\n{\"id\":0}]\n]", "Data/t.json:2: only a comma may follow"},
        {"[\n{\"id\":0,\"head\":\"}\"} x\n]",
         "Data/t.json:2: only a comma may follow the row's object, not \" x\""},
        {"[\n{\"id\":\"0\"}\n]", "Data/t.json:2: field \"id\" must be a 32-bit whole number"},
        {"[\n{\"id\":1}\n{\"id\":3.0}\n]", "Data/t.json:3: field \"id\" must be a 32-bit whole number"},
        {"[\n{\"id\":4294967296}\n]", "Data/t.json:2: field \"id\" must be a 32-bit whole number"},
        {"[\n{\"unlock\":[1,2,3]}\n]",
         "Data/t.json:2: field \"unlock\" must be a big number [mantissa, weight]"},
        {"[\n{\"unlock\":5}\n]", "Data/t.json:2: field \"unlock\" must be a big number"},
        {"[\n{\"unlock\":[1,1.5]}\n]", "Data/t.json:2: field \"unlock\" must be a big number"},
        {"[\n{\"unlock\":[1,-1]}\n]", "Data/t.json:2: field \"unlock\" must be a big number"},
        {"[\n{\"levelUp\":1e50}\n]", "Data/t.json:2: field \"levelUp\" must be a number in the float range"},
        {"[\n{\"attr\":5}\n]", "Data/t.json:2: field \"attr\" must be an attribute from 0 to 4"},
        {"[\n{\"head\":null}\n]", "Data/t.json:2: field \"head\" must be a text"},
        {"[\n[1,2]\n]", "Data/t.json:2: not a JSON object"},
        {"[\n{\"id\":1\n]", "Data/t.json:2: the object is not closed on its line"},
        {"[\n{\"id\":1,}\n]", "Data/t.json:2: not a JSON object"},
    };
    for (const auto& c : cases) {
        assets.WriteRaw("Data/t", c.text);
        const std::string error = ErrorOf([] { TableReader::Read<Profit>("Data/t"); });
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with" and a mismatch gives npos.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "table " << c.text << "\ngave " << error;
    }
    // A file that cannot be read has no line to name, so the message goes from the file name
    // straight to the reason.
    EXPECT_EQ(ErrorOf([] { TableReader::Read<Profit>("Data/none"); }).rfind("Data/none.json: cannot read", 0),
              0u);
}

TEST(TextParseTest, StrictNumbers) {
    EXPECT_EQ(TextParse::ParseInt("600"), 600);
    EXPECT_EQ(TextParse::ParseInt("-12"), -12);
    // The whole string must be the number: blanks, a plus sign, a fraction, an exponent or a hex
    // prefix make it fail, and so does 99999999999, which overflows an int.
    for (const char* bad : {"", " 1", "1 ", "1.0", "+1", "1e3", "99999999999", "0x10"})
        EXPECT_FALSE(TextParse::ParseInt(bad).has_value()) << bad;
    EXPECT_EQ(TextParse::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(TextParse::ParseFloat("2"), 2.0f);
    // An exponent is fine for a float although ParseInt refuses the same text.
    EXPECT_EQ(TextParse::ParseFloat("1e3"), 1000.0f);
    // 1e50 is well-formed but beyond the largest float, about 3.4e38, so it fails instead of
    // becoming infinity. The words "inf" and "nan" are refused as well.
    for (const char* bad : {"", "1,5", "inf", "nan", "1e50", "1.5x", " 1"})
        EXPECT_FALSE(TextParse::ParseFloat(bad).has_value()) << bad;
    EXPECT_EQ(TextParse::ParseBigNum("1.5#2"), (BigNum::Value{1.5f, 2}));
    EXPECT_EQ(TextParse::ParseBigNum("5000#0"), (BigNum::Value{5000, 0}));  // kept as written
    // A big number needs exactly two parts around one "#", and the second must be a whole number
    // that is not negative.
    for (const char* bad : {"1.5", "1#2#3", "1#-1", "1#1.5", "#2", "a#b", ""})
        EXPECT_FALSE(TextParse::ParseBigNum(bad).has_value()) << bad;
    EXPECT_EQ(TextParse::ParseIntList("60#120#300"), (std::vector<int>{60, 120, 300}));
    EXPECT_EQ(TextParse::ParseIntList("7"), (std::vector<int>{7}));
    // The empty part between the two signs spoils the whole list. It is not skipped, which would
    // shift the later values to other positions.
    EXPECT_FALSE(TextParse::ParseIntList("1##2").has_value());
    EXPECT_EQ(TextParse::ParseFloatList("5#0.5"), (std::vector<float>{5, 0.5f}));
}

}  // namespace
