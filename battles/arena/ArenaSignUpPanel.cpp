/*
 * Keeps the begin moment of the next competition and counts down to it. Until the player signs up,
 * StartUp, OpenPanel and Tick keep moving that moment to the next start hour; SignUp fixes it,
 * stores the end and sets the flag that stops the moving. After that the panel only reads the
 * stored moment, and Tick has ArenaPanel mark the begin once it is reached.
 */
#include "battles/arena/ArenaSignUpPanel.h"

#include <string>

#include "battles/arena/ArenaHelpWindow.h"
#include "battles/arena/ArenaPanel.h"
#include "battles/arena/ArenaRules.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"

ArenaSignUpPanel::ArenaSignUpPanel(eng::Node* r) : transform(r) {
    if (!r) throw std::invalid_argument("ArenaSignUpPanel needs the root of its template (got none)");
    StartTimeHour = ArenaRules::kStartTimeHour;
    EndTime = ArenaRules::kEndTime;
    r->localScale = {0, 0, 0};
    CloseButton::Wire(eng::Bind<eng::Button>(r, "closeBtn"), r);
    infoText = &eng::Bind<eng::Text>(r, "infoText");
    signUpBtn = &eng::Bind<eng::Button>(r, "signUpBtn");
    helpWindow =
        std::make_unique<ArenaHelpWindow>(eng::Templates::Instantiate(ArenaHelpWindow::kTemplate, r));
    // Taken after the help window is built, because the listener below opens the window through
    // this pointer.
    eng::Node* helpRoot = helpWindow->transform.get();
    eng::Bind<eng::Button>(r, "helpBtn")
        .onClick.AddListener(
            [helpRoot] {
                if (Controller::instance)
                    Controller::instance->ExcuteCommand(Notifier(Command::OpenPanel, helpRoot));
            },
            r);
    signUpBtn->onClick.AddListener([this] { SignUp(); }, r);
}

// Defined here, where ArenaHelpWindow is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
ArenaSignUpPanel::~ArenaSignUpPanel() = default;

bool ArenaSignUpPanel::IsOpen() const {
    return View::instance && transform && View::instance->IsOpen(transform.get());
}

void ArenaSignUpPanel::StoreBeginMoment(int64_t now) {
    const int64_t begin = ArenaRules::BeginMoment(now, ArenaRules::LocalOffset());
    // Tick comes here every second before a sign-up, so the save is written only when the moment
    // changes. At 13:00 local time the begin is 16:00 and diffTime becomes 10800.
    if (ArenaPanel::StoredMoment("ECompetitionBeginTime") != begin)
        LocalData::SetString("ECompetitionBeginTime", std::to_string(begin));
    diffTime = begin - now;
}

void ArenaSignUpPanel::StartUp() {
    const int64_t now = Model::GetNowTime();
    if (!ArenaPanel::SignedUp())
        StoreBeginMoment(now);
    else
        diffTime = ArenaPanel::StoredMoment("ECompetitionBeginTime") - now;
    // Runs after the begin moment is settled, since the check compares that stored value with now.
    if (View::instance && View::instance->arenaPanel) View::instance->arenaPanel->CheckMoments();
    ShowCountdown();
}

void ArenaSignUpPanel::ShowCountdown() {
    // A passed moment counts as 0, so the parts never go negative: 3725 s gives 1, 2 and 5. The
    // text takes the raw diffTime because SignUpCountdown does its own flooring.
    const int64_t s = diffTime > 0 ? diffTime : 0;
    hour = static_cast<int>(s / 3600);
    min = static_cast<int>(s / 60 % 60);
    sec = static_cast<int>(s % 60);
    infoText->text = ArenaRules::SignUpCountdown(diffTime);
}

void ArenaSignUpPanel::OpenPanel() {
    if (!transform || !View::instance) return;
    View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    const int64_t now = Model::GetNowTime();
    const bool signedUp = ArenaPanel::SignedUp();
    if (!signedUp) StoreBeginMoment(now);
    diffTime = ArenaPanel::StoredMoment("ECompetitionBeginTime") - now;
    signUpBtn->interactable = !signedUp;
    ShowCountdown();
}

void ArenaSignUpPanel::SignUp() {
    // A second sign-up would move the begin and end of a competition already entered.
    if (ArenaPanel::SignedUp()) return;
    const int64_t now = Model::GetNowTime();
    StoreBeginMoment(now);
    signUpBtn->interactable = false;
    // The end is reckoned from the sign-up time, not from the begin moment.
    LocalData::SetString("arenaOverTime", std::to_string(ArenaRules::EndMoment(now)));
    // The last competition's growth check is no start for this one's: its first check only notes the time.
    LocalData::SetString("arenaDiffTime", "0");
    // Set once both moments are stored: from here on StartUp, OpenPanel and Tick trust the saved
    // begin instead of replacing it.
    LocalData::SetBool("arenaHasSignUp", true);
    LocalData::AddInt("ECompetitionRunCount", 1);
    ShowCountdown();
}

void ArenaSignUpPanel::Tick() {
    const int64_t now = Model::GetNowTime();
    if (!ArenaPanel::SignedUp()) {
        StoreBeginMoment(now);
        ShowCountdown();
        return;
    }
    diffTime = ArenaPanel::StoredMoment("ECompetitionBeginTime") - now;
    // Runs once per competition, as CheckMoments sets the begun flag under the same condition.
    if (!ArenaPanel::Begun() && diffTime <= 0) {
        if (ArenaPanel* arena = View::instance ? View::instance->arenaPanel : nullptr) arena->CheckMoments();
        if (IsOpen()) {
            if (Controller::instance)
                Controller::instance->ExcuteCommand(Notifier(Command::ClosePanel, transform.get()));
            // With the begin marked, this leads on to the ranking, or to the result window if the
            // end has passed too.
            if (View::instance && View::instance->arenaPanel) View::instance->arenaPanel->OpenPanel();
        }
    }
    ShowCountdown();
}
