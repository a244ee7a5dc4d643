/*
 * Answers each ad request later, from update: show only stores the callback and what is to happen,
 * and update, called with the current scene, carries it out. A stored callback marks the service
 * as busy. In Ready mode update puts up the scene's card and waits for its report; in the other
 * modes it delivers a result fixed in advance.
 */
#include "services/HouseAdService.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "services/HouseAdCard.hpp"

#include <utility>

namespace services {

namespace {

// Null both when the scene has no such object and when the object carries no card, so update
// treats the two alike.
HouseAdCard* cardOf(platform::Scene& scene)
{
    platform::Object* holder = scene.find("AdInterface");
    return holder != nullptr ? holder->get<HouseAdCard>() : nullptr;
}

} // namespace

std::optional<HouseAdService::Mode> HouseAdService::parseMode(std::string_view name)
{
    if (name == "ready") {
        return Mode::Ready;
    }
    if (name == "none") {
        return Mode::None;
    }
    if (name == "fail") {
        return Mode::Fail;
    }
    if (name == "skip") {
        return Mode::Skip;
    }
    if (name == "finish") {
        return Mode::Finish;
    }
    return std::nullopt;
}

bool HouseAdService::isReady() const
{
    return mode_ != Mode::None && !pending_;
}

void HouseAdService::show(const std::string& placement, platform::AdResultCallback onResult)
{
    (void)placement;
    if (!isReady()) {
        // Asked while not ready (or while another video is up): that one fails, at once but not
        // from inside this call.
        pending_ = std::move(onResult);
        forced_ = platform::AdResult::Failed;
        framesToWait_ = 0;
        cardWanted_ = false;
        return;
    }
    pending_ = std::move(onResult);
    switch (mode_) {
    case Mode::Ready:
        // Only noted here because the card is found through the scene, which update receives and
        // show does not.
        cardWanted_ = true;
        return;
    case Mode::Fail:
    case Mode::None:
        forced_ = platform::AdResult::Failed;
        break;
    case Mode::Skip:
        forced_ = platform::AdResult::Skipped;
        break;
    case Mode::Finish:
        forced_ = platform::AdResult::Finished;
        break;
    }
    // The next update counts this down to 0 and the one after delivers the result.
    framesToWait_ = 1;
}

void HouseAdService::update(platform::Scene& scene)
{
    if (!pending_) {
        return;
    }
    if (cardUp_ && &scene != cardScene_) {
        // The card's scene went (a reload): nobody is left to hear the result.
        cancel();
        return;
    }
    if (cardWanted_) {
        cardWanted_ = false;
        HouseAdCard* card = cardOf(scene);
        if (card == nullptr) {
            platform::Log::line("house ad: no AdInterface in the scene");
            forced_ = platform::AdResult::Failed;
            framesToWait_ = 0;
            return;
        }
        cardUp_ = true;
        cardScene_ = &scene;
        // The card's callback just stores the result, so even a card that answers within play is
        // heard at a later update.
        card->play([this](platform::AdResult result) { cardResult_ = result; });
        return;
    }
    if (cardUp_) {
        if (!cardResult_) {
            return;
        }
        forced_ = *cardResult_;
        cardResult_.reset();
        cardUp_ = false;
        cardScene_ = nullptr;
    } else if (framesToWait_ > 0) {
        --framesToWait_;
        return;
    }
    platform::AdResultCallback deliver = std::move(pending_);
    // Emptied before the call, so that a callback which calls show again does not have its new
    // request wiped afterwards.
    pending_ = nullptr;
    deliver(forced_);
}

// The waiting callback is dropped without being called.
void HouseAdService::cancel()
{
    // The card itself is left to its scene: this is called as that scene goes.
    pending_ = nullptr;
    cardWanted_ = false;
    cardUp_ = false;
    cardResult_.reset();
    cardScene_ = nullptr;
}

} // namespace services
