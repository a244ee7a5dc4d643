/*
 * Captures a race frame by frame or feeds a captured one back, switching between idle, recording
 * and playing. The level load picks the mode, the race start saves or restores the generator, and
 * the end of that start frame does the same for the physics remainder and sets started_, without
 * which no frame is stored or replaced. From then on beforeFrame overwrites the frame's inputs in
 * a replay, while afterFrame appends them in a recording. Both modes work on current_; a finished
 * recording is copied to last_ and handed to onRecorded.
 */
#include "engine/replay/RaceRecorder.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <string>

namespace platform {

// The recording only waits in armed_ until the next levelLoaded. A second call replaces the first,
// and abandon clears it, so call this after the old race has been abandoned.
void RaceRecorder::play(RaceRecording recording)
{
    armed_ = std::move(recording);
}

// The pointer leads into current_, which the next levelLoaded overwrites, so don't hold it across
// a load.
const RaceRecording* RaceRecorder::playing() const
{
    return mode_ == Mode::Playing ? &current_ : nullptr;
}

const RaceRecording* RaceRecorder::levelLoaded(RaceRecording header, Random& random)
{
    started_ = false;
    startedThisFrame_ = false;
    endedThisFrame_ = false;
    cardShown_ = false;
    cursor_ = 0;
    speed_ = Speed::Normal;
    // The armed recording is used up here, so the load after this one records again unless play is
    // called anew.
    if (armed_) {
        current_ = std::move(*armed_);
        armed_.reset();
        mode_ = Mode::Playing;
        random.restore(current_.atLoad);
        return &current_;
    }
    current_ = std::move(header);
    current_.version = version;
    current_.atLoad = random.state();
    mode_ = Mode::Recording;
    // Flip lists count from "released", so a touch already held in the first frame is stored as a
    // flip at index 0.
    lastTouch_ = false;
    lastAutopilot_ = false;
    return nullptr;
}

void RaceRecorder::raceStarted(Random& random)
{
    if (mode_ == Mode::Playing) {
        random.restore(current_.atStart);
    } else if (mode_ == Mode::Recording) {
        current_.atStart = random.state();
    }
    // Only a mark: afterFrame turns it into started_ when this frame ends, which keeps the start
    // frame itself out of the count.
    startedThisFrame_ = mode_ != Mode::Idle;
}

void RaceRecorder::endCardShown(std::int32_t place, double raceSeconds, double bestLapSeconds)
{
    if (mode_ == Mode::Playing) {
        const bool same = place == current_.place &&
                          wholeMilliseconds(raceSeconds) == current_.raceMs &&
                          wholeMilliseconds(bestLapSeconds) == current_.bestLapMs;
        Log::line("replay: place " + std::to_string(place) + ", race " +
                  std::to_string(wholeMilliseconds(raceSeconds)) + " ms, best lap " +
                  std::to_string(wholeMilliseconds(bestLapSeconds)) + " ms" +
                  (same ? " (as recorded)"
                        : " (recorded: place " + std::to_string(current_.place) + ", race " +
                              std::to_string(current_.raceMs) + " ms)"));
        replayMatched_ = same;
        return;
    }
    if (mode_ != Mode::Recording || !started_) {
        return;
    }
    current_.place = place;
    current_.raceMs = wholeMilliseconds(raceSeconds);
    current_.bestLapMs = wholeMilliseconds(bestLapSeconds);
    cardShown_ = true;
}

// Without a card there is no result to store, so the call has no effect before endCardShown.
void RaceRecorder::everyoneFinished()
{
    if (mode_ == Mode::Recording && cardShown_) {
        // The frame the last rider crossed in is still running: it is kept when it ends.
        endedThisFrame_ = true;
    }
}

void RaceRecorder::abandon()
{
    if (mode_ == Mode::Playing && !replayMatched_) {
        Log::line("replay: left before its end");
    }
    if (mode_ == Mode::Recording && cardShown_) {
        // Left from the card before the field was in: the race is whole up to here.
        keep();
    }
    mode_ = Mode::Idle;
    armed_.reset();
}

// The recorder is idle again before onRecorded runs, and the callback gets the copy in last_,
// which stays until the next kept race.
void RaceRecorder::keep()
{
    endedThisFrame_ = false;
    cardShown_ = false;
    mode_ = Mode::Idle;
    last_ = current_;
    if (onRecorded) {
        onRecorded(*last_);
    }
}

bool RaceRecorder::beforeFrame(float& unscaledDt, bool& touch, bool& autopilot)
{
    if (mode_ != Mode::Playing || !started_) {
        return false;
    }
    if (cursor_ >= current_.frames.size()) {
        // The field is in: the race goes on as any other from here.
        mode_ = Mode::Idle;
        return false;
    }
    // The counter advances only at half speed: even ticks play a recorded frame, odd ones hold.
    const bool hold = speed_ == Speed::Paused || (speed_ == Speed::Half && halfTicks_++ % 2 == 1);
    if (hold) {
        unscaledDt = 0.0f;
        // A held frame repeats the input of the last one played and leaves cursor_ alone, so no
        // recorded frame is lost. Before the first frame that input is "released".
        touch = cursor_ > 0 && current_.touchAt(cursor_ - 1);
        autopilot = cursor_ > 0 && current_.autopilotAt(cursor_ - 1);
        return true;
    }
    unscaledDt = current_.frames[cursor_];
    touch = current_.touchAt(cursor_);
    autopilot = current_.autopilotAt(cursor_);
    ++cursor_;
    return true;
}

std::size_t RaceRecorder::extraFrames() const
{
    if (mode_ != Mode::Playing || !started_) {
        return 0;
    }
    switch (speed_) {
    case Speed::Double:
        return 1;
    case Speed::ToTheEnd: {
        // The recorded frames left and the end card's own frame after them, though never more
        // than ten seconds of them a display frame: a long race fast-forwards, it never stalls.
        const std::size_t left = current_.frames.size() - std::min(cursor_, current_.frames.size());
        // With 10 frames left this gives 11, with 4000 left it gives 600.
        return std::min<std::size_t>(left + 1, 600);
    }
    default:
        return 0;
    }
}

void RaceRecorder::afterFrame(Scene& scene, float unscaledDt, float timeScale, bool touch,
                              bool autopilot)
{
    if (startedThisFrame_) {
        startedThisFrame_ = false;
        started_ = true;
        if (mode_ == Mode::Playing) {
            scene.setFixedAccumulator(current_.accumulatorAtStart);
        } else if (mode_ == Mode::Recording) {
            current_.accumulatorAtStart = scene.fixedAccumulator();
        }
        return;
    }
    if (mode_ != Mode::Recording || !started_) {
        return;
    }
    // A frame that began paused moves nothing of the race.
    if (timeScale != 0.0f || endedThisFrame_) {
        // Taken before the push, so it is this frame's own position, the one touchAt is later
        // asked for.
        const auto index = static_cast<std::uint32_t>(current_.frames.size());
        current_.frames.push_back(unscaledDt);
        // Only changes are stored: a touch held in frames 5 to 8 gives the flips 5 and 9. A change
        // during skipped paused frames is noted at the next frame kept.
        if (touch != lastTouch_) {
            current_.touchFlips.push_back(index);
            lastTouch_ = touch;
        }
        if (autopilot != lastAutopilot_) {
            current_.autopilotFlips.push_back(index);
            lastAutopilot_ = autopilot;
        }
    }
    // This must come after the push above, or the frame in which the last rider finished would be
    // missing from the copy.
    if (endedThisFrame_) {
        keep();
    }
}

} // namespace platform
