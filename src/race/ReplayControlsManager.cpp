/*
 * Puts the replay controls on screen while the recorder plays a recording and turns button presses
 * into recorder speeds. The recorder holds the speed, so the buttons and the caption work from the
 * same state, and a press does nothing when the context has no recorder.
 */
#include "race/ReplayControlsManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/replay/RaceRecorder.hpp"
#include "engine/ui/Text.hpp"

namespace race {

namespace {

using Speed = platform::RaceRecorder::Speed;

} // namespace

void ReplayControlsManager::frame()
{
    platform::RaceRecorder* recorder = scene().context().recorder;
    const bool playing = recorder != nullptr && recorder->playing() != nullptr;
    // The objects are switched only when playback starts or ends. As shown starts out false,
    // frames before the first replay leave both as the scene set them.
    if (playing != shown) {
        shown = playing;
        controlsObj->setActive(playing);
        // A replay is paused by its own control: the race's pause would stop the game's clock.
        pauseBtnObj->setActive(!playing);
    }
    // Done each frame because the other speed buttons end a pause without touching the caption.
    if (playing) {
        showSpeed(*recorder);
    }
}

void ReplayControlsManager::showSpeed(const platform::RaceRecorder& recorder)
{
    if (auto* text = pauseTextObj->get<platform::Text>()) {
        const char* caption = recorder.speed() == Speed::Paused ? ">" : "II";
        if (text->text() != caption) {
            text->setText(caption);
        }
    }
}

void ReplayControlsManager::pauseBtn()
{
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        // Resuming goes to normal speed, even if the pause began at half or double.
        recorder->setSpeed(recorder->speed() == Speed::Paused ? Speed::Normal : Speed::Paused);
        showSpeed(*recorder);
    }
}

void ReplayControlsManager::halfBtn()
{
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        recorder->setSpeed(Speed::Half);
    }
}

void ReplayControlsManager::normalBtn()
{
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        recorder->setSpeed(Speed::Normal);
    }
}

void ReplayControlsManager::doubleBtn()
{
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        recorder->setSpeed(Speed::Double);
    }
}

void ReplayControlsManager::backBtn()
{
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        recorder->setSpeed(Speed::ToTheEnd);
    }
}

void ReplayControlsManager::references(platform::References& refs) const
{
    refs.required("controlsObj", controlsObj);
    refs.required("pauseBtnObj", pauseBtnObj);
    refs.required("pauseTextObj", pauseTextObj);
}

} // namespace race
