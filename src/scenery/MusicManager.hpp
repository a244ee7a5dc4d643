#pragma once

#include "engine/core/Component.hpp"

#include <filesystem>
#include <functional>

namespace scenery {

/// The game's music director: picks the song for what is on screen (the menu theme, or the loop
/// of the track being raced), crossfades between them, ducks the music under the countdown,
/// the finish and the stings, keeps it on, quieter, in a pause, and silences it while a video
/// plays, when the music toggle is off or all sound is off. It reads the game through the
/// questions below, set by the scene builder; the device does the streaming and the mix.
class MusicManager : public platform::Component {
  public:
    enum class Sting { Win, Loss, Award };

    /// Linear gains of the music bus (see docs/sound.md for what they measure).
    static constexpr float menuGain = 0.5f;
    /// In a race the music sits about 10 dB under the engines of a full field, measured with the
    /// limiter working as in the full mix (docs/sound.md).
    static constexpr float raceGain = 0.12f;
    /// Under the countdown and the finish: another 9 dB down.
    static constexpr float duckFactor = 0.35f;
    /// Under a sting: almost gone.
    static constexpr float stingDuckFactor = 0.15f;
    /// In a pause: 6 dB down.
    static constexpr float pauseFactor = 0.5f;
    /// Seconds of a crossfade between two songs.
    static constexpr float crossfadeSeconds = 1.2f;
    /// Level of a sting, before the all-sound and music options.
    static constexpr float stingGain = 0.7f;

    /// Plays a sting once over the ducked music; false (nothing played) when the music is off,
    /// so the caller can play its own jingle instead.
    bool playSting(Sting sting);

    void frame() override;

    // The questions, set by the scene builder; an unset one answers "no" (or -1).
    /// The track (from 0) of the race in view, or -1 in the menus.
    std::function<int()> raceTrack;
    /// The countdown is on screen, or the player has finished.
    std::function<bool()> ducked;
    std::function<bool()> paused;
    std::function<bool()> videoPlaying;
    /// The all-sound option and the music toggle.
    std::function<bool()> soundsAll;
    std::function<bool()> musicOn;

    /// Folder of the song files (assets/music).
    std::filesystem::path musicDir;

  private:
    bool heard() const;
    std::filesystem::path songFor(int track) const;
};

} // namespace scenery
