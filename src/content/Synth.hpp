#pragma once

#include "content/SynthClips.hpp"

namespace platform {

/// Makes every sound of the game from scratch, because the game ships no recordings: engine
/// valve strokes, crashes, the countdown's marimba and go, fireworks, interface click, coins,
/// cash register, victory fanfare and fail sound. Deterministic (the noise has fixed seeds), so a
/// run sounds the same every time.
class Synth {
  public:
    /// Sample rate of every clip but the crashes.
    static constexpr int sampleRate = 44100;
    /// Crash clips are voiced for playback at this pitch: the riders' crash sources play them two
    /// octaves down, so they are stored at four times the rate and heard at `sampleRate`.
    static constexpr float crashPitch = 0.25f;
    /// Engine strokes made, each with its own pipe and its own jitter of the echoes.
    static constexpr int engineStrokeVariations = 6;

    /// Every clip, each made when first used (played, or its length or peak read): the same
    /// samples as made at once, at a start that does not wait for sounds no one hears yet.
    static SynthClips makeAll();
    /// Makes every clip of `clips` not made yet (from any thread: a clip is made once).
    static void makeNow(const SynthClips& clips);
};

} // namespace platform
