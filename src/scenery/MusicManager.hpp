#pragma once

#include "engine/core/Component.hpp"

#include <filesystem>
#include <functional>

namespace scenery {

/// The game's music director: picks the song for what is on screen (the menu theme, or the loop
/// of the track being raced), crossfades between them, ducks the music under the countdown,
/// the finish and the stings (and the effects under the stings), keeps it on, quieter, in a pause,
/// and silences it while a video plays, when the music toggle is off or all sound is off. It reads
/// the game through the questions below, set by the scene builder; the device does the streaming
/// and the mix.
class MusicManager : public platform::Component {
  public:
    enum class Sting { Win, Loss, Award };

    /// Linear gains of the music bus (see docs/sound.md for what they measure).
    static constexpr float menuGain = 0.5f;
    /// In a race the music fills what the engines leave: a full field's engines make most of the
    /// race's bed and the music sits under them, a small field's leave room the music fills, so
    /// a race of any field sounds as loud as the menus (about -22 LUFS, docs/sound.md). The
    /// gain for a race of `riders` (the player's included).
    static float raceGainFor(int riders);
    /// Under the countdown and the finish: another 9 dB down.
    static constexpr float duckFactor = 0.35f;
    /// Under a sting: almost gone.
    static constexpr float stingDuckFactor = 0.15f;
    /// The effects under a sting, 6 dB down: the field racing on behind the end card would
    /// otherwise keep the limiter turning the sting down with it.
    static constexpr float effectsUnderSting = 0.5f;
    /// In a pause: 6 dB down.
    static constexpr float pauseFactor = 0.5f;
    /// Seconds of a crossfade between two songs.
    static constexpr float crossfadeSeconds = 1.2f;
    /// Level of each sting, before the all-sound and music options: each file's own loudness
    /// brought to about -21 LUFS as heard, a little above the menus (docs/sound.md).
    static float stingGainFor(Sting sting);

    /// Plays a sting once over the ducked music; false (nothing played) when the music is off,
    /// so the caller can play its own jingle instead.
    bool playSting(Sting sting);

    void frame() override;

    // The questions, set by the scene builder; an unset one answers "no" (or -1).
    /// The track (from 0) of the race in view, or -1 in the menus.
    std::function<int()> raceTrack;
    /// The number of riders of the race in view (the player's included).
    std::function<int()> raceRiders;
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
