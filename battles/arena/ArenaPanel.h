#pragma once
// The arena ranking: 30 rows, rank 1 at the top, 29 simulated rivals and the player, who enters at the
// bottom and climbs by challenging rows with hearts (at most 10 shown as a full bar). A challenge is settled
// by a chance rule before the level battle (arena mode) is fought for its income reward. Rival powers grow
// every hour while the game runs. Resident: built once from kTemplate under the canvas, reached as
// View::instance->arenaPanel; it also hosts the arena's one clock (a 1 s tick that never ends), which begins
// and ends the competition by comparing the stored moments with now. The state, its saved keys and the
// settlement are ArenaState's (`state`); the panel draws them and hands the player's taps to it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battles/arena/ArenaItem.h"
#include "battles/arena/ArenaState.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class ArenaRewardWindow;

class ArenaPanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit ArenaPanel(eng::Node* root);
    ~ArenaPanel();
    ArenaPanel(const ArenaPanel&) = delete;
    ArenaPanel& operator=(const ArenaPanel&) = delete;

    // The reward rows, the rows' views, the hearts, the red dot; starts the arena's clock.
    void StartUp();
    void Shutdown();
    // The arena button: the sign-up panel, the result window or the ranking, by the competition's state.
    void OpenPanel();
    void ClosePanel();
    // Loads the rows (from the save the first time in a run, else those in memory) or draws a new ranking.
    void InitRank();
    void RushItem();
    // The challenge of row `index`.
    void Challenge(int index);
    // Scrolls the list to the player's row.
    void OnMyRankClick();

    int NowHeart() const;
    void SetNowHeart(int hearts);
    void RushHeart();

    // One tick of the arena's clock: the begin and the sign-up countdown, then growth, the end and the
    // countdown.
    void Tick();
    // Begin and end decided from the stored moments and now (start-up, openings, ticks).
    void CheckMoments();

    ArenaState state;
    eng::Ref<eng::Node> transform;
    std::unique_ptr<ArenaRewardWindow> eCompetitionRewardWindow;
    eng::Ref<eng::Text> countdownText;
    eng::Ref<eng::Text> heartText;
    int maxListCount = 30;
    std::vector<std::unique_ptr<ArenaItem>> eCompetitionItemList;
    eng::Ref<eng::Node> content;
    eng::Ref<eng::Slider> productSlider;
    int64_t diffTime = 0;
    int maxHeart = 10;

    static constexpr const char* kTemplate = "Prefab/Submodule/arenaPanel";
    static bool SignedUp() { return ArenaState::SignedUp(); }
    static bool Begun() { return ArenaState::Begun(); }
    static bool Over() { return ArenaState::Over(); }
    static int64_t StoredMoment(const char* key) { return ArenaState::StoredMoment(key); }

  private:
    void ShowRed();

    eng::RoutineHandle clock_;
    eng::Liveness alive_;
};
