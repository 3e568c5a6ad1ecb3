#pragma once
// Shared helpers of the ads tests: a game booted through the loading screen into the game scene, with a fresh
// ads controller (as a new process would have), and readers of the recorded service calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Settings.h"
#include "engine/platform/ServiceCall.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/ads/AFSDK.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

class AdsGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AdsController::instance().Reset();
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->RunToGameScene());
    }
    void TearDown() override {
        game.reset();
        AdsController::instance().Reset();
        eng::Settings::Clear();
    }

    IAds& Ads() { return *AdsController::instance().AdsInstance(); }
    eng::PrefStore& Store() { return game->harness().store(); }

    // The attribution events sent, by name ("" = all), in order.
    std::vector<eng::ServiceCall> Sent(const std::string& name = "") const {
        return game->attribution().Find("SendEvent", name);
    }
    int SentCount(const std::string& name) const { return game->attribution().Count("SendEvent", name); }

    // Prompt banners on screen now that show `text`.
    int BannersShowing(const std::string& text) const {
        int n = 0;
        eng::Node* canvas = View::instance->transform.get();
        for (int i = 0; i < canvas->childCount(); ++i) {
            eng::Node* c = canvas->child(i);
            if (c->name != "promptBanner(Clone)") continue;
            auto* cg = c->GetComponent<eng::CanvasGroup>();
            eng::Node* des = c->Find("des");
            if (cg && cg->alpha > 0 && des && des->GetComponent<eng::Text>()->text == text) ++n;
        }
        return n;
    }
    static std::string NoAdText() { return Model::instance->GetLanguage(344); }

    GameHarnessOptions options;
    std::unique_ptr<GameHarness> game;
};
