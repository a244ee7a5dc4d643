#pragma once

namespace race {

/// The player's race and lap clocks and best lap, as the race screen shows them: instants of
/// the game clock (doubles, like the clock), durations in float seconds as of the last `tick`.
/// A finished lap enters the best lap when there is none yet or it is faster. A plain model:
/// the player's laps end laps on it (`PlayerProgress`), the middle panel (`MiddleBellManager`)
/// ticks it from its frames and shows it; its race time and best lap are the race's result
/// beside the player's place.
class PlayerClock {
  public:
    /// The race and the first lap start at `now`.
    void start(double now)
    {
        raceStart_ = now;
        lapStart_ = now;
    }
    /// The clocks as of this frame.
    void tick(double now)
    {
        race_ = static_cast<float>(now - raceStart_);
        lap_ = static_cast<float>(now - lapStart_);
    }
    /// A lap ended at the last tick and the next starts at `now`.
    void nextLap(double now)
    {
        takeLapAsBest();
        lapStart_ = now;
    }
    /// The running lap, as of the last tick, enters the best lap if it beats it.
    void takeLapAsBest()
    {
        if (!(bestLap_ > 0.0f) || lap_ < bestLap_) {
            bestLap_ = lap_;
        }
    }
    /// Takes the running lap as best lap when there is none or it is faster; true only when it
    /// beat an existing best lap.
    bool checkBestLap()
    {
        if (!(bestLap_ > 0.0f)) {
            bestLap_ = lap_;
            return false;
        }
        if (lap_ < bestLap_) {
            bestLap_ = lap_;
            return true;
        }
        return false;
    }
    void forgetBestLap() { bestLap_ = -1.0f; }

    float race() const { return race_; }
    float lap() const { return lap_; }
    /// Seconds; -1 or 0 mean no best lap yet.
    float bestLap() const { return bestLap_; }
    void setRaceStart(double time) { raceStart_ = time; }
    void setLapStart(double time) { lapStart_ = time; }

  private:
    double raceStart_ = 0.0;
    double lapStart_ = 0.0;
    float race_ = 0.0f;
    float lap_ = 0.0f;
    float bestLap_ = -1.0f;
};

} // namespace race
