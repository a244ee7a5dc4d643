/*
 * Answers sign-in, score and board requests from a local store, with one profile whose id and
 * display name live in the store's settings. The profile is made the first time a sign-in is
 * allowed; scores are refused until then. Each request does its work at once and hands the
 * finished result to `deliver`. The configured outcome can turn sign-ins or score reports into
 * failures.
 */
#include "devices/sqlite/LocalGameServices.hpp"

#include "devices/sqlite/ServicesStore.hpp"
#include "engine/core/Log.hpp"

#include <charconv>
#include <cstdio>
#include <random>

namespace platform {

namespace {

/// Setting: the id of the local profile among the store's players.
constexpr const char* localPlayerKey = "localPlayer";

/// The local profile's id kept in the settings; 0 when there is none (or it is not a number).
std::int64_t keptPlayer(ServicesStore& store)
{
    const std::string kept = store.setting(localPlayerKey);
    std::int64_t id = 0;
    // The whole text must be a number: "12x" stops early and an empty text is an error, so both
    // give 0.
    const auto [end, error] = std::from_chars(kept.data(), kept.data() + kept.size(), id);
    return error == std::errc{} && end == kept.data() + kept.size() ? id : 0;
}

int osRandomNumber()
{
    std::random_device device;
    return std::uniform_int_distribution<int>(0, 9999)(device);
}

} // namespace

LocalGameServices::LocalGameServices(ServicesStore& store, ServicesOutcome outcome,
                                     std::function<int()> drawNumber)
    : store_(store), outcome_(outcome),
      drawNumber_(drawNumber ? std::move(drawNumber) : std::function<int()>(osRandomNumber))
{
}

std::int64_t LocalGameServices::localPlayerId() const
{
    return keptPlayer(store_);
}

void LocalGameServices::setUp()
{
    // The local profile needs no configuration: it is ready as soon as the file is.
}

std::int64_t LocalGameServices::localPlayer()
{
    if (const std::int64_t kept = keptPlayer(store_); kept != 0) {
        return kept;
    }
    std::string name = store_.setting(ServicesStore::displayNameKey);
    // A name chosen before the first sign-in is used as it is. Otherwise one is drawn, padded to
    // four digits: 7 gives "Banana 0007".
    if (name.empty()) {
        char drawn[16];
        std::snprintf(drawn, sizeof drawn, "Banana %04d", drawNumber_() % 10000);
        name = drawn;
        store_.setSetting(ServicesStore::displayNameKey, name);
    }
    const std::int64_t id = store_.addPlayer(name);
    // An id of 0 is not stored, so the next call tries again to add the player.
    if (id != 0) {
        store_.setSetting(localPlayerKey, std::to_string(id));
    }
    return id;
}

void LocalGameServices::signIn(ResultCallback done)
{
    ++signInCount_;
    // The outcome is tested first, so a refused sign-in creates no profile.
    const bool ok = outcome_ != ServicesOutcome::Refuse && localPlayer() != 0;
    // A later refusal does not sign out a player who is already in.
    signedIn_ = signedIn_ || ok;
    Log::line(ok ? "services: signed in as " + displayName() : "services: sign-in refused");
    deliver([done = std::move(done), ok] { done(ok); });
}

void LocalGameServices::reportScore(std::int64_t score, const std::string& boardId,
                                    ResultCallback done)
{
    ++reportCount_;
    bool ok = signedIn_ && outcome_ != ServicesOutcome::Fail;
    if (ok) {
        ok = store_.submitBest(boardId, localPlayer(), score);
    }
    Log::line("services: score " + std::to_string(score) + " to " + boardId +
              (ok ? " kept" : " failed"));
    deliver([done = std::move(done), ok] { done(ok); });
}

void LocalGameServices::readBoard(const std::string& boardId, int count, PageCallback done)
{
    // Reading a board while signed out passes 0 rather than making a profile as a side effect.
    const std::int64_t player = signedIn_ ? localPlayer() : 0;
    BoardPage page = store_.readBoard(boardId, count, player);
    deliver([done = std::move(done), page = std::move(page)]() mutable {
        done(true, std::move(page));
    });
}

std::string LocalGameServices::displayName() const
{
    return store_.setting(ServicesStore::displayNameKey);
}

void LocalGameServices::setDisplayName(const std::string& name, ResultCallback done)
{
    bool ok = validDisplayName(name);
    if (ok) {
        const std::string trimmed = trimmedName(name);
        ok = store_.setSetting(ServicesStore::displayNameKey, trimmed);
        // Before the first sign-in there is no player to rename; the saved setting is enough, as
        // `localPlayer` picks it up later.
        if (const std::int64_t kept = keptPlayer(store_); ok && kept != 0) {
            ok = store_.renamePlayer(kept, trimmed);
        }
    }
    deliver([done = std::move(done), ok] { done(ok); });
}

} // namespace platform
