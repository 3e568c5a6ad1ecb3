#include "app/GameApp.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "app/AppClock.h"
#include "app/Product.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "economy/GamePanel.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Settings.h"
#include "engine/core/Engine.h"
#include "engine/mixer/SdlAudio.h"
#include "engine/platform/Device.h"
#include "engine/platform/LocalServices.h"
#include "engine/platform/Services.h"
#include "engine/platform/StoreCommitService.h"
#include "engine/prefs/PrefStore.h"
#include "engine/probe/LayoutAllowList.h"
#include "engine/render/DrawnLayout.h"
#include "engine/render/FontFile.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteCatalog.h"
#include "engine/sdl/DesktopHost.h"
#include "engine/sdl/SystemLocale.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "framework/foundations/ConfigError.h"
#include "framework/foundations/Model.h"
#include "framework/shell/LoadingPanel.h"
#include "game/GameBoot.h"

std::atomic<bool> GameApp::stopRequested{false};

namespace {
void Say(const std::string& message) {
    std::fprintf(stderr, "idlegame: %s\n", message.c_str());
}
}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    Shutdown();
}

int GameApp::Run() {
    if (options_.help) {
        std::fputs(AppOptions::Usage(), stdout);
        return kExitOk;
    }
    const int started = Start();
    if (started != kExitOk) {
        Shutdown();
        return started;
    }
    const int code = Loop();
    Shutdown();
    return code;
}

int GameApp::Start() {
    // ---- what the engine knows of this game (read by everything below) ----
    eng::AppConfig::Apply(Product::Config());

    // ---- the asset root ----
    const std::string assets =
        options_.assetsDir.empty() ? AppOptions::DefaultAssetsDir() : options_.assetsDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
        Say("the asset folder " + assets + " does not exist (build the game, or pass --assets DIR)");
        return kExitFailure;
    }
    eng::Resources::SetRoot(assets);

    // ---- the simulated device ----
    eng::Device::SetScreen(options_.deviceWidth, options_.deviceHeight, options_.deviceDpi);
    eng::Device::SetPlatform(options_.headless ? "Headless" : "Desktop");
    eng::Device::SetSystemLanguage(options_.language ? *options_.language : eng::SystemLocale::Detect());
    eng::Screen::Set(eng::Device::screenWidth(), eng::Device::screenHeight(), eng::Device::dpi());
    eng::Device::SetKeepAwake(true);

    // ---- time and chance ----
    dt_ = options_.dt ? *options_.dt : 1.0f / 60;
    clock_ = options_.headless ? AppClock::Game(options_.clock) : AppClock::System(options_.clock);
    eng::Clock::SetCurrent(clock_.get());
    // Headless runs repeat exactly unless told otherwise; a played game gets a fresh seed.
    eng::Random::Seed(options_.seed ? *options_.seed : options_.headless ? 1 : std::random_device{}());

    // ---- the save file's path, and the settings the later services read ----
    const std::string save = options_.savePath.empty() ? AppOptions::DefaultSavePath() : options_.savePath;
    // The secret keys come from a settings file beside the save file or the environment, never the command
    // line; the command line's choices win over both.
    eng::Settings::LoadFile(
        (std::filesystem::path(save).parent_path() / kSettingsFileName).string(),
        {eng::LocalServices::kAppKeyKey, eng::LocalServices::kDevKeyKey, LoadingPanel::kChannelKey,
         eng::LocalServices::kAdsModeKey, eng::LocalServices::kEventsFileKey, eng::FontFile::kSetting,
         GamePanel::kGiveMoneySetting});
    eng::LocalServices::LoadEnvironment();
    eng::Settings::LoadEnvironment({"channel"});
    if (!options_.ads.empty()) eng::Settings::Set(eng::LocalServices::kAdsModeKey, options_.ads);
    if (!options_.eventsPath.empty())
        eng::Settings::Set(eng::LocalServices::kEventsFileKey, options_.eventsPath);
    if (options_.devGiveMoney) eng::Settings::Set("dev.giveMoney", "1");

    // A start that fails creates no file and no folder: the services' settings are checked and the
    // configuration is loaded before the save file and the event log are opened, last of all.
    eng::LocalServicesOptions serviceOptions;
    try {
        serviceOptions = eng::LocalServices::FromSettings(save);
    } catch (const std::invalid_argument& e) {
        Say(e.what());
        return kExitFailure;
    }
    Model::atlasLoader = [](Model& m) {
        for (const std::string* atlas : {&m.sprite, &m.otherSprite, &m.role})
            eng::SpriteCatalog::LoadAtlas(*atlas);
    };
    AddTableRules();
    try {
        CheckConfiguration();
    } catch (const ConfigError& e) {
        Say(std::string("configuration error: ") + e.what());
        return kExitConfig;
    } catch (const eng::ResourceError& e) {
        Say(std::string("configuration error: ") + e.what());
        return kExitConfig;
    }

    // ---- the engine, window, audio ----
    engine_ = std::make_unique<eng::Engine>();
    engine_->Service<eng::StoreCommitService>();
    engine_->Service<eng::EventSystem>();
    engine_->Service<eng::AudioService>();
    if (!options_.headless) {
        try {
            host_ = std::make_unique<eng::DesktopHost>(*engine_, Product::kWindowTitle);
        } catch (const std::exception& e) {
            Say(std::string(e.what()) + " (use --headless to run without a window)");
            return kExitFailure;
        }
        if (!engine_->Service<eng::Renderer>().AttachWindow(host_->window())) {
            Say("the window cannot be drawn into");
            return kExitFailure;
        }
        if (auto a = eng::SdlAudio::Open()) {
            audio_ = std::move(a);
            eng::AudioBackend::SetCurrent(audio_.get());
        }
        lastFrame_ = std::chrono::steady_clock::now();
    }

    // ---- the save file and the event log ----
    try {
        // Held for the whole run: two games on one save would write over each other's keys.
        store_ = eng::PrefStore::OpenFile(save, eng::PrefStore::Access::Exclusive);
    } catch (const eng::PrefStoreInUse& e) {
        Say(std::string(e.what()) + ", so this one does not start");
        return kExitSave;
    } catch (const eng::PrefStoreError& e) {
        Say(std::string("the save file cannot be used, so the game does not start (it was left as it is): ") +
            e.what());
        return kExitSave;
    }
    eng::PrefStore::SetCurrent(store_.get());
    services_ = std::make_unique<eng::LocalServices>(serviceOptions);

    // ---- the game ----
    try {
        BootGame(*engine_);
    } catch (const ConfigError& e) {
        Say(std::string("configuration error: ") + e.what());
        return kExitConfig;
    } catch (const eng::ResourceError& e) {
        Say(std::string("configuration error: ") + e.what());
        return kExitConfig;
    } catch (const std::exception& e) {
        Say(std::string("the game cannot start: ") + e.what());
        return kExitFailure;
    }
    return kExitOk;
}

