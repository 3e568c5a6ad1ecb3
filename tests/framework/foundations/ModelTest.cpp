/*
 * Runs Model::Build over fixture tables and checks its outcomes: filled dictionaries, a
 * ConfigError that names the table and the cause, or the save entries of a first run. Tests
 * usually change a table, a setting or the save and then build, some of them several times to
 * imitate a restart. The installed model, its two callbacks, the current clock and the sprite
 * catalog are shared static state, so a test that swaps the clock puts the fixture's clock back.
 * Expected errors are compared by their beginning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/res/SpriteCatalog.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "tests/framework/foundations/FixtureAssets.h"

namespace {

class ModelTest : public ::testing::Test {
  protected:
    // The what() of the ConfigError the build stops with.
    std::string BuildError(const Model::BuildOptions& options = {}) {
        try {
            Model::Build(options);
        } catch (const ConfigError& e) {
            // Checking this in the handler covers each failing table case without repeating it in
            // the tests.
            EXPECT_EQ(Model::instance, nullptr) << "a failed build must not leave a model installed";
            return e.what();
        }
        // This text matches no expected error, so a build that wrongly succeeds fails the
        // comparison and shows up in its message.
        return "(built)";
    }
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test. Expected errors may therefore leave out the end of a long message.
    static bool StartsWith(const std::string& text, const std::string& start) {
        return text.rfind(start, 0) == 0;
    }

    FixtureAssets assets;
};

TEST_F(ModelTest, BuildsEveryDictionary) {
    Model& m = Model::Build();
    EXPECT_EQ(Model::instance, &m);
    EXPECT_EQ(LocalData::code, LocalData::ProjectCode::Project_x);
    EXPECT_EQ(m.lanDic.at(1), "金币");
    EXPECT_EQ(m.globalDic.at("unusedKey").param1, "anything");
    ASSERT_EQ(m.profitDic.size(), 3u);
    EXPECT_EQ(m.profitDic.at(2).unlock, (BigNum::Value{720, 1}));
    EXPECT_EQ(m.profitDic.at(2).attr, Attribute::Att_4);
    EXPECT_EQ(m.profitDic.at(0).backdrop, "bg0");
    EXPECT_EQ(m.monsterDic.count(5), 1u);  // monster ids may have gaps
    EXPECT_EQ(m.chapterDic.at(0).monster.at(1), (std::vector<int>{5, 12}));
    EXPECT_EQ(m.tsgLimitDic.at(1).param, "5#0");
    EXPECT_EQ(m.wantedDic.at(0).card1, "0#1");
    EXPECT_EQ(m.dialogDic.at(3).word.size(), 2u);
    EXPECT_EQ(m.CharaDic.at(0).skeleton, "ch0");
    ASSERT_EQ(m.investArr.size(), 1u);  // one record line, one slot
    EXPECT_EQ(m.investArr[0].amount, (BigNum::Value{5, 1}));
    EXPECT_EQ(m.diamonShopDic.at(0).price, 100);
    EXPECT_EQ(m.treasureChestPropDic.at(1).quality, 1);
    // Prices stay as text in the dictionary, although the build refuses an entry that is not a big
    // number.
    EXPECT_EQ(m.awakeDic.at(0).price, (std::vector<std::string>{"1#2", "1.5#3"}));
    EXPECT_EQ(m.incomeRateDic.at(1).prob, 5);
    EXPECT_EQ(m.mainTaskDic.at(0).param, "1#2");
    EXPECT_EQ(m.dailyTaskDic.at(0).type, EventName::ProfitLevelUp);
    EXPECT_EQ(m.arenaNameDic.at(0).name, "甲");
    EXPECT_EQ(m.arenaRewardDic.at(0).awardGold, 2);
    EXPECT_EQ(m.funcUnlockDic.at(0).condition, "1");
    EXPECT_EQ(m.achDic.at(0).awardUp.size(), 5u);
    EXPECT_EQ(m.sprite, "Atlas/sprite");
    // Weight 1 stands for thousands, so 1.5 of it is shown with three decimals and the mark K.
    EXPECT_EQ(BigNum::Show({1.5f, 1}), "1.500K");
}

TEST_F(ModelTest, TargetListsCollectEachCampInTableOrder) {
    Model& m = Model::Build();
    // Lists 0 to 9 belong to the single profit items and list 10 to all of them together. A row
    // without a given camp field adds nothing to that list, so the lists differ in length and an
    // index into one is not a row id.
    ASSERT_EQ(m.targetDic.size(), 11u);
    EXPECT_EQ(m.targetDic.at(0).size(), 2u);
    EXPECT_EQ(m.targetDic.at(0)[1][0], 25.0f);
    EXPECT_EQ(m.targetDic.at(1).size(), 1u);
    EXPECT_TRUE(m.targetDic.at(5).empty());  // no row has camp5
    EXPECT_EQ(m.targetDic.at(10).size(), 2u);
}

TEST_F(ModelTest, LanguageTableFollowsTheDevice) {
    // A tag with the script Hant, or with the region TW or HK and no script, selects the
    // Traditional table. The remaining tags here, including the ones that are not Chinese, select
    // the Simplified one.
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hans", "金币"}, {"zh", "金币"},         {"en", "金币"},    {"ja-JP", "金币"},
        {"zh-Hant", "金幣"}, {"zh-Hant-TW", "金幣"}, {"zh-TW", "金幣"}, {"zh-HK", "金幣"},
    };
    for (const auto& [tag, text] : cases) {
        Model& m = Model::Build({.systemLanguage = tag});
        EXPECT_EQ(m.GetLanguage(1), text) << tag;
    }
}

TEST_F(ModelTest, BadTablesStopTheBuildNamingFileAndLine) {
    struct Case {
        const char* path;
        std::vector<std::string> rows;
        const char* error;
    } cases[] = {
        {"Data/upgrade",
         {R"({"id":0})", R"({"id":1})", R"({"id":0})"},
         "Data/upgrade.json:4: a second row with id 0 (first on line 2)"},
        {"Data/upgrade",
         {R"({"id":0})", R"({"id":2})"},
         "Data/upgrade.json:3: id 1 is missing; the ids of this table must run from 0 without gaps"},
        {"Data/achiv", {R"({"id":1})"}, "Data/achiv.json:2: id 0 is missing"},
        {"Data/item", {R"({"id":-1})", R"({"id":0})"}, "Data/item.json:2: id -1 is below 0"},
        {"Data/language_Chinese",
         {R"({"id":1,"note":"a"})", R"({"id":1,"note":"b"})"},
         "Data/language_Chinese.json:3: a second text with id 1"},
        {"Data/reincarnated",
         {R"({"id":0,"param":"2"})"},
         "Data/reincarnated.json:2: field \"param\" must be a big number"},
        {"Data/awaken",
         {R"({"id":0,"multiplying":[2,3,4,5],"price":["1#2","x"]})"},
         "Data/awaken.json:2: every entry of \"price\""},
        {"Data/upgrade",
         {R"({"id":0,"unlock":[1,9]})"},
         "Data/upgrade.json:2: unlock {1, 9} reaches weight 9, which has no unit mark in Data/count.json"},
        {"Data/invest",
         {R"({"id":0,"type":1,"amount":[5000,5]})"},
         "Data/invest.json:2: amount {5000, 5} reaches weight 6"},  // normalised: {5, 6}
        {"Data/count",
         {R"({"id":0,"mark":"","parm":0})", R"({"id":2,"mark":"M","parm":2})"},
         "Data/count.json: no unit mark for weight 1"},
        {"Data/count", {R"({"id":0,"mark":"K","parm":1})"}, "Data/count.json: no unit mark for weight 0"},
        {"Data/count", {}, "Data/count.json:2: the table has no rows"},
        {"Data/monster", {R"({"id":0,"attrId":7})"}, "Data/monster.json:2: field \"attrId\""},
        // Rows the targets, the strengthen page, the transmigration and the awaken page could not use.
        {"Data/target",
         {R"({"id":0,"camp0":[10,0,1,2,3,1],"camp10":[25,0,1,2,0.1]})", R"({"id":1,"camp10":[50,0,1,2,0]})"},
         "Data/target.json:2: field \"camp0\" needs 7 numbers, not 6"},
        {"Data/target",
         {R"({"id":0,"camp10":[25,0,1,2]})", R"({"id":1,"camp10":[50,0,1,2,0]})"},
         "Data/target.json:2: field \"camp10\" needs 5 numbers, not 4"},
        {"Data/target",
         {R"({"id":0,"camp3":[10,3,1,2,3,1,0],"camp10":[25,0,1,2,0]})",
          R"({"id":1,"camp3":[10,3,1,2,3,1,0],"camp10":[50,0,1,2,0]})"},
         "Data/target.json:3: field \"camp3\": levels must rise within a list (10 then 10)"},
        {"Data/target",
         {R"({"id":0,"camp10":[25,0,1,0,0]})", R"({"id":1,"camp10":[50,0,1,2,0]})"},
         "Data/target.json:2: field \"camp10\": the multiplier [3] must be above 0"},
        {"Data/target",
         {R"({"id":0,"camp2":[10,10,1,2,3,1,0],"camp10":[25,0,1,2,0]})", R"({"id":1,"camp10":[50,0,1,2,0]})"},
         "Data/target.json:2: field \"camp2\": [1] must name a profit item 0 to 9"},
        {"Data/target",
         {R"({"id":0,"camp10":[25,0,1,2,0]})"},
         "Data/target.json: \"camp10\" (every item's targets) needs at least two rows"},
        {"Data/invest", {}, "Data/invest.json:2: the table has no rows"},
        {"Data/invest",
         {R"({"id":0,"type":1,"amount":[1,0]})", R"({"id":1,"type":4,"amount":[1,0]})"},
         "Data/invest.json:3: field \"type\" must be 1 (income), 2 (cost cut) or 3 (honour), not 4"},
        {"Data/reincarnated",
         {R"({"id":0,"param":"2#0"})", R"({"id":2,"param":"3#0"})"},
         "Data/reincarnated.json:3: id 1 is missing"},
        {"Data/awaken",
         {R"({"id":0,"multiplying":[2,3,4],"price":["1#2"]})"},
         "Data/awaken.json:2: field \"multiplying\" needs one multiplier for each of the four marks"},
    };
    for (const auto& c : cases) {
        // Each case gets its own assets, so a table broken by one case cannot cause the error of
        // the next.
        FixtureAssets fresh;
        fresh.Write(c.path, c.rows);
        const std::string error = BuildError();
        EXPECT_TRUE(StartsWith(error, c.error)) << c.path << "\ngave " << error;
        // A refused table must leave the first-run marker unset; otherwise the next start would
        // skip the defaults.
        EXPECT_FALSE(fresh.store().HasKey("firstGame"));
    }
}

TEST_F(ModelTest, NamesOfTextsAndOtherTablesMustResolve) {
    // These rows are well formed but point at ids that do not exist. In a chapter's pair [6,12]
    // the monster is 6. In a dialogue's pair the first number is a character and the second a
    // text, so [4,1] fails on the character and [0,77] on the text. A card that is not a number,
    // such as "x", is reported like an unknown id.
    struct Case {
        const char* path;
        std::vector<std::string> rows;
        const char* error;
    } cases[] = {
        {"Data/upgrade",
         {R"({"id":0,"name":-13,"levelUp":1.1,"initialSpeed":1})"},
         "Data/upgrade.json:2: field \"name\": the language table Data/language_Chinese.json has no text "
         "-13"},
        {"Data/wanted",
         {R"({"id":0,"monsterId":7})"},
         "Data/wanted.json:2: field \"monsterId\": Data/monster.json has no row with id 7"},
        {"Data/wanted",
         {R"({"id":0,"monsterId":0,"card1":"0#9"})"},
         "Data/wanted.json:2: field \"card1\": Data/item.json has no row with id 9"},
        {"Data/wanted",
         {R"({"id":0,"monsterId":0,"card2":"x"})"},
         "Data/wanted.json:2: field \"card2\": Data/item.json has no row with id x"},
        {"Data/chapter",
         {R"({"id":0,"monster":[[0,10],[6,12]]})"},
         "Data/chapter.json:2: field \"monster\": Data/monster.json has no row with id 6"},
        {"Data/dialogue",
         {R"({"id":0,"word":[[0,1]]})", R"({"id":1,"word":[[1,2],[0,77]]})"},
         "Data/dialogue.json:3: field \"word\": the language table Data/language_Chinese.json has no text "
         "77"},
        {"Data/dialogue",
         {R"({"id":0,"word":[[4,1]]})"},
         "Data/dialogue.json:2: field \"word\": Data/character.json has no row with id 4"},
    };
    for (const auto& c : cases) {
        FixtureAssets fresh;
        fresh.Write(c.path, c.rows);
        // The default options select the Simplified table, which is why the expected texts name
        // Data/language_Chinese.json.
        const std::string error = BuildError();
        EXPECT_TRUE(StartsWith(error, c.error)) << c.path << "\ngave " << error;
    }
}

TEST_F(ModelTest, CheckedResourcesMustExistInTheAssets) {
    // The build stops at the first missing resource. Each write below supplies the one just
    // reported, so the next build gets one field further: backdrop, head, skillPic, skeleton. The
    // order of the steps therefore matters.
    Model::BuildOptions options;
    options.checkResources = true;
    const auto write = [this](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(assets.root + "/" + path).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the next build reads it. The reset after it keeps sprite data remembered from the
        // previous build from hiding the new file.
        std::ofstream(assets.root + "/" + path) << text;
        eng::SpriteCatalog::Reset();
    };
    EXPECT_TRUE(
        StartsWith(BuildError(options),
                   "Data/upgrade.json:2: field \"backdrop\": no template Prefab/ProfitBg/bg0 in the assets"));
    write("Prefab/ProfitBg/bg0.json", "{}");
    EXPECT_TRUE(StartsWith(BuildError(options),
                           "Data/upgrade.json:2: field \"head\": no sprite Atlas/sprite:h0, "
                           "Atlas/otherSprite:h0 or Atlas/role:h0 in the assets"));
    // The head may be in any one of the three atlases. Adding it to the last one named in the
    // error is enough to move on to skillPic.
    write("Atlas/role.json", R"({"pages":["Atlas/role_0.png"],"sprites":{"h0":{"x":0,"y":0,"w":1,"h":1}}})");
    EXPECT_TRUE(
        StartsWith(BuildError(options), "Data/upgrade.json:2: field \"skillPic\": no sprite SkillRole/s0"));
    write("SkillRole/s0.json", R"({"texture":"SkillRole/s0.png","w":1,"h":1})");
    EXPECT_TRUE(StartsWith(
        BuildError(options),
        "Data/upgrade.json:2: field \"skeleton\": no skeleton SkeletonData/Role/k0 in the assets"));
    // Unchecked, the same assets build.
    EXPECT_EQ(BuildError(), "(built)");
    // Drops what was read from this test's assets, so that later tests start with an unfilled
    // catalog.
    eng::SpriteCatalog::Reset();
}

TEST_F(ModelTest, FinalLineBreakStopsTheBuildAtThatTable) {
    assets.WriteRaw("Data/chapter", "[\n{\"id\":0}\n]\n");
    EXPECT_TRUE(StartsWith(BuildError(),
                           "Data/chapter.json:4: the table must end with \"]\" alone on its last line"));
}

TEST_F(ModelTest, MissingTableStopsTheBuild) {
    std::filesystem::remove(assets.root + "/Data/arenaAward.json");
    EXPECT_TRUE(StartsWith(BuildError(), "Data/arenaAward.json: cannot read the table"));
    // The language makes no difference to a missing common table.
    EXPECT_TRUE(StartsWith(BuildError({.systemLanguage = "zh-Hant"}), "Data/arenaAward.json"));
    // Two tables are missing now, and the language table is the one reported, so it is read before
    // arenaAward.
    std::filesystem::remove(assets.root + "/Data/language_ChineseTraditional.json");
    EXPECT_TRUE(
        StartsWith(BuildError({.systemLanguage = "zh-Hant"}), "Data/language_ChineseTraditional.json"));
}

TEST_F(ModelTest, GlobalSettingsTheGameReadsMustExistAndParse) {
    // A big number is written as value#weight with a whole weight, so "100" and "1#2.5" do not
    // parse. "1#20" does parse, but no unit mark exists for weight 20. "0,1" fails because
    // decimals need a point, and "3600" because signInAward needs two numbers. The error for a
    // missing setting has no line, as there is no row to point at.
    struct Case {
        const char* key;
        const char* value;  // nullptr: remove the key
        const char* error;
    } cases[] = {
        {"initialGold", nullptr, "Data/global.json: the setting \"initialGold\" is missing"},
        {"initialGold", "100", "Data/global.json:2: the setting \"initialGold\" must be a big number"},
        {"initialGold", "1#2.5", "Data/global.json:2: the setting \"initialGold\" must be a big number"},
        {"cashForReincarnated1", "1#20",
         "Data/global.json:3: cashForReincarnated1 \"1#20\" reaches weight 20"},
        {"offlineIncomeMin", "5 min",
         "Data/global.json:4: the setting \"offlineIncomeMin\" must be a whole number"},
        {"Block1", "0,1", "Data/global.json:17: the setting \"Block1\" must be a decimal number"},
        {"signInAward", "3600", "Data/global.json:7: the setting \"signInAward\" must be two whole numbers"},
        {"normalCD", "",
         "Data/global.json:27: the setting \"normalCD\" must be whole numbers joined by \"#\""},
        {"firstCardItem", "9",
         "Data/global.json:28: the setting \"firstCardItem\" must be a card id of Data/item"},
        {"wantedDailyTimes", nullptr, "Data/global.json: the setting \"wantedDailyTimes\" is missing"},
        {"gorgeousPrice", nullptr, "Data/global.json: the setting \"gorgeousPrice\" is missing"},
    };
    for (const auto& c : cases) {
        FixtureAssets fresh;
        // This tests the pointer, not the text: the empty value for normalCD is still written, and
        // must fail as a bad list and not as a missing setting.
        if (c.value)
            fresh.SetGlobal(c.key, c.value);
        else
            fresh.RemoveGlobal(c.key);
        const std::string error = BuildError();
        EXPECT_TRUE(StartsWith(error, c.error)) << c.key << "\ngave " << error;
    }
    FixtureAssets dup;
    // This table holds none of the required settings, so the expected error also shows that a
    // repeated key is caught before the missing settings are looked for.
    dup.Write("Data/global", {R"({"key":"a","param1":"1"})", R"({"key":"a","param1":"2"})"});
    EXPECT_TRUE(StartsWith(BuildError(), "Data/global.json:3: a second setting \"a\" (first on line 2)"));
}

TEST_F(ModelTest, GlobalAccessorsParseTheText) {
    const Model& m = Model::Build();
    EXPECT_EQ(m.GlobalInt("offlineIncomeMin"), 300);
    EXPECT_EQ(m.GlobalFloat("InterstitialAdSeconds"), 30.5f);
    EXPECT_EQ(m.GlobalBigNum("cashForReincarnated1"), (BigNum::Value{1, 3}));
    EXPECT_EQ(m.GlobalIntList("gorgeousPrice"), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(m.GlobalFloatList("cashCDperMinute"), (std::vector<float>{5, 10}));
    EXPECT_EQ(m.GetGlobal("wantedDailyTimes"), "5");

    eng::LogCapture capture;
    // A setting that is missing, or whose text is not a number ("anything" under unusedKey), reads
    // as 0 and logs an error. These reports repeat for the same key: noSuchKey is counted for
    // GlobalInt and again for GetGlobal.
    EXPECT_EQ(m.GlobalInt("noSuchKey"), 0);
    EXPECT_EQ(m.GlobalInt("unusedKey"), 0);
    EXPECT_EQ(m.GetGlobal("noSuchKey"), "");
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 3);
    EXPECT_EQ(m.GetLanguage(999), "");
    EXPECT_EQ(m.GetLanguage(999), "");
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 4);  // a missing text is reported once
}

TEST_F(ModelTest, FirstRunWritesTheDefaultsAndTheMarkerLast) {
    const Model& m = Model::Build();
    eng::PrefStore& s = assets.store();
    // The marker has no project prefix, so it is read straight from the store and not through
    // LocalData.
    EXPECT_EQ(s.GetInt("firstGame"), 1);
    EXPECT_FALSE(s.HasKey("Project_xfirstGame"));
    EXPECT_EQ(LocalData::GetInt("guide"), 1);
    EXPECT_TRUE(s.HasKey("Project_xstory"));
    // The default {-1, -1} is a value the first run does not write, so a missing or damaged entry
    // cannot pass for a stored one, not even for a stored {0, 0}.
    EXPECT_EQ(LocalData::GetBigNum("gold", {-1, -1}), (BigNum::Value{100, 0}));  // stored as written
    EXPECT_EQ(LocalData::GetBigNum("totalGold", {-1, -1}), (BigNum::Value{100, 0}));
    EXPECT_TRUE(LocalData::GetBool("bgm"));
    EXPECT_TRUE(LocalData::GetBool("sound"));
    for (size_t p = 0; p < m.profitDic.size(); ++p) {
        const std::string n = std::to_string(p);
        // Checked by key, because LocalData would also read 0 for a level that was never written.
        EXPECT_TRUE(s.HasKey("Project_xprofitItemLv_" + n));
        EXPECT_EQ(LocalData::GetFloat("profitItemExtraProductAccel_" + n), 1.0f);
        EXPECT_EQ(LocalData::GetBigNum("profitItemExtraProduct_" + n, {-1, -1}), (BigNum::Value{1, 0}));
        EXPECT_EQ(LocalData::GetBigNum("profitItemUpLvCost_" + n, {-1, -1}), (BigNum::Value{0, 0}));
        EXPECT_EQ(LocalData::GetBigNum("investDiscount_" + n, {-1, -1}), (BigNum::Value{0, 0}));
        EXPECT_TRUE(s.HasKey("Project_xprofitItemExtraPower_" + n));
    }
    // The table has three profit items, with ids 0 to 2, so item 3 must get no entries.
    EXPECT_FALSE(s.HasKey("Project_xprofitItemLv_3"));
    // Flags are written per list and per position in it. List 0 has two targets, which gives
    // positions 0 and 1 but not 2, and the empty list 5 gets no flag.
    EXPECT_TRUE(s.HasKey("Project_xprofitTargetPoint_0_1Bool"));
    EXPECT_TRUE(s.HasKey("Project_xtarget_10_0Bool"));
    EXPECT_FALSE(s.HasKey("Project_xtarget_0_2Bool"));
    EXPECT_FALSE(s.HasKey("Project_xtarget_5_0Bool"));
    // The three times are stamped from the current clock in the fixed text form.
    EXPECT_EQ(LocalData::GetString("loginTime"), "2026/3/14 9:26:53");
    EXPECT_EQ(LocalData::GetString("offlineTime"), "2026/3/14 9:26:53");
    EXPECT_EQ(LocalData::GetString("transmigrationTime"), "2026/3/14 9:26:53");
    EXPECT_EQ(LocalData::GetBigNum("transmigrationGold", {-1, -1}), (BigNum::Value{1, 3}));
    EXPECT_EQ(LocalData::GetBigNum("transmigrationTotalRate", {-1, -1}), (BigNum::Value{1, 0}));
    EXPECT_EQ(LocalData::GetBigNum("honor", {-1, -1}), (BigNum::Value{0, 0}));
    // A date in year 1 lies before any real day, and it is stored without a time of day.
    EXPECT_EQ(LocalData::GetString("wantedTime"), "0001/1/1");
    for (const char* key :
         {"diamond", "ads", "onlineTime", "transmigrationCount", "level", "wantedDeath_0", "wantedCount"})
        EXPECT_TRUE(s.HasKey(std::string("Project_x") + key)) << key;
    // Left for their owners to write.
    for (const char* key : {"Project_xnowDayTime", "Project_xfuncUnlock_0", "Project_xtotalDiamond",
                            "Project_xTCHavePropIdArrayIntArray"})
        EXPECT_FALSE(s.HasKey(key)) << key;
}

TEST_F(ModelTest, SecondStartSkipsEveryDefault) {
    Model::Build();
    LocalData::SetInt("guide", 9);
    // Deleting a key shows that the second start does not fill gaps either. The marker alone
    // decides, so a default added to the first run later will not reach saves that already carry
    // it.
    assets.store().DeleteKey("Project_xstory");
    Model::Build();
    EXPECT_EQ(LocalData::GetInt("guide"), 9);
    EXPECT_FALSE(assets.store().HasKey("Project_xstory"));
}

// A clock that fails, to break the first run half-way.
class BrokenClock final : public eng::Clock {
  public:
    // The first run asks for the local time when it stamps its times, after other defaults are
    // already written, so the failure lands in the middle of the work.
    eng::DateTime LocalNow() const override { throw std::runtime_error("clock unavailable"); }
    int64_t UtcSeconds() const override { return 0; }
};

TEST_F(ModelTest, FailedFirstRunLeavesNoHalfMadeSave) {
    BrokenClock broken;
    eng::Clock::SetCurrent(&broken);
    EXPECT_THROW(Model::Build(), std::runtime_error);
    // The broken clock is a local object, so the fixture's clock must be current again before the
    // next build and before this scope ends. The expectation above does not end the test when it
    // fails, so this line is still reached.
    eng::Clock::SetCurrent(&assets.clock);
    EXPECT_EQ(Model::instance, nullptr);
    EXPECT_EQ(assets.store().KeyCount(), 0u) << "the defaults written before the failure must be undone";
    Model::Build();  // the next start writes them all
    EXPECT_EQ(assets.store().GetInt("firstGame"), 1);
    EXPECT_EQ(LocalData::GetInt("guide"), 1);
}

TEST_F(ModelTest, OwnedCardsAddUseAndSave) {
    Model& m = Model::Build();
    // No real total is negative, so -1 would show that the callback never ran.
    int shown = -1;
    Model::propCountChanged = [&](int total) { shown = total; };
    // The result is the number of this card now owned. A new card goes to the end of the list, and
    // a known one raises its count in place.
    EXPECT_EQ(m.HavePropListAdd(7), 1);
    EXPECT_EQ(m.HavePropListAdd(7), 2);
    EXPECT_EQ(m.HavePropListAdd(3), 1);
    EXPECT_EQ(m.havePropList, (std::vector<std::array<int, 2>>{{7, 2}, {3, 1}}));
    // The list is saved as two parallel arrays, ids and counts, matched by position.
    EXPECT_EQ(LocalData::GetIntArray("TCHavePropIdArray"), (std::vector<int>{7, 3}));
    EXPECT_EQ(LocalData::GetIntArray("TCHavePropCountArray"), (std::vector<int>{2, 1}));
    // The callback receives the sum of the counts, 2 + 1, not the number of entries.
    EXPECT_EQ(shown, 3);

    EXPECT_EQ(m.HavePropListAdd(5), 1);
    // The argument is a position in the list, not a card id, and the result is the number of that
    // card left. Positions held from before a removal may be stale.
    EXPECT_EQ(m.TCHavePropListRemove(1), 0);  // the only card of card 3: the entry goes, card 5 moves up
    EXPECT_EQ(m.havePropList, (std::vector<std::array<int, 2>>{{7, 2}, {5, 1}}));
    EXPECT_EQ(m.TCHavePropListRemove(0), 1);
    EXPECT_EQ(shown, 2);

    eng::LogCapture capture;
    // The list has two entries, so 2 is one past its end. The result 0 is the same as after using
    // up the last card; the logged error is what tells them apart.
    EXPECT_EQ(m.TCHavePropListRemove(2), 0);
    EXPECT_EQ(m.TCHavePropListRemove(-1), 0);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2);
    EXPECT_EQ(m.havePropList.size(), 2u);

    // Restored on the next start.
    Model& again = Model::Build();
    EXPECT_EQ(again.havePropList, (std::vector<std::array<int, 2>>{{7, 1}, {5, 1}}));
    // The higher position goes first, because removing position 0 would move card 5 down to it.
    again.TCHavePropListRemove(1);
    again.TCHavePropListRemove(0);
    // The default -1 proves that a length of 0 was written and the old list was not left in place.
    EXPECT_EQ(assets.store().GetInt("Project_xTCHavePropIdArrayIntArray", -1), 0);
    EXPECT_EQ(assets.store().GetInt("Project_xTCHavePropCountArrayIntArray", -1), 0);
    // LocalData reads an empty array as {0}, so the restore sees id 0 with count 0. It must drop
    // that pair and not hand out a card 0.
    EXPECT_TRUE(Model::Build().havePropList.empty());
}

TEST_F(ModelTest, DamagedOwnedCardArraysRestoreSafely) {
    // Card 4 has a count and is kept, card 6 has count 0 and is dropped, and card 8 has no count
    // at all.
    LocalData::SetIntArray("TCHavePropIdArray", std::vector<int>{4, 6, 8});
    LocalData::SetIntArray("TCHavePropCountArray", std::vector<int>{2, 0});
    EXPECT_EQ(Model::Build().havePropList, (std::vector<std::array<int, 2>>{{4, 2}}));
    LocalData::SetIntArray("TCHavePropIdArray", std::vector<int>{4});
    // Here the counts are the longer array: card 4 has none left, and the 3 belongs to no id.
    LocalData::SetIntArray("TCHavePropCountArray", std::vector<int>{0, 3});
    EXPECT_TRUE(Model::Build().havePropList.empty());
}

TEST_F(ModelTest, NowTimeCounts64BitSeconds) {
    EXPECT_EQ(Model::GetNowTime(), assets.clock.UtcSeconds());
    // An unsigned 32-bit count of seconds runs out in February 2106, so a narrower type would wrap
    // here.
    assets.clock.Set(eng::DateTime{2106, 3, 1, 8, 0, 0});  // past 2^32 seconds
    EXPECT_EQ(Model::GetNowTime(), assets.clock.UtcSeconds());
    EXPECT_GT(Model::GetNowTime(), int64_t{1} << 32);
    // The fake local time is eight hours ahead of UTC: 8:00:10 on the first day of 1970 is 10
    // seconds after the epoch. A count of local seconds would give 28810.
    eng::FakeClock utc8{eng::DateTime{1970, 1, 1, 8, 0, 10}};
    eng::Clock::SetCurrent(&utc8);
    EXPECT_EQ(Model::GetNowTime(), 10);
    // The replaced clock is a local object and must not stay current after this test.
    eng::Clock::SetCurrent(&assets.clock);
}

TEST_F(ModelTest, AtlasLoaderRunsWithTheModelInstalled) {
    const Model* seen = nullptr;
    std::string names;
    // The loader records what it sees and the checks follow the build. If it never ran, the
    // pointer would still be null and the names empty. Code called from a loader may rely on
    // Model::instance, since the model is already installed at this point.
    Model::atlasLoader = [&](Model& m) {
        seen = Model::instance;
        names = m.sprite + "," + m.otherSprite + "," + m.role;
        EXPECT_FALSE(m.achDic.empty());  // every table is read before the atlases
    };
    const Model& m = Model::Build();
    EXPECT_EQ(seen, &m);
    EXPECT_EQ(names, "Atlas/sprite,Atlas/otherSprite,Atlas/role");
}

}  // namespace
