#pragma once
// Stand-in until the production targets land: every item reports no target (level 0, index 0).
class TargetPanel {
  public:
    // The next target of a profit item: its level, the level of the row before it and its row index.
    static void Target(int /*profitId*/, int& targetLv, int& lastTargetLv, int& targetIndex) {
        targetLv = 0;
        lastTargetLv = 0;
        targetIndex = 0;
    }
};
