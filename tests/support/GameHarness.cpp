/*
 * Wraps the engine's test harness so that each boot starts the game from fresh process-wide state.
 * The constructor sets the resource root and hands the harness a callback to Boot, which applies
 * the product's configuration, drops the old model and ad provider, and then boots the game.
 * Frames and clock jumps go through the harness, while saved values are read and written through
 * LocalData.
 */
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include "app/Product.h"
#include "engine/res/Resources.h"
#include "engine/ui/Templates.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

GameHarness::GameHarness(GameHarnessOptions options) : options_(std::move(options)) {
    // Set before the harness is built, so the assets can be found by the time Boot runs.
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    harness_ = std::make_unique<eng::Harness>([this](eng::Engine& e) { Boot(e); }, options_.engine);
}

GameHarness::~GameHarness() {
    // The engine goes down before the model, so game objects can still reach the model during
    // teardown.
    harness_.reset();
    Model::Release();
}

void GameHarness::Boot(eng::Engine& engine) {
    // A new process: nothing of the last game's model or ad provider survives; it is handed the game's
    // details as the app hands them.
    eng::AppConfig::Apply(Product::Config());
    Model::Release();
    AdsController::instance().Reset();
    BootGame(engine, options_.boot);
}

bool GameHarness::InGameScene() const {
    eng::Engine& e = harness_->engine();
    // The first test guards the activeScene call, and scene index 1 counts as ready only once a
    // View exists.
    return e.HasActiveScene() && e.activeScene().index() == 1 && View::instance != nullptr;
}

bool GameHarness::RunToGameScene(double maxSeconds) {
    const double dt = harness_->options().dt;
    // Counts game time in frames of dt, not wall time. The bound is inclusive, so a limit of 0
    // still checks once and runs one frame before failing.
    for (double t = 0; t <= maxSeconds; t += dt) {
        if (InGameScene()) {
            // One more frame: the host's start-up step and the first resume's end-of-frame work.
            harness_->Step();
            return true;
        }
        harness_->Step();
    }
    ADD_FAILURE() << "the game did not reach the game scene within " << maxSeconds << " s";
    return false;
}

eng::DateTime GameHarness::Now() const {
    return harness_->clock().LocalNow();
}

void GameHarness::Away(int64_t seconds) {
    harness_->Away(seconds);
    harness_->Step();
}

void GameHarness::Restart() {
    harness_->Restart();
}

int GameHarness::SavedInt(std::string_view key) const {
    return LocalData::GetInt(key);
}
std::string GameHarness::SavedString(std::string_view key) const {
    return LocalData::GetString(key);
}
bool GameHarness::SavedBool(std::string_view key) const {
    return LocalData::GetBool(key);
}
BigNum::Value GameHarness::SavedBigNum(std::string_view key) const {
    return LocalData::GetBigNum(key);
}
bool GameHarness::HasSaved(std::string_view key) const {
    // A boolean may be stored with "Bool" added to its key, so "x" is looked up as both "x" and
    // "xBool".
    return harness_->store().HasKey(LocalData::StoreKey(key)) ||
           harness_->store().HasKey(LocalData::StoreKey(std::string(key) + "Bool"));
}
void GameHarness::SetSavedInt(std::string_view key, int value) {
    LocalData::SetInt(key, value);
}
void GameHarness::SetSavedString(std::string_view key, std::string_view value) {
    LocalData::SetString(key, value);
}
void GameHarness::SetSavedBool(std::string_view key, bool value) {
    LocalData::SetBool(key, value);
}
