/*
 * Keeps the field ordered by progress, moving one rider at a time as it reports.
 */
#include "race/Standings.hpp"

#include <algorithm>
#include <cassert>

namespace race {

void Standings::startField(std::int32_t riders)
{
    clear();
    for (std::int32_t i = 0; i < riders; ++i) {
        // The last starting place is the player's: with 4 riders, number 3.
        add(i, i == riders - 1);
    }
}

void Standings::add(std::int32_t startingPlace, bool isPlayer)
{
    entries_.emplace_back(startingPlace, isPlayer);
}

std::int32_t Standings::report(std::int32_t startingPlace, std::int32_t progress)
{
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.startingNr == startingPlace; });
    assert(found != entries_.end() && "every rider of the race has a standings entry");
    auto i = static_cast<std::int32_t>(found - entries_.begin());
    Entry entry = *found;
    entry.valueInRace = progress;
    entries_.erase(found);
    const auto behind = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const Entry& e) { return e.valueInRace < progress; });
    // With 7, 5, 4 left after the erase, a report of 5 from index 3 lands at 2, behind the equal
    // 5. The smaller index wins, so a report never moves its rider down.
    if (behind != entries_.end()) {
        i = std::min(i, static_cast<std::int32_t>(behind - entries_.begin()));
    }
    entries_.insert(entries_.begin() + i, entry);
    return i;
}

std::int32_t Standings::playerPlace() const
{
    const auto player =
        std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.isPlayerFL; });
    // The field must hold a player: with none, the result is one past the number of riders.
    return static_cast<std::int32_t>(player - entries_.begin()) + 1;
}

} // namespace race
