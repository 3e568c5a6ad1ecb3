// The shipped tables: the model builds from them in both languages, and every language text the game shows
// exists.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Clock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "framework/foundations/GuideForm.h"
#include "framework/foundations/Model.h"
#include "framework/foundations/TableReader.h"

namespace {

// Text ids the game's panels show by number (captions, prompts, formats).
const int kTextIdsUsedByCode[] = {
    67,  103, 104, 105, 106, 107, 108, 109, 111, 112, 113, 115,   116,   118,   119,   121, 122,
    123, 124, 125, 126, 127, 128, 129, 132, 133, 134, 135, 136,   137,   138,   139,   140, 141,
    142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153,   154,   155,   156,   157, 158,
    159, 160, 161, 162, 163, 167, 169, 170, 173, 174, 175, 176,   177,   333,   334,   337, 338,
    339, 340, 341, 342, 343, 344, 345, 346, 347, 349, 350, 30001, 30002, 30003, 30004,
};

// Runs each test once per language. The model is built on a store in memory and a fake clock that
// the fixture owns, so neither a real save nor the time of day affects the result.
class ContentTest : public ::testing::TestWithParam<const char*> {
  protected:
    // All of this has to be in place before Build, which the test bodies call themselves.
    void SetUp() override {
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        store = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store.get());
        eng::Clock::SetCurrent(&clock);
    }
    void TearDown() override {
        // The model is released while the clock and the store are still registered. Both pointers
        // are then cleared, because the objects behind them are destroyed with the fixture.
        Model::Release();
        eng::Clock::SetCurrent(nullptr);
        eng::PrefStore::SetCurrent(nullptr);
    }
    // The build, with the ConfigError (file and line) as the failure message.
    const Model* Build() {
        // A table that does not load throws; the message becomes a failure and the caller gets
        // null, so each test checks the pointer before using it. ADD_FAILURE is used because a
        // fatal assertion cannot stand in a function that returns a value.
        try {
            return &Model::Build({.systemLanguage = GetParam()});
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the shipped tables do not load: " << e.what();
            return nullptr;
        }
    }
    std::unique_ptr<eng::PrefStore> store;
    eng::FakeClock clock;
};

TEST_P(ContentTest, EveryTableLoads) {
    const Model* m = Build();
    ASSERT_NE(m, nullptr);
    // Pairs each table's file name with its number of rows. The check is an EXPECT, so one run
    // names all the empty tables and not just the first.
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, size_t>>{
             {"upgrade", m->profitDic.size()},      {"monster", m->monsterDic.size()},
             {"chapter", m->chapterDic.size()},     {"reincarnated", m->tsgLimitDic.size()},
             {"wanted", m->wantedDic.size()},       {"dialogue", m->dialogDic.size()},
             {"character", m->CharaDic.size()},     {"invest", m->investArr.size()},
             {"powerUp", m->diamonShopDic.size()},  {"item", m->treasureChestPropDic.size()},
             {"awaken", m->awakeDic.size()},        {"draw", m->incomeRateDic.size()},
             {"mainTask", m->mainTaskDic.size()},   {"dailyTask", m->dailyTaskDic.size()},
             {"arenaName", m->arenaNameDic.size()}, {"arenaAward", m->arenaRewardDic.size()},
             {"unlock", m->funcUnlockDic.size()},   {"achiv", m->achDic.size()},
             {"language", m->lanDic.size()},        {"count", BigNum::Marks().size()}})
        EXPECT_GT(size, 0u) << "Data/" << name << " has no rows";

    // Ten profit items, each with its own target list (lists 0 to 9).
    EXPECT_EQ(m->profitDic.size(), 10u);
    // The achievement bonuses address rows 0 to 29, each with five levels.
    EXPECT_GE(m->achDic.size(), 30u);
    for (const auto& [id, a] : m->achDic) {
        EXPECT_GE(a.goalUp.size(), 5u) << "Data/achiv id " << id;
        EXPECT_GE(a.awardUp.size(), 5u) << "Data/achiv id " << id;
    }
    // Each awaken row needs at least four multipliers; a shorter list is reported with the id of
    // its row.
    for (const auto& [id, a] : m->awakeDic) EXPECT_GE(a.multiplying.size(), 4u) << "Data/awaken id " << id;

    // The tutorial reads its own table with the same reader.
    std::set<int> steps;
    // insert returns false in second when the step is already in the set, so a repeated step is
    // reported at the line of its later row.
    for (const auto& row : TableReader::Read<GuideForm>("Data/guide"))
        EXPECT_TRUE(steps.insert(row.record.step).second)
            << "Data/guide.json:" << row.line << ": step repeated";
    // An empty guide table would pass the loop above without a single check.
    EXPECT_FALSE(steps.empty());
}