void GameApp::CheckConfiguration() {
    // The game builds its model inside a frame of its loading screen, where an error would only be logged.
    // Built here first, against a scratch store (the first-run defaults it writes are dropped), a table the
    // game cannot run with stops start-up with its one message.
    std::unique_ptr<eng::PrefStore> scratch = eng::PrefStore::InMemory();
    eng::PrefStore::SetCurrent(scratch.get());
    struct Restore {
        eng::PrefStore* real;
        ~Restore() {
            Model::Release();
            eng::PrefStore::SetCurrent(real);
        }
    } restore{store_.get()};
    Model::BuildOptions mo;
    mo.systemLanguage = AppOptions::LanguageTag(eng::Device::systemLanguage());
    mo.checkResources = true;
    Model::Build(mo);
}

bool GameApp::Finished() const {
    if (options_.frames) return engine_->frameCount() >= *options_.frames;
    if (options_.seconds) {
        if (options_.headless) {
            const double frames = std::ceil(*options_.seconds / dt_ - 1e-6);
            return static_cast<double>(engine_->frameCount()) >= frames;
        }
        return engine_->time() >= *options_.seconds - 1e-9;
    }
    return false;
}

int GameApp::Loop() {
    if (!options_.scriptPath.empty()) {
        std::vector<ScriptAction> actions;
        try {
            actions = Script::Load(options_.scriptPath);
        } catch (const ScriptError& e) {
            Say(e.what());
            return kExitScript;
        }
        ScriptRunner runner(*this, options_.scriptPath);
        runner.checkShots = options_.layoutCheck;
        const ScriptResult r = runner.Run(actions);
        if (r.exitCode != kExitOk) {
            Say(r.message);
            return r.exitCode;
        }
        if (r.quit) closed_ = true;
    }
    // The rest of --frames / --seconds (counted from the start); without either, a window runs until it is
    // closed and a headless game until it is stopped (SIGINT / SIGTERM).
    const bool limited = options_.frames || options_.seconds;
    while (!closed_ && !Finished()) {
        if (options_.headless && engine_->paused())
            break;  // a script left it paused: nothing more can happen
        if (!options_.scriptPath.empty() && options_.headless && !limited) break;
        if (!Frame()) break;
    }
    if (!options_.shotPath.empty() && !Shot(options_.shotPath)) return kExitFailure;
    return kExitOk;
}

