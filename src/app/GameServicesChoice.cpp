/*
 * Picks the game-services provider for a run from the command line and one URL setting kept in the
 * services store. The store is opened first because both the setting and either provider need it.
 * A URL option changes the setting before the choice is made, so it already counts in the run that
 * gives it.
 */
#include "app/GameServicesChoice.hpp"

#include "engine/core/Log.hpp"
#if BANANA_ONLINE_SERVICES
#include "online/OnlineGameServices.hpp"
#endif
#include "devices/sqlite/LocalGameServices.hpp"
#include "devices/sqlite/ServicesStore.hpp"

namespace app {

namespace {

// Names match exactly, and whatever is neither of the two tested gives Ok.
platform::ServicesOutcome outcomeOf(const std::string& name)
{
    if (name == "refuse") {
        return platform::ServicesOutcome::Refuse;
    }
    if (name == "fail") {
        return platform::ServicesOutcome::Fail;
    }
    return platform::ServicesOutcome::Ok;
}

} // namespace

ServicesChoice chooseGameServices(const Options& options, const std::filesystem::path& dataDir)
{
    platform::ServicesStore::Opened opened = platform::ServicesStore::open(dataDir);
    ServicesChoice choice;
    choice.store = std::move(opened.store);
    choice.playerMessage = std::move(opened.playerMessage);
    // Refers to the object on the heap, so it stays good when `choice` is returned and its pointer
    // moves.
    platform::ServicesStore& store = *choice.store;

    if (options.servicesUrl) {
        if (*options.servicesUrl == "local") {
            store.eraseSetting(platform::ServicesStore::urlKey);
        } else {
            store.setSetting(platform::ServicesStore::urlKey, *options.servicesUrl);
        }
    }

    // Comes after the URL is stored, so a run given both options remembers the URL yet plays on
    // the local provider.
    if (options.services) {
        platform::Log::line("services: local provider, scripted '" + *options.services + "'");
        choice.services =
            std::make_unique<platform::LocalGameServices>(store, outcomeOf(*options.services));
        return choice;
    }
    const std::string url = store.setting(platform::ServicesStore::urlKey);
    if (!url.empty()) {
#if BANANA_ONLINE_SERVICES
        choice.services = std::make_unique<platform::OnlineGameServices>(store, url);
        return choice;
#else
        // The browser build has no online provider: its boards are the local ones.
        platform::Log::line("services: no online provider in this build");
#endif
    }
    platform::Log::line("services: local provider");
    choice.services = std::make_unique<platform::LocalGameServices>(store);
    return choice;
}

} // namespace app
