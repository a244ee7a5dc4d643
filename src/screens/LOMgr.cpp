/*
 * Turns one press of the leaderboard button into a batch of five score submissions and opens the
 * boards when all five are answered. LeaderBoardButton raises sendingFL, sets the client up on the
 * first press and goes to SendScoreToLeaderboard, directly or through SignIn. Each answer passes
 * through scoreAnswered, which counts it in the Batch that the five callbacks share. Callbacks
 * hold only a weak pointer to self_, so an answer after destruction does nothing.
 */
#include "screens/LOMgr.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/GameServices.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/DebugCanvasInterfaceManager.hpp"
#include "screens/LeaderboardInterfaceManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"
#include "services/GPGSIds.hpp"

#include <algorithm>

namespace screens {

LOMgr::LOMgr() : self_(std::make_shared<LOMgr*>(this)) {}

platform::GameServices* LOMgr::services()
{
    if (gameServices == nullptr) {
        gameServices = scene().context().gameServices;
    }
    return gameServices;
}

void LOMgr::LeaderBoardButton()
{
    if (sendingFL) {
        // One batch at a time: the scores of the last press are still on their way (each
        // answers by its deadline).
        platform::Log::line("leaderboards: still sending");
        setActive(leaderboardNoteObj, true);
        return;
    }
    // From here on, each way a press can end has to call endSending: no client, a refused sign-in
    // or the fifth answer. A path that skipped it would leave the button answering "still sending"
    // to every later press.
    sendingFL = true;
    if (auto* level = componentOf<LvlNrInterfaceManager>(LvlNrInterfaceObj)) {
        level->animatorLeaderboardsWaitStart();
    }
    platform::GameServices* client = services();
    if (client == nullptr) {
        // A game built without services can sign nobody in.
        endSending();
        animatorError();
        return;
    }
    if (!GameServicesInitializeFL) {
        InitGameServices();
        GameServicesInitializeFL = true;
    }
    if (client->isSignedIn()) {
        SendScoreToLeaderboard();
    } else {
        SignIn();
    }
}

// Like the other steps after the press, this uses services() unchecked, because LeaderBoardButton
// has already returned when there is no client.
void LOMgr::InitGameServices()
{
    services()->setUp();
}

void LOMgr::SignIn()
{
    std::weak_ptr<LOMgr*> alive = self_;
    services()->signIn([alive](bool ok) {
        const auto self = alive.lock();
        if (!self) {
            return;
        }
        if (ok) {
            (*self)->SendScoreToLeaderboard();
        } else {
            (*self)->endSending();
            (*self)->animatorError();
        }
    });
}

std::array<std::int64_t, 5> LOMgr::getTopAllLvl()
{
    return topScoresOf(componentOf<playerdata::PlayerData>(playerDataObj));
}

std::array<std::int64_t, 5> LOMgr::topScoresOf(playerdata::PlayerData* data)
{
    std::array<std::int64_t, 5> scores{};
    // One pass fills the sum, the maximum and the three single scores. Levels 4, 7 and 2 give {13,
    // 7, 4, 7, 2}; without player data the result is {3, 1, 1, 1, 1}. The order has to match
    // GPGSIds::submissionOrder, which is read with the same index.
    for (int t = 0; t < 3; ++t) {
        const std::int64_t m = data != nullptr ? data->getMaxLvl(t) : 1;
        scores[static_cast<std::size_t>(t) + 2] = m;
        scores[0] += m;
        scores[1] = std::max(scores[1], m);
    }
    return scores;
}

void LOMgr::SendScoreToLeaderboard()
{
    const std::array<std::int64_t, 5> scores = getTopAllLvl();
    // The callbacks own the batch together, so the counters outlive this function and go away with
    // the last callback.
    auto batch = std::make_shared<Batch>();
    std::weak_ptr<LOMgr*> alive = self_;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        services()->reportScore(scores[i], services::GPGSIds::submissionOrder[i],
                                [alive, batch](bool ok) {
                                    if (const auto self = alive.lock()) {
                                        (*self)->scoreAnswered(*batch, ok);
                                    }
                                });
    }
}

void LOMgr::scoreAnswered(Batch& batch, bool ok)
{
    // Failures count as answers too, so the batch ends even if nothing was accepted. If the second
    // and fifth submissions fail, the second plays the error animation, while the fifth makes
    // tmpNr 5, above tmpNrMax of 4, and opens the boards with failed at 2.
    batch.tmpNr += 1;
    batch.failed += ok ? 0 : 1;
    if (batch.tmpNr > batch.tmpNrMax) {
        // The fifth answer opens the boards whatever it was.
        endSending();
        ShowLeaderboardUI();
        // Told after the boards are asked to open, because the display's animatorStartShow resets
        // the hint text that carries this note.
        if (auto* display = componentOf<LeaderboardInterfaceManager>(leaderboardInterfaceObj)) {
            display->noteUnsentScores(batch.failed);
        }
        animatorEndWait();
    } else if (!ok) {
        animatorError();
    }
}

void LOMgr::endSending()
{
    sendingFL = false;
    setActive(leaderboardNoteObj, false);
}

void LOMgr::ShowLeaderboardUI()
{
    platform::Log::line("leaderboards: show");
    services()->showLeaderboards();
}

void LOMgr::animatorEndWait()
{
    if (auto* level = componentOf<LvlNrInterfaceManager>(LvlNrInterfaceObj)) {
        level->animatorLeaderboardsWaitEnd();
    }
}

void LOMgr::animatorError()
{
    platform::Log::line("leaderboards: error");
    if (auto* level = componentOf<LvlNrInterfaceManager>(LvlNrInterfaceObj)) {
        level->animatorLeaderboardsErrorStart();
    }
}

void LOMgr::setTxtDebugCanvas(const std::string& _txt, bool _clearFL)
{
    if (auto* debug = componentOf<DebugCanvasInterfaceManager>(debugCanvasObj)) {
        debug->setTxtDebug(_txt, _clearFL);
    }
}

void LOMgr::references(platform::References& refs) const
{
    refs.required("playerDataObj", playerDataObj);
    refs.required("LvlNrInterfaceObj", LvlNrInterfaceObj);
    refs.required("debugCanvasObj", debugCanvasObj);
    refs.required("leaderboardInterfaceObj", leaderboardInterfaceObj);
    refs.optional("gameServices", gameServices);
    refs.optional("leaderboardNoteObj", leaderboardNoteObj);
}

} // namespace screens