// Gathers the text ids from the tables and the code into one list, then looks each up in the
// dictionary of the model built for this language.
TEST_P(ContentTest, EveryTextIdExists) {
    const Model* m = Build();
    ASSERT_NE(m, nullptr);
    // A list and not a set: when a missing text is used in several places, each of them is
    // reported.
    std::vector<std::pair<int, std::string>> used;  // id, where it is used
    // The ids in this array are kept by hand, so a text that the code newly shows by number is
    // checked only once it is added there.
    for (const int id : kTextIdsUsedByCode) used.emplace_back(id, "code");
    for (const auto& [id, p] : m->profitDic) {
        for (const int t : {p.name, p.desc, p.character})
            used.emplace_back(t, "Data/upgrade id " + std::to_string(id));
    }
    for (const auto& [id, r] : m->monsterDic)
        used.emplace_back(r.name, "Data/monster id " + std::to_string(id));
    for (const auto& [id, r] : m->CharaDic)
        used.emplace_back(r.name, "Data/character id " + std::to_string(id));
    for (const auto& [id, r] : m->wantedDic)
        used.emplace_back(r.desc, "Data/wanted id " + std::to_string(id));
    // The second element of a dialogue line is its text id. A line with fewer than two elements
    // has none and is passed over.
    for (const auto& [id, r] : m->dialogDic)
        for (const auto& line : r.word)
            if (line.size() >= 2) used.emplace_back(line[1], "Data/dialogue id " + std::to_string(id));
    for (const auto& [id, r] : m->diamonShopDic)
        used.emplace_back(r.name, "Data/powerUp id " + std::to_string(id));
    for (const auto& [id, r] : m->mainTaskDic)
        for (const int t : {r.name, r.desc}) used.emplace_back(t, "Data/mainTask id " + std::to_string(id));
    for (const auto& [id, r] : m->dailyTaskDic)
        used.emplace_back(r.desc, "Data/dailyTask id " + std::to_string(id));
    for (const auto& [id, r] : m->funcUnlockDic)
        used.emplace_back(r.desc, "Data/unlock id " + std::to_string(id));
    // Each achievement uses four texts, and all of them are checked.
    for (const auto& [id, r] : m->achDic)
        for (const int t : {r.name, r.desc, r.award, r.goal})
            used.emplace_back(t, "Data/achiv id " + std::to_string(id));
    // The awaken rows are named by the text of their id + 8.
    for (const auto& [id, r] : m->awakeDic) used.emplace_back(id + 8, "Data/awaken id " + std::to_string(id));
    // A desc of 0 means that the step shows no text, so it must not be looked up.
    for (const auto& row : TableReader::Read<GuideForm>("Data/guide"))
        if (row.record.desc != 0)
            used.emplace_back(row.record.desc, "Data/guide step " + std::to_string(row.record.step));

    // count gives 1 or 0 here, and a failure prints both the id and the place that uses it.
    for (const auto& [id, where] : used)
        EXPECT_EQ(m->lanDic.count(id), 1u) << "text " << id << " (" << where << ")";
}

// The suffix is given by hand because GoogleTest allows only letters, digits and underscores in
// these names, and the language codes contain a hyphen.
INSTANTIATE_TEST_SUITE_P(Languages, ContentTest, ::testing::Values("zh-Hans", "zh-Hant"),
                         [](const auto& info) {
                             // The parameter is a const char*, so it is made a std::string to
                             // compare the characters and not the addresses.
                             return std::string(info.param) == "zh-Hans" ? "Chinese" : "ChineseTraditional";
                         });

}  // namespace
