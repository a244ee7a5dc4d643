#pragma once

#include <cstdint>
#include <vector>

namespace race {

/// The standings of a race: the field in race order, each rider with its progress (route
/// sensors passed in order, counted over the laps: sensor + sensors × completed laps). A rider
/// reports its progress as it passes a sensor and moves up past every rider ahead of it with
/// less; on equal progress whoever got there first stays ahead. A plain model: the race manager
/// (`GameMngr`) owns it, the riders report to it and the race screen's middle panel shows it.
class Standings {
  public:
    /// One rider of the standings.
    struct Entry {
        Entry(std::int32_t _startingPlace, bool _isPlayerFL)
            : isPlayerFL(_isPlayerFL), startingNr(_startingPlace)
        {
        }
        bool isPlayerFL = false;
        /// Sensors crossed in order; 0 at the first crossing of the start line, -1 before.
        std::int32_t valueInRace = -1;
        std::int32_t startingNr = -1;
    };

    /// The progress of a rider that passed sensor `sensor` (of `sensors` on the route) after
    /// `completedLaps` laps.
    static std::int32_t progressAt(std::int32_t sensor, std::int32_t sensors,
                                   std::int32_t completedLaps)
    {
        return sensor + sensors * completedLaps;
    }

    /// Fresh standings in starting order for a field of `riders`, the player's rider last.
    void startField(std::int32_t riders);
    void clear() { entries_.clear(); }
    void add(std::int32_t startingPlace, bool isPlayer);
    /// The rider of starting place `startingPlace` reports `progress`; returns its new index
    /// in the standings (0 = first). The rider must be in the field.
    std::int32_t report(std::int32_t startingPlace, std::int32_t progress);
    /// The player's place, 1 = first.
    std::int32_t playerPlace() const;
    /// The field from first to last.
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

} // namespace race
