/*
 * Hands a button press on to the sign-in component and a score query to a shared helper, and holds
 * nothing but the two wired links it does this with.
 */
#include "screens/LeaderboardOnlineManager.hpp"

#include "engine/core/References.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/GooglePlayGameManager.hpp"
#include "screens/LOMgr.hpp"
#include "screens/ObjectLinks.hpp"
#include "services/GPGSIds.hpp"

namespace screens {

void LeaderboardOnlineManager::leaderboardOnlineBtn()
{
    if (gpgMgr != nullptr) {
        gpgMgr->SignIn(services::GPGSIds::leaderboard_top_level, 1);
    }
}

std::array<std::int64_t, 5> LeaderboardOnlineManager::getTopAllLvl()
{
    // The component is looked up again on each call, not kept.
    return LOMgr::topScoresOf(componentOf<playerdata::PlayerData>(playerData));
}

void LeaderboardOnlineManager::references(platform::References& refs) const
{
    refs.required("playerData", playerData);
    refs.required("gpgMgr", gpgMgr);
}

} // namespace screens
