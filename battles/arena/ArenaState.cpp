/*
 * Holds the competition's rules of state: saved flags and moments, the hearts, and the ranking in
 * memory. CheckMoments moves the flags forward from the stored times. Load must come before a
 * challenge, since it sets playerPower and fills rankArray, drawing a new ranking when none is
 * stored. Challenge then checks the tap and describes the rival without spending anything, and
 * Settle takes the heart, decides the result and may swap two rows.
 */
#include "battles/arena/ArenaState.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "battles/arena/ArenaRules.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"

ArenaState::ArenaState() {
    drawRange = [](float lo, float hi) { return eng::Random::Range(lo, hi); };
    drawIndex = [](int n) { return eng::Random::Range(0, n); };
    // Without a Model the list stays empty, and Draw then gives every row the name id 0.
    if (const Model* model = Model::instance)
        for (const auto& [id, row] : model->arenaNameDic) nameArr.push_back(row.id);
}

// ---- the competition ----

bool ArenaState::SignedUp() {
    return LocalData::GetBool("arenaHasSignUp");
}

bool ArenaState::Begun() {
    return LocalData::GetBool("arenaHasBegin");
}

bool ArenaState::Over() {
    return LocalData::GetBool("arenaHasOver");
}

int64_t ArenaState::StoredMoment(const char* key) {
    const std::string text = LocalData::GetString(key);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number: an empty text or "12x" reads as 0, a moment that
    // CheckMoments treats as already reached.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    // Seconds since 1970 up to the last second of the year 9999: the countdowns subtract now from a moment,
    // which an edited moment near the int64 limits would overflow.
    constexpr int64_t kLatestMoment = 253402300799;
    const int64_t in = std::clamp<int64_t>(v, 0, kLatestMoment);
    if (in != v) {
        eng::log::WarningOnce(std::string("ArenaState: saved moment \"") + key + "\" was " + text +
                              ", outside the calendar; it reads and is saved as " + std::to_string(in));
        // Saving the clamped value back means the next read finds it in range; "-5" becomes "0".
        LocalData::SetString(key, std::to_string(in));
    }
    return in;
}

ArenaState::Reached ArenaState::CheckMoments(int64_t now) {
    Reached reached;
    if (!SignedUp()) return reached;
    if (!Begun() && now >= StoredMoment("ECompetitionBeginTime")) {
        LocalData::SetBool("arenaHasBegin", true);
        reached.begun = true;
    }
    // Asks Begun() again, so a game opened after both moments marks begin and end in one call. The
    // saved flags keep either from being reported twice.
    if (Begun() && !Over() && now >= StoredMoment("arenaOverTime")) {
        LocalData::SetBool("arenaHasOver", true);
        reached.over = true;
    }
    return reached;
}

int64_t ArenaState::TimeLeft(int64_t now) {
    return StoredMoment("arenaOverTime") - now;
}

// ---- hearts ----

int ArenaState::Hearts() {
    // Bought hearts may stand above a full stock.
    return LocalData::GetInt("arenaHeart", 0, LocalData::kCountLimit);
}

void ArenaState::SetHearts(int hearts) {
    // Both keys are written together so that the copy does not drift from the stock.
    LocalData::SetInt("arenaHeart", hearts);
    LocalData::SetInt("tradeWarHeart", hearts);
}

// ---- the ranking ----

void ArenaState::Draw() {
    const int rows = ArenaRules::kRows;
    playerRank = ArenaRules::kPlayerStartRow;
    LocalData::SetInt("ECompetitionPlayerRank", playerRank);
    // Names are taken out of a copy as they are drawn, which keeps them different until the copy
    // runs out.
    std::vector<int> pool = nameArr;
    std::vector<int> names, powers;
    rankArray.assign(rows, {0, 0});
    for (int i = 0; i < rows; ++i) {
        // Fewer names than rows: the names repeat.
        if (pool.empty()) pool = nameArr;
        int name = 0;
        if (!pool.empty()) {
            const int n = static_cast<int>(pool.size());
            // The clamp keeps a replaced drawIndex from leaving the pool; with no source the first
            // name left is taken.
            const int at = std::clamp(drawIndex ? drawIndex(n) : 0, 0, n - 1);
            name = pool[at];
            pool.erase(pool.begin() + at);
        }
        // The player's row gets the exact power, the others a random multiple: for power 1000, a
        // factor of 1.5 gives 1500. Rows are not sorted, so a higher rank need not be stronger.
        const int power = i == ArenaRules::kPlayerStartRow
                              ? playerPower
                              : ArenaRules::Grow(playerPower, Range(0.8f, 2.5f, 1.f));
        rankArray[i] = {name, power};
        names.push_back(name);
        powers.push_back(power);
    }
    LocalData::SetIntArray("ECompetitionNameArray", names);
    LocalData::SetIntArray("ECompetitionLevelArray", powers);
    LocalData::SetBool("ECompetitionRankInit", true);
    rowsLoaded_ = true;
}

