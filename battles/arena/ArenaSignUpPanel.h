#pragma once
// The arena's sign-up: the countdown to the competition's begin (the first start hour at or after the
// sign-up), the sign-up button and the help window. Resident: built once from kTemplate under the canvas,
// reached as View::instance->arenaSignUpPanel. Its tick runs on the arena's clock (ArenaPanel).
//
// Saved: "ECompetitionBeginTime" and "arenaOverTime" (decimal UTC seconds), "arenaHasSignUp",
// "ECompetitionRunCount".
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ArenaHelpWindow;

class ArenaSignUpPanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit ArenaSignUpPanel(eng::Node* root);
    ~ArenaSignUpPanel();
    ArenaSignUpPanel(const ArenaSignUpPanel&) = delete;
    ArenaSignUpPanel& operator=(const ArenaSignUpPanel&) = delete;

    // Stores the begin moment while not signed up; the competition begins if its moment has passed.
    void StartUp();
    void OpenPanel();
    bool IsOpen() const;
    // The sign-up button.
    void SignUp();
    // One second of the arena's clock: the begin (closing this panel for the ranking when it is open) and
    // the countdown text.
    void Tick();

    eng::Ref<eng::Node> transform;
    eng::Ref<eng::Text> infoText;
    eng::Ref<eng::Button> signUpBtn;
    int64_t diffTime = 0;
    int hour = 0, min = 0, sec = 0;
    std::array<int, 4> StartTimeHour{};
    std::array<int, 2> EndTime{};
    std::unique_ptr<ArenaHelpWindow> helpWindow;

    static constexpr const char* kTemplate = "Prefab/Submodule/ArenaSignUpPanel";

  private:
    // Not signed up: the next start hour from now becomes the begin moment.
    void StoreBeginMoment(int64_t now);
    void ShowCountdown();
};
