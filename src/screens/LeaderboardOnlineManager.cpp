#include "screens/LeaderboardOnlineManager.hpp"

#include "platform/core/References.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/GooglePlayGameManager.hpp"
#include "screens/ObjectLinks.hpp"
#include "services/GPGSIds.hpp"

#include <algorithm>

namespace screens {

void LeaderboardOnlineManager::leaderboardOnlineBtn()
{
    if (gpgMgr != nullptr) {
        gpgMgr->SignIn(services::GPGSIds::leaderboard_top_level, 1);
    }
}

std::array<std::int64_t, 5> LeaderboardOnlineManager::getTopAllLvl()
{
    std::array<std::int64_t, 5> scores{};
    auto* data = componentOf<playerdata::PlayerData>(playerData);
    for (int t = 0; t < 3; ++t) {
        const std::int64_t m = data != nullptr ? data->getMaxLvl(t) : 1;
        scores[static_cast<std::size_t>(t) + 2] = m;
        scores[0] += m;
        scores[1] = std::max(scores[1], m);
    }
    return scores;
}

void LeaderboardOnlineManager::references(platform::References& refs) const
{
    refs.required("playerData", playerData);
    refs.required("gpgMgr", gpgMgr);
}

} // namespace screens
