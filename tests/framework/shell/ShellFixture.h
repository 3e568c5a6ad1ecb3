#pragma once
// A game booted into its game scene, with plain test panels built on the game canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(game.RunToGameScene()); }

    eng::Node* Canvas() { return View::instance->transform.get(); }

    // A panel as the game builds one: a template instance named "<name>(Clone)" under the canvas, hidden.
    eng::Node* MakePanel(const std::string& name, eng::Node* parent = nullptr) {
        eng::Node* p = (parent ? parent : Canvas())->CreateChild(name + "(Clone)");
        p->sizeDelta = {800, 800};
        p->AddComponent<eng::Image>();
        p->localScale = {0, 0, 0};
        return p;
    }

    // A button on the canvas that counts its clicks (something a player could tap behind a panel).
    eng::Node* MakeButton(const std::string& name, int* clicks) {
        eng::Node* b = Canvas()->CreateChild(name);
        b->sizeDelta = {200, 120};
        b->AddComponent<eng::Image>();
        b->AddComponent<eng::Button>()->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    GameHarness game;
};
