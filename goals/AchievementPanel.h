#pragma once
// Stand-in until the achievements land: no achievement counts yet, so both bonuses are 1.
class AchievementPanel {
  public:
    // Income factor of every profit item (multiplies its product per cycle).
    static float GetAchIncome() { return 1; }
    // Power factor of one profit item (multiplies its base power).
    static float GetAchPower(int /*profitId*/) { return 1; }
};
