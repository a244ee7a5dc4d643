/*
 * Submits one score and then opens the leaderboards, signing the player in first when needed.
 * SignIn is the entry point: a signed-in player goes straight to AddScoreToLeaderboard, otherwise
 * the sign-in answer decides whether the score follows, and an accepted score opens the boards.
 * Answers reach the object through a weak pointer to self_, so one that comes after its
 * destruction is dropped.
 */
#include "screens/GooglePlayGameManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/GameServices.hpp"
#include "screens/ObjectLinks.hpp"

namespace screens {

GooglePlayGameManager::GooglePlayGameManager()
    : self_(std::make_shared<GooglePlayGameManager*>(this))
{
}

platform::GameServices* GooglePlayGameManager::services()
{
    // A wired client wins; otherwise the scene's client is looked up on first use and kept.
    if (gameServices == nullptr) {
        gameServices = scene().context().gameServices;
    }
    return gameServices;
}

void GooglePlayGameManager::start()
{
    if (platform::GameServices* client = services()) {
        client->setUp();
    }
}

void GooglePlayGameManager::SignIn(const std::string& leaderboardId, std::int64_t score)
{
    platform::GameServices* client = services();
    if (client == nullptr) {
        return;
    }
    if (client->isSignedIn()) {
        AddScoreToLeaderboard(leaderboardId, score);
        return;
    }
    // Both lamps stay dark while the answer is pending, then exactly one lights. A player who was
    // already signed in leaves them untouched.
    setActive(lamp1g, false);
    setActive(lamp1r, false);
    std::weak_ptr<GooglePlayGameManager*> alive = self_;
    client->signIn([alive, leaderboardId, score](bool ok) {
        const auto self = alive.lock();
        if (!self) {
            return;
        }
        GooglePlayGameManager& manager = **self;
        if (ok) {
            manager.AddScoreToLeaderboard(leaderboardId, score);
        }
        setActive(manager.lamp1g, ok);
        setActive(manager.lamp1r, !ok);
    });
}

void GooglePlayGameManager::AddScoreToLeaderboard(const std::string& leaderboardId,
                                                  std::int64_t score)
{
    std::weak_ptr<GooglePlayGameManager*> alive = self_;
    // services() must not be null here; SignIn has checked it before calling.
    services()->reportScore(score, leaderboardId, [alive](bool ok) {
        const auto self = alive.lock();
        if (self && ok) {
            (*self)->ShowLeaderboardUI();
        }
    });
}

void GooglePlayGameManager::ShowLeaderboardUI()
{
    platform::Log::line("leaderboards: show");
    services()->showLeaderboards();
}

void GooglePlayGameManager::references(platform::References& refs) const
{
    refs.required("lamp1g", lamp1g);
    refs.required("lamp1r", lamp1r);
    refs.optional("lamp2g", lamp2g);
    refs.optional("lamp2r", lamp2r);
    refs.optional("lamp3g", lamp3g);
    refs.optional("lamp3r", lamp3r);
    refs.optional("gameServices", gameServices);
}

} // namespace screens
