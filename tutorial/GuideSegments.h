#pragma once
// The tutorial's segments as "Data/guide" lays them out: runs of steps, each ending with a segment-end row
// (type 9) or with the script's own end (step 23). Only the first segment is shown again after a restart
// (View builds the overlay up to step 14); a later segment interrupted by quitting never comes back, so at
// start-up its step counts as passed: "guide" moves to the segment's last step, and what waits on the
// tutorial's progress (offline income past step 18) goes on as after the segment.
#include <map>
#include <optional>

#include "framework/foundations/GuideForm.h"

class GuideSegments {
  public:
    static constexpr int kEndType = 9;

    // The start-up step: reads "guide" and, for a step of an interrupted later segment, stores that
    // segment's last step (logged). A segment's first step that is also where the segment before it leaves
    // "guide" (16 after the first game, 20 after the gift segment) moves only once the segment's starter
    // has run, which unlocked its tab.
    static void SettleInterrupted();

    // The step "guide" = `step` moves to at start-up by `table`, or nullopt when it stays. `started`: whether
    // the segment starting at an ambiguous first step has been started.
    static std::optional<int> SettledStep(const std::map<int, GuideForm>& table, int step, bool started);
};
