#include "tutorial/GuideSegments.h"

#include <iterator>
#include <string>

#include "economy/ProfilePanel.h"
#include "engine/base/Log.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/TableReader.h"
#include "framework/shell/View.h"
#include "tutorial/GuideConfig.h"
#include "tutorial/GuideScript.h"

namespace {

bool EndsSegment(const GuideForm& row) {
    return row.type == GuideSegments::kEndType || row.step == GuideScript::kLevelsEndStep;
}

// Whether the starter of the segment beginning at `step` has run; the starters of the segments whose first
// step is no other segment's leaving value are never asked.
bool StarterRan(int step) {
    const auto unlocked = [](int feature) {
        return LocalData::GetInt("funcUnlock_" + std::to_string(feature)) != 0;
    };
    if (step == ProfilePanel::kGiftGuideStep) return unlocked(ProfilePanel::kGiftTabFeature);
    if (step == ProfilePanel::kLevelGuideStep) return unlocked(ProfilePanel::kLevelTabFeature);
    return false;
}

}  // namespace

std::optional<int> GuideSegments::SettledStep(const std::map<int, GuideForm>& table, int step, bool started) {
    // The first segment resumes by itself.
    if (step <= View::kGuideOverlayLast) return std::nullopt;
    const auto at = table.find(step);
    if (at == table.end()) return std::nullopt;  // between segments, or past the tutorial
    if (EndsSegment(at->second)) return std::nullopt;
    // Where the segment begins: the row after the previous end (or the table's first row).
    auto first = at;
    while (first != table.begin() && !EndsSegment(std::prev(first)->second)) --first;
    const bool ambiguous = first != table.begin() && std::prev(first)->first + 1 == first->first;
    if (step == first->first && ambiguous && !started) return std::nullopt;
    auto last = at;
    while (std::next(last) != table.end() && !EndsSegment(last->second)) ++last;
    if (!EndsSegment(last->second)) return std::nullopt;  // a table whose last segment never ends
    return last->first;
}

void GuideSegments::SettleInterrupted() {
    const int step = LocalData::GetInt(GuideConfig::kSaveKey);
    if (step <= View::kGuideOverlayLast) return;
    std::map<int, GuideForm> table;
    for (auto& row : TableReader::Read<GuideForm>(GuideConfig::kTable))
        table.emplace(row.record.step, row.record);
    const std::optional<int> settled = SettledStep(table, step, StarterRan(step));
    if (!settled) return;
    eng::log::Info("tutorial step " + std::to_string(step) +
                   " was left when the game closed and is not shown again: " + "it counts as passed (step " +
                   std::to_string(*settled) + ")");
    LocalData::SetInt(GuideConfig::kSaveKey, *settled);
}