void ArenaState::Load(int power) {
    const int rows = ArenaRules::kRows;
    // Set before anything else because Draw builds the rivals from it, and refreshed on each call
    // so that Settle uses the power of the latest load.
    playerPower = power;
    if (!LocalData::GetBool("ECompetitionRankInit")) return Draw();
    playerRank = LocalData::GetInt("ECompetitionPlayerRank", 0, rows - 1);
    // Rows in memory are kept: swaps and growth are not written to the stored arrays, so reading
    // those again would undo them.
    if (rowsLoaded_) return;
    const std::vector<int> names = LocalData::GetIntArray("ECompetitionNameArray");
    const std::vector<int> powers = LocalData::GetIntArray("ECompetitionLevelArray");
    if (static_cast<int>(names.size()) < rows || static_cast<int>(powers.size()) < rows) {
        eng::log::Error("ArenaPanel: the stored ranking is incomplete; a new one is drawn");
        return Draw();
    }
    rankArray.clear();
    for (int i = 0; i < rows; ++i) rankArray.push_back({names[i], powers[i]});
    rowsLoaded_ = true;
}

bool ArenaState::Grow(int64_t now) {
    // Rivals stop growing when the competition ends, however late the game sees the end.
    now = std::min(now, StoredMoment("arenaOverTime"));
    const int64_t stored = StoredMoment("arenaDiffTime");
    // 0 stands for "no check yet", the value a sign-up stores; the first call only starts the
    // measure.
    if (stored == 0) {
        LocalData::SetString("arenaDiffTime", std::to_string(now));
        return false;
    }
    // The stored time stays as it is, so short intervals add up to a full hour.
    if (now - stored < 3600) return false;
    // A competition lasts three days: no absence grows the rows by more hours than that.
    const int64_t hours = std::min<int64_t>((now - stored) / 3600, kMaxGrowthHours);
    // Each row draws its own factor every hour, and the hours compound: 9000 s make two rounds,
    // and a factor of 1.2 in both takes 1000 to 1200 and then 1440.
    for (int64_t h = 0; h < hours; ++h)
        for (auto& row : rankArray) row[1] = ArenaRules::Grow(row[1], Range(1.1f, 1.2f, 1.1f));
    LocalData::SetString("arenaDiffTime", std::to_string(now));
    return true;
}

// ---- a challenge ----

ArenaState::Fight ArenaState::Challenge(int index, int profitCount) {
    Fight fight;
    // The fight starts out as not accepted, so every early return is a refusal.
    if (index < 0 || index >= static_cast<int>(rankArray.size()) || index == playerRank) return fight;
    if (Hearts() <= 0) {
        SetHearts(0);
        return fight;
    }
    // No heart is spent yet; Settle does that.
    fight.accepted = true;
    const int rowPower = rankArray[index][1];
    fight.enemy.playerRank = playerRank;
    fight.enemy.enemyRank = index;
    fight.enemy.enemyIdArray = ArenaRules::RivalIds(profitCount, drawIndex);
    // The fallback of 0.2 splits the power evenly. For a row of 1000 the four drawn parts are 150
    // to 250 each, which leaves the fifth between 0 and 400.
    fight.enemy.enemyPowerArray =
        ArenaRules::RivalPowers(rowPower, [this] { return Range(0.15f, 0.25f, 0.2f); });
    fight.enemy.award = {0, index > playerRank ? kAwardBelow : kAwardAbove};
    return fight;
}

ArenaState::Settlement ArenaState::Settle(int index) {
    Settlement result;
    // From row 10, rows 8 and 9 and all below are settled; row 7 is three places up and returns
    // here with no heart spent.
    if (index < 0 || index >= static_cast<int>(rankArray.size()) || playerRank - index > 2) return result;
    // Relies on Challenge having refused an empty stock, as hearts are not checked again.
    SetHearts(Hearts() - 1);
    result.settled = true;
    result.won = ArenaRules::Wins(rankArray[index][1], playerPower, Range(0.f, 1.f, 1.f));
    // Beating a row below counts as won but leaves the ranking alone, so the player never moves
    // down.
    if (result.won && index < playerRank) PlayerWins(index);
    return result;
}

void ArenaState::PlayerWins(int index) {
    const int old = playerRank;
    const int rows = static_cast<int>(rankArray.size());
    if (index < 0 || index >= rows || old < 0 || old >= rows) return;
    // Only these two rows change places: a win from row 10 over row 8 leaves row 9 where it was.
    // Name and power move together.
    std::swap(rankArray[old], rankArray[index]);
    playerRank = index;
    LocalData::SetInt("ECompetitionPlayerRank", index);
}
