#pragma once
// The configuration model: every configuration table by id, the global settings by key, the language texts of
// the device's language, the sprite atlases and the owned-card list. Built once per process (Model::Build)
// and reached through Model::instance. A table the game cannot run with stops the build with a ConfigError;
// the model is then not installed, so the game never runs half-configured.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundations/Achievement.h"
#include "framework/foundations/ArenaName.h"
#include "framework/foundations/ArenaReward.h"
#include "framework/foundations/Awake.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/Chapter.h"
#include "framework/foundations/Character.h"
#include "framework/foundations/ConfigError.h"
#include "framework/foundations/DailyTask.h"
#include "framework/foundations/Dialog.h"
#include "framework/foundations/DiamondShop.h"
#include "framework/foundations/FuncUnlock.h"
#include "framework/foundations/Global.h"
#include "framework/foundations/IncomeRate.h"
#include "framework/foundations/Invest.h"
#include "framework/foundations/MainTask.h"
#include "framework/foundations/Monster.h"
#include "framework/foundations/Profit.h"
#include "framework/foundations/Propbar.h"
#include "framework/foundations/TransmaigrationLimit.h"
#include "framework/foundations/Wanted.h"

class Model {
  public:
    struct BuildOptions {
        // The device's language as a BCP 47 tag: "zh-Hans", "zh-Hant", "en", ...
        std::string systemLanguage = "zh-Hans";
        // Whether the sprites, skeletons and templates that rows name must exist in the asset root (texts and
        // the ids of other tables are always checked).
        bool checkResources = false;
    };

    static Model* instance;
    // The wallet announces a gold change at most once within this many seconds.
    static constexpr float limitTime = 0.2f;
    // The prize wheel has this many slots; a card reveal deals at most kRevealCards cards.
    static constexpr size_t kWheelSlots = 6;
    static constexpr int kRevealCards = 12;
    // Loads the atlases named by sprite, otherSprite and role; set by the engine layer (none: nothing to
    // load).
    static std::function<void(Model&)> atlasLoader;
    // Told the total number of owned cards after every change of havePropList (the main screen's card count).
    static std::function<void(int totalCards)> propCountChanged;

    // Builds the model (replacing any earlier one) and installs it as instance. Throws ConfigError naming the
    // table file and line; instance is then null.
    static Model& Build(const BuildOptions& options);
    static Model& Build();
    // Drops the model (tests, shutdown).
    static void Release();
    // "ChineseTraditional" for traditional-Chinese devices ("zh-Hant...", "zh-TW", "zh-HK", "zh-MO"), else
    // "Chinese".
    static std::string LanguageName(std::string_view systemLanguage);

    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    ~Model();

    std::map<int, std::string> lanDic;
    std::map<std::string, Global, std::less<>> globalDic;
    std::map<int, Profit> profitDic;
    std::map<int, Monster> monsterDic;
    std::map<int, Chapter> chapterDic;
    std::map<int, TransmaigrationLimit> tsgLimitDic;
    std::map<int, Wanted> wantedDic;
    // Production targets, lists 0 to 10 (always present): profit item K's rows, list 10 the all-items rows.
    std::map<int, std::vector<std::vector<float>>> targetDic;
    std::map<int, DiamondShop> diamonShopDic;
    std::map<int, Propbar> treasureChestPropDic;
    std::map<int, Awake> awakeDic;
    std::map<int, IncomeRate> incomeRateDic;
    // Owned cards {card id, count}, in the order first gained; every count at least 1.
    std::vector<std::array<int, 2>> havePropList;
    std::map<int, DailyTask> dailyTaskDic;
    std::map<int, MainTask> mainTaskDic;
    std::map<int, ArenaName> arenaNameDic;
    std::map<int, ArenaReward> arenaRewardDic;
    std::vector<Invest> investArr;
    std::map<int, Dialog> dialogDic;
    std::map<int, Character> CharaDic;
    std::map<int, FuncUnlock> funcUnlockDic;
    std::map<int, Achievement> achDic;
    std::string sprite = "Atlas/sprite";
    std::string otherSprite = "Atlas/otherSprite";
    std::string role = "Atlas/role";

    // The language text; a missing id logs an error once and gives "".
    const std::string& GetLanguage(int id) const;
    // The same through Model::instance; "" while no Model is built.
    static const std::string& Text(int id);

    // The global setting's text; a missing key logs an error and gives "".
    const std::string& GetGlobal(std::string_view key) const;
    // The setting parsed; a missing or unparsable one logs an error and gives 0, {0, 0} or an empty list.
    int GlobalInt(std::string_view key) const;
    float GlobalFloat(std::string_view key) const;
    BigNum::Value GlobalBigNum(std::string_view key) const;
    std::vector<int> GlobalIntList(std::string_view key) const;
    std::vector<float> GlobalFloatList(std::string_view key) const;

    // Adds one card of that id; returns its new count. Saves the list.
    int HavePropListAdd(int cardId);
    // Uses one card of the entry at that position; returns the count left (0 once the entry is gone). Saves
    // the list. A position outside the list logs an error and changes nothing.
    int TCHavePropListRemove(int index);

    // Whole seconds from 1970-01-01 00:00:00 UTC to now.
    static int64_t GetNowTime();

    // The saved count of levels cleared ("level"), 0 to every level of "Data/chapter" (any count while no
    // Model is built), repaired as LocalData repairs.
    static int ClearedLevels();

  private:
    explicit Model(const BuildOptions& options);
    void Load(const BuildOptions& options);
    void CheckGlobals();
    // The prize wheel's slots and the chests' card counts ("Data/draw", the chest settings).
    void CheckChestsAndWheel(int drawLastLine) const;
    void CheckUnitMarks() const;
    // The tutorial reads "Data/guide" itself when an overlay is built; start-up only checks it (one row per
    // step, its texts), so a broken table never starts a game.
    static void CheckGuideTable();
    void RestoreHavePropList();
    void SaveHavePropList() const;
    void WriteFirstRunDefaults() const;
    const std::string* FindGlobal(std::string_view key) const;

    // Where rows came from, for errors found after reading (global keys, big numbers in the tables).
    std::map<std::string, int, std::less<>> globalLine_;
    struct WeightSource {
        std::string file;
        int line;
        std::string what;  // "unlock {5, 7}"
        int weight;        // after normalising
    };
    std::vector<WeightSource> weightSources_;
    mutable std::set<int> reportedTextIds_;

    static std::unique_ptr<Model> owned_;
};
