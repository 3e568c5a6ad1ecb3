#include "framework/shell/OfflineIncome.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Math.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"

OfflineIncome::Settings OfflineIncome::Current() {
    Settings s;
    s.guidePaidAfter = View::kGuidePaid;
    if (const Model* model = Model::instance) {
        s.minSeconds = model->GlobalInt("offlineIncomeMin");
        s.maxSeconds = model->GlobalInt("offlineIncomeMax");
    }
    return s;
}

bool OfflineIncome::TutorialAllows(int guideStep, const Settings& settings) {
    return guideStep > settings.guidePaidAfter;
}

OfflineIncome::Resume OfflineIncome::AtResume(const eng::DateTime& now, const Settings& settings) {
    Resume r;
    r.away = eng::ClampToInt(LocalData::SecondsSince("offlineTime", now));
    // An offer shown before and not collected (the game was closed with its window open) comes back with this
    // absence added; what listens to the absence hears only this one, it heard the earlier one already.
    const int pending = LocalData::GetInt(kPendingKey, 0, LocalData::kCountLimit);
    r.offer = pending > 0 ? static_cast<int>(std::min<int64_t>(int64_t{pending} + std::max(0, r.away),
                                                               LocalData::kCountLimit))
                          : r.away;
    r.show = pending > 0 || r.offer >= settings.minSeconds;
    if (r.show) LocalData::SetInt(kPendingKey, std::max(0, r.offer));
    return r;
}

int OfflineIncome::PaidSeconds(int seconds, const Settings& settings) {
    return std::clamp(seconds, 0, std::max(settings.maxSeconds, 0));
}

void OfflineIncome::Collected() {
    LocalData::SetInt(kPendingKey, 0);
}
