#pragma once

#include <cstdint>

namespace platform {

/// The one clock of the game. Everything in the game reads scaled game time; unscaled time
/// only drives the frame loop, the script runner and the test advertisement card.
struct Time {
    /// Scaled game time in seconds since the scene was built. Double precision, so that after a
    /// day of play a frame still moves it by its own length to well under a microsecond; hold
    /// instants of it in doubles and durations (differences of two instants) in floats.
    double time = 0.0;
    /// Scaled duration of the current frame in seconds; 0 while the time scale is 0.
    float deltaTime = 0.0f;
    /// Wall-independent unscaled time in seconds since the scene was built (sum of frame steps).
    double unscaledTime = 0.0;
    /// Unscaled duration of the current frame in seconds.
    float unscaledDeltaTime = 0.0f;
    /// 1 while racing, 0 while paused or during an advertisement, 0.025 in a close-finish slow
    /// motion.
    float timeScale = 1.0f;
    /// Interval of the fixed physics step in seconds of scaled time.
    float fixedDeltaTime = 0.02f;
    /// Most physics steps taken in one frame; the rest of a long frame is dropped so a stall
    /// cannot snowball into ever longer frames.
    int maxFixedStepsPerFrame = 8;
    /// Frames run since the scene was built.
    std::uint64_t frameCount = 0;
};

} // namespace platform