bool GameApp::Frame() {
    if (closed_) return false;
    if (stopRequested.load() || engine_->quitRequested()) {
        closed_ = true;
        return false;
    }
    float dt = dt_;
    if (host_) {
        if (!host_->PumpEvents()) {
            closed_ = true;
            return false;
        }
        if (host_->backgrounded()) {
            // Frozen while in the background: no frames, only events.
            host_->WaitEvents(50);
            lastFrame_ = std::chrono::steady_clock::now();
            return !host_->closed() || (closed_ = true, false);
        }
        const auto now = std::chrono::steady_clock::now();
        const double real = std::chrono::duration<double>(now - lastFrame_).count();
        lastFrame_ = now;
        if (!options_.dt) dt = static_cast<float>(std::min(real, 0.1));
    }
    clock_->Advance(dt);
    engine_->Step(dt);
    return true;
}

bool GameApp::RunSeconds(double seconds) {
    if (!(seconds > 0)) return !closed_;
    if (engine_->paused()) {
        // In the background the game runs no frames; the clock goes on.
        if (options_.headless)
            clock_->Jump(static_cast<int64_t>(std::llround(seconds)));
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return !closed_;
    }
    if (options_.headless) {
        const double frames = std::ceil(seconds / dt_ - 1e-6);
        for (double i = 0; i < frames; ++i)
            if (!Frame()) return false;
        return true;
    }
    const double end = engine_->time() + seconds - 1e-9;
    while (engine_->time() < end)
        if (!Frame()) return false;
    return true;
}

void GameApp::Pause() {
    engine_->SetPaused(true);
}

void GameApp::Resume() {
    engine_->SetPaused(false);
}

void GameApp::Away(double seconds) {
    engine_->SetPaused(true);
    clock_->Jump(static_cast<int64_t>(std::llround(seconds)));
    engine_->SetPaused(false);
}

bool GameApp::Shot(const std::string& pngPath) {
    eng::Renderer* r = engine_->FindService<eng::Renderer>();
    if (!r || !r->isOpen()) {
        r = &engine_->Service<eng::Renderer>();
        if (!r->OpenOffscreen()) return false;
    }
    return r->Capture(pngPath);
}

std::vector<std::string> GameApp::LayoutFaults() {
    if (!layoutAllow_) {
        try {
            layoutAllow_ = std::make_unique<eng::LayoutAllowList>(
                eng::LayoutAllowList::Load(eng::Resources::Root() + "/" + kLayoutAllowList));
        } catch (const eng::LayoutAllowError& e) {
            return {e.what()};
        }
    }
    eng::Renderer* r = engine_->FindService<eng::Renderer>();
    if (!r) r = &engine_->Service<eng::Renderer>();
    if (!r->isOpen() && !r->OpenOffscreen()) return {"the frame cannot be drawn for the layout check"};
    std::vector<std::string> out;
    for (const eng::LayoutFinding& f : layoutAllow_->Unexpected(eng::DrawnLayout::Check(*r), "scripts"))
        out.push_back(f.Describe());
    return out;
}

void GameApp::Shutdown() {
    if (engine_) {
        try {
            engine_->Quit();  // pause first, then shutdown; the store commits
        } catch (const std::exception& e) {
            eng::log::Error(std::string("the game threw while quitting: ") + e.what());
        }
        engine_.reset();
    }
    host_.reset();
    eng::AudioBackend::SetCurrent(nullptr);
    audio_.reset();
    Model::atlasLoader = nullptr;
    eng::Services::Reset();
    services_.reset();
    eng::PrefStore::SetCurrent(nullptr);
    store_.reset();
    eng::Clock::SetCurrent(nullptr);
}
