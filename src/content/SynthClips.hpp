#pragma once

#include "engine/audio/AudioClip.hpp"

#include <memory>
#include <vector>

namespace platform {

/// The synthesised sounds of the game (see Synth), made once at start-up and shared by the
/// scene's sources for the whole run.
struct SynthClips {
    using Clip = std::shared_ptr<const AudioClip>;

    /// Single combustion pops of a small two-stroke, a few bores apart; the engine plays them
    /// one after another at pitch 2 (idle) to 7.5 (flat out).
    std::vector<Clip> engineStrokes;
    /// Thud, crunch and rattle of a hit, four variations, voiced for Synth::crashPitch.
    std::vector<Clip> crashes;
    /// The short beep of each of the three counts.
    Clip countdownCount;
    /// The higher, longer beep that starts the race.
    Clip countdownGo;
    /// A rocket whistling up, its bang and the crackle of the burst.
    Clip fireworks;
    /// A short tick for buttons.
    Clip click;
    /// Coins and a rising chime: an upgrade or item bought.
    Clip upgrade;
    /// Keys, drawer and bell of a till: money paid.
    Clip cashRegister;
    /// A short brass fanfare ending on a major chord: a race won.
    Clip victory;
    /// A falling "wah wah wah waah": a race lost.
    Clip fail;
    /// A soft, bright three-note chime under the house ad as it comes up.
    Clip adJingle;
    /// A drum roll, a cymbal crash as the prize lands and a rising fanfare over sparkling
    /// bells: an award.
    Clip award;
};

} // namespace platform
