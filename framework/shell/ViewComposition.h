#pragma once
// The game's resident panels and their steps, as the panel manager runs them. The shell knows no feature: the
// game's composition (game/) derives from this, builds the panels when View is built and fills View's panel
// fields, and View calls it at start-up, every frame, at the daily reset, on its entry points and at
// shutdown.
//
// With no composition installed (View::composer unset, as in shell tests) View builds no panel and every step
// below does nothing.
class ViewComposition {
  public:
    virtual ~ViewComposition() = default;

    // The game's opening: the story, the flying box, the daily reset (View::DailyReset), the panels' start-up
    // steps, the tutorial starter, the fly-ins, the feature locks and the character card, in the game's
    // order.
    virtual void StartUp() {}
    // Per frame, before the touch ripple: the main screen and the boss battle advance.
    virtual void Tick() {}
    // Lets the panels release what they hold before the game ends.
    virtual void Shutdown() {}
    // A new day's writes that belong to the panels (hearts, chest counts, tasks, the free spin...). View
    // stores the new day after this.
    virtual void NewDay() {}

    // View's entry points.
    virtual void InsGuidePanel() {}
    virtual void InsFuncLockPanel() {}
    virtual void ShowGuideEndRewardPanel() {}
    virtual void ShowOfflineIncome(int /*offlineSeconds*/) {}
};
