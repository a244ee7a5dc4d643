#pragma once

namespace services {

/// The five leaderboards' identifiers, 16 characters each; the same strings name the boards on
/// the score server.
/// A name kept from the original design: docs/names.md says what it is.
struct GPGSIds {
    static constexpr const char* leaderboard_beach = "CgkIbananaBeach1";
    static constexpr const char* leaderboard_log = "CgkIbananaLog001";
    static constexpr const char* leaderboard_top_level = "CgkIbananaTopLvl";
    static constexpr const char* leaderboard_all_levels = "CgkIbananaAllLvl";
    static constexpr const char* leaderboard_cave = "CgkIbananaCave01";

    /// The boards in the order the scores are submitted and shown: all levels, top level, then
    /// the beach, log and cave tracks.
    static constexpr const char* submissionOrder[5] = {leaderboard_all_levels,
                                                       leaderboard_top_level, leaderboard_beach,
                                                       leaderboard_log, leaderboard_cave};
};

} // namespace services
