#pragma once

#include "engine/services/GameServices.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Reading the score server's answers (docs/scores-api.md). Every field the game uses is checked
/// before it is used: a missing field, a field of the wrong type, a number past 64 bits, a name
/// that could not be a player's, more entries than were asked for, or a body nested deeper than
/// any answer is makes the whole answer unreadable (nothing), never an exception. Plain functions
/// of the text, for any thread.
namespace serveranswers {

/// What a sign-in answers.
struct SignedIn {
    std::string token;
    std::int64_t player = 0;
    std::string name;
};

/// Whether `token` has the server's form `<player id>.<64 hex digits>` (so it can travel in a
/// header without carrying anything else along).
bool validToken(std::string_view token);
/// The player id at the front of a valid token; 0 for anything else.
std::int64_t playerOfToken(std::string_view token);

/// `POST /v1/players`: a valid token and name.
std::optional<SignedIn> readSignIn(std::string_view body);
/// `GET` and `PUT /v1/players/me`: the player's name.
std::optional<std::string> readPlayerName(std::string_view body);
/// `POST /v1/boards/{board}/scores`: whether the answer confirms a kept score on `boardId`.
bool readSubmitted(std::string_view body, const std::string& boardId);
/// `GET /v1/boards/{board}`: the page, with at most `asked` entries.
std::optional<BoardPage> readBoardPage(std::string_view body, const std::string& boardId,
                                       int asked);

} // namespace serveranswers

} // namespace platform
