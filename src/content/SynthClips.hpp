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
    /// Each of the three counts: a marimba bar struck with a felt mallet.
    Clip countdownCount;
    /// The go that starts the race: the count's bar an octave up over a brass chord and a splash.
    Clip countdownGo;
    /// A rocket whistling up on the air, its bang and the crackle of the burst.
    Clip fireworks;
    /// A soft plastic key for buttons: its tick, its shell's ring and its return.
    Clip click;
    /// Coins dropping on coins and a rising glockenspiel: an upgrade or item bought.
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
