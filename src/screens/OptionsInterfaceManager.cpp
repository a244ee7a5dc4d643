/*
 * Keeps the option controls and the stored options in step: updateOptionSettings fills the
 * controls from the player data, and each control's handler writes its new value straight back, so
 * closing has nothing to save. Four pages share the screen, and showPage leaves on only the one it
 * is given. The graphics options form a chain in which dust unlocks the tire traces toggle and
 * traces unlock the light colour slider. Sound settings also act at once, through the global
 * volume and the music callback.
 */
#include "screens/OptionsInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "playerdata/PlayerData.hpp"
#include "screens/ObjectLinks.hpp"

namespace screens {

namespace {

/// The size of a control that cannot be used, and the alpha of its label.
constexpr float unusableScale = 0.75f;
constexpr float unusableAlpha = 0.25f;

// Either pointer may be null, which lets a control with two labels be handled in two calls. Only
// the look changes here; whether the control accepts input is set separately by the callers.
void setLook(platform::Object* control, platform::Object* label, bool usable)
{
    const float scale = usable ? 1.0f : unusableScale;
    if (control != nullptr) {
        control->setLocalScale({scale, scale, scale});
    }
    if (auto* text = componentOf<platform::Text>(label)) {
        text->setColor({1.0f, 1.0f, 1.0f, usable ? 1.0f : unusableAlpha});
    }
}

} // namespace

OptionsInterfaceManager::OptionsInterfaceManager()
{
    expose("animatorShowEnd", [this] { animatorShowEnd(); });
    expose("animatorPageEnd", [this] { animatorPageEnd(); });
}

void OptionsInterfaceManager::start()
{
    // Filled here and again on each opening, so changes made to the store elsewhere show up the
    // next time the options open.
    updateOptionSettings();
}

playerdata::PlayerData* OptionsInterfaceManager::data()
{
    // The main menu may open the options before this component has started.
    if (playerData == nullptr) {
        // A failed lookup is not remembered: the pointer stays null and the next call tries again,
        // so callers must test the result.
        playerData = componentOf<playerdata::PlayerData>(playerDataObj);
    }
    return playerData;
}

platform::Toggle* OptionsInterfaceManager::toggle(platform::Object* holder) const
{
    return componentOf<platform::Toggle>(holder);
}

platform::Slider* OptionsInterfaceManager::slider() const
{
    return componentOf<platform::Slider>(sliderTraceOfTiresLightColorObj);
}

void OptionsInterfaceManager::optionsInterfaceOn()
{
    // The main page is chosen on every opening, so the page shown when the options were last
    // closed does not matter.
    object().setActive(true);
    showPage(mainOptionsObj);
    updateOptionSettings();
    if (animator != nullptr) {
        animator->setBool("showFL", true);
    }
}

void OptionsInterfaceManager::optionsInterfaceOff()
{
    // Closing takes effect at once, with no clip and no callback to wait for.
    object().setActive(false);
}

void OptionsInterfaceManager::animatorShowEnd()
{
    if (animator != nullptr) {
        animator->setBool("showFL", false);
    }
}

void OptionsInterfaceManager::animatorPageEnd()
{
    if (animator != nullptr) {
        animator->setBool("pageFL", false);
    }
}

// Expects one of the four page objects; any other pointer would switch all of them off and leave
// pressBackButton with nothing to act on.
void OptionsInterfaceManager::showPage(platform::Object* page)
{
    for (platform::Object* each : {mainOptionsObj, graphicsObj, soundObj, otherObj}) {
        setActive(each, each == page);
    }
    if (animator != nullptr) {
        // The flag may still be up when pages change before animatorPageEnd has run. Raising it
        // alone would then change nothing, so it is lowered first.
        animator->setBool("pageFL", false);
        animator->setBool("pageFL", true);
    }
}

// Goes up one level per press, judged by which page object is on. From the sound page the first
// press shows the main page and the second closes the options.
void OptionsInterfaceManager::pressBackButton()
{
    if (isActive(mainOptionsObj)) {
        optionsInterfaceOff();
    } else if (isActive(graphicsObj)) {
        graphicsInterfaceOff();
    } else if (isActive(soundObj)) {
        soundInterfaceOff();
    } else if (isActive(otherObj)) {
        otherInterfaceOff();
    }
}

void OptionsInterfaceManager::graphicsInterfaceOn()
{
    showPage(graphicsObj);
}

void OptionsInterfaceManager::graphicsInterfaceOff()
{
    showPage(mainOptionsObj);
}

void OptionsInterfaceManager::soundInterfaceOn()
{
    showPage(soundObj);
}

void OptionsInterfaceManager::soundInterfaceOff()
{
    showPage(mainOptionsObj);
}

void OptionsInterfaceManager::otherInterfaceOn()
{
    showPage(otherObj);
}

void OptionsInterfaceManager::otherInterfaceOff()
{
    showPage(mainOptionsObj);
}

// Switching dust off also switches the traces off, in the control and in the store. Switching it
// on again only unlocks the traces toggle: with both on, dust off and then on leaves dust on and
// traces off.
void OptionsInterfaceManager::toggleDustOnRoad()
{
    platform::Toggle* dust = toggle(tggDustOnRoadObj);
    playerdata::PlayerData* store = data();
    if (dust == nullptr || store == nullptr) {
        return;
    }
    const bool on = dust->isOn();
    if (on) {
        toogleTraceOfTiresInteractableOn();
    } else {
        toogleTraceOfTiresInteractableOff();
    }
    store->setOptGraDustOnRoad(on);
}

void OptionsInterfaceManager::toggleTraceOfTires()
{
    platform::Toggle* traces = toggle(tggTraceOfTiresObj);
    playerdata::PlayerData* store = data();
    if (traces == nullptr || store == nullptr) {
        return;
    }
    const bool on = traces->isOn();
    if (on) {
        // The slider only matters while traces are drawn in the options as on, so it is locked and
        // unlocked together with this toggle; its own value is kept.
        sliderTraceOfTiresLightColorInteractableOn();
    } else {
        sliderTraceOfTiresLightColorInteractableOff();
    }
    store->setOptGraTraceOfTires(on);
}

void OptionsInterfaceManager::sliderTraceOfTiresLightColor()
{
    // The cast drops the fraction, so 0.6 becomes 0 and stores off, while 1.0 becomes 1 and stores
    // on.
    platform::Slider* traceSlider = slider();
    if (playerdata::PlayerData* store = data(); store != nullptr && traceSlider != nullptr) {
        // Only the right end counts as on.
        store->setOptGraTraceOfTiresColorLight(static_cast<int>(traceSlider->value()) != 0);
    }
}

void OptionsInterfaceManager::toggleSoundsAll()
{
    platform::Toggle* all = toggle(tggSoundsAllObj);
    playerdata::PlayerData* store = data();
    if (all == nullptr || store == nullptr) {
        return;
    }
    // Must be stored first: checkSoundsAll reads the option back from the store, and with the
    // order reversed it would set the toggle and the volume to the old value.
    store->setOptSoundSoundsAll(all->isOn());
    checkSoundsAll();
}

void OptionsInterfaceManager::toggleSounds()
{
    if (platform::Toggle* engines = toggle(tggSoundsObj); engines != nullptr && data()) {
        data()->setOptSoundSounds(engines->isOn());
    }
}

void OptionsInterfaceManager::toggleMoreStats()
{
    if (platform::Toggle* stats = toggle(tggMoreStatsObj); stats != nullptr && data()) {
        data()->setOptMoreStats(stats->isOn());
    }
}

void OptionsInterfaceManager::toggleShake()
{
    if (platform::Toggle* shake = toggle(tggShakeObj); shake != nullptr && data()) {
        data()->setOptShake(shake->isOn());
    }
}

void OptionsInterfaceManager::toggleGhost()
{
    if (platform::Toggle* ghost = toggle(tggGhostObj); ghost != nullptr && data()) {
        data()->setOptGhost(ghost->isOn());
    }
}

void OptionsInterfaceManager::toggleSoundMusic()
{
    platform::Toggle* music = toggle(tggSoundMusicObj);
    if (music == nullptr || data() == nullptr) {
        return;
    }
    data()->setOptSoundMusic(music->isOn());
    // The callback is optional, and calling an empty std::function throws, hence the test. It runs
    // after the store, so a listener that reads the option there finds the new value.
    if (onMusicChanged) {
        onMusicChanged(music->isOn());
    }
}

void OptionsInterfaceManager::updateOptionSettings()
{
    playerdata::PlayerData* store = data();
    if (store == nullptr) {
        return;
    }
    filling_ = true;
    // Read everything first: setting a control runs its handler, which may store.
    const bool dustOn = store->getOptGraDustOnRoad();
    // Example: dust is stored off and traces on. If setting the dust toggle runs toggleDustOnRoad,
    // that stores traces as off, but this copy still holds true and picks the first branch below,
    // which ticks the traces again.
    const bool tracesOn = store->getOptGraTraceOfTires();
    const bool lightOn = store->getOptGraTraceOfTiresColorLight();
    if (platform::Toggle* dust = toggle(tggDustOnRoadObj)) {
        dust->setIsOn(dustOn);
    }
    platform::Toggle* traces = toggle(tggTraceOfTiresObj);
    if (tracesOn) {
        if (traces != nullptr) {
            traces->setIsOn(true);
        }
        // Shown as stored even while dust is off (a state the toggles never make).
        toogleTraceOfTiresInteractableOn();
        sliderTraceOfTiresLightColorInteractableOn();
    } else if (dustOn) {
        // Dust on with traces off: the toggle can be used but is not ticked, and the slider stays
        // locked until traces are switched on.
        toogleTraceOfTiresInteractableOn();
        if (traces != nullptr) {
            traces->setIsOn(false);
        }
        sliderTraceOfTiresLightColorInteractableOff();
    } else {
        toogleTraceOfTiresInteractableOff();
        sliderTraceOfTiresLightColorInteractableOff();
    }
    if (platform::Slider* traceSlider = slider()) {
        traceSlider->setValue(lightOn ? 1.0f : 0.0f);
    }
    if (platform::Toggle* shake = toggle(tggShakeObj)) {
        shake->setIsOn(store->getOptShake());
    }
    if (platform::Toggle* ghost = toggle(tggGhostObj)) {
        ghost->setIsOn(store->getOptGhost());
    }
    if (platform::Toggle* engines = toggle(tggSoundsObj)) {
        engines->setIsOn(store->getOptSoundSounds());
    }
    // Fills the all-sound toggle and also applies the global volume, so this one option needs no
    // block of its own here.
    checkSoundsAll();
    if (platform::Toggle* stats = toggle(tggMoreStatsObj)) {
        stats->setIsOn(store->getOptMoreStats());
    }
    if (platform::Toggle* music = toggle(tggSoundMusicObj)) {
        music->setIsOn(store->getOptSoundMusic());
    }
    filling_ = false;
}

// Toggle and volume are both derived from the stored option, which keeps them in agreement whether
// the call comes from the handler or from a refill. A missing toggle or audio device skips just
// its own part.
void OptionsInterfaceManager::checkSoundsAll()
{
    playerdata::PlayerData* store = data();
    if (store == nullptr) {
        return;
    }
    const bool on = store->getOptSoundSoundsAll();
    if (platform::Toggle* all = toggle(tggSoundsAllObj)) {
        all->setIsOn(on);
    }
    if (platform::AudioDevice* audio = scene().context().audio) {
        audio->setGlobalVolume(on ? 1.0f : 0.0f);
    }
}

// Does more than lock the toggle: it also clears it and stores the option as off. The store is
// written directly, so this holds even when no toggle is wired.
void OptionsInterfaceManager::toogleTraceOfTiresInteractableOff()
{
    if (platform::Toggle* traces = toggle(tggTraceOfTiresObj)) {
        traces->setIsOn(false);
        traces->setInteractable(false);
    }
    if (playerdata::PlayerData* store = data()) {
        store->setOptGraTraceOfTires(false);
    }
    setLook(tggTraceOfTiresObj, tggTraceOfTiresLabelTxtObj, false);
}

// Not the exact reverse of the Off method: it neither ticks the toggle nor stores anything, so
// callers set the value themselves.
void OptionsInterfaceManager::toogleTraceOfTiresInteractableOn()
{
    if (platform::Toggle* traces = toggle(tggTraceOfTiresObj)) {
        traces->setInteractable(true);
    }
    setLook(tggTraceOfTiresObj, tggTraceOfTiresLabelTxtObj, true);
}

// Leaves the slider's value and the stored colour alone, so the choice is still there when traces
// come back on.
void OptionsInterfaceManager::sliderTraceOfTiresLightColorInteractableOff()
{
    if (platform::Slider* traceSlider = slider()) {
        traceSlider->setInteractable(false);
    }
    setLook(sliderTraceOfTiresLightColorObj, sliderTraceOfTiresLightColorTXTLightObj, false);
    // The slider has a label at each end. The first call has already scaled the control, so this
    // one passes no control and fades only the second label.
    setLook(nullptr, sliderTraceOfTiresLightColorTXTDarkObj, false);
}

void OptionsInterfaceManager::sliderTraceOfTiresLightColorInteractableOn()
{
    if (platform::Slider* traceSlider = slider()) {
        traceSlider->setInteractable(true);
    }
    setLook(sliderTraceOfTiresLightColorObj, sliderTraceOfTiresLightColorTXTLightObj, true);
    setLook(nullptr, sliderTraceOfTiresLightColorTXTDarkObj, true);
}

void OptionsInterfaceManager::developResetBtn()
{
    if (playerdata::PlayerData* store = data()) {
        store->developResetBtn();
    }
}

void OptionsInterfaceManager::references(platform::References& refs) const
{
    // The strings repeat the member names, so a renamed member needs both changed. The music
    // callback is not an object reference and is not listed, which is why toggleSoundMusic tests
    // it before use.
    refs.required("animator", animator);
    refs.required("mainOptionsObj", mainOptionsObj);
    refs.required("graphicsObj", graphicsObj);
    refs.required("soundObj", soundObj);
    refs.required("otherObj", otherObj);
    refs.required("tggDustOnRoadObj", tggDustOnRoadObj);
    refs.required("tggTraceOfTiresObj", tggTraceOfTiresObj);
    refs.required("tggTraceOfTiresLabelTxtObj", tggTraceOfTiresLabelTxtObj);
    refs.required("sliderTraceOfTiresLightColorObj", sliderTraceOfTiresLightColorObj);
    refs.required("sliderTraceOfTiresLightColorTXTLightObj",
                  sliderTraceOfTiresLightColorTXTLightObj);
    refs.required("sliderTraceOfTiresLightColorTXTDarkObj", sliderTraceOfTiresLightColorTXTDarkObj);
    refs.required("tggSoundsAllObj", tggSoundsAllObj);
    refs.required("tggSoundsObj", tggSoundsObj);
    refs.required("tggMoreStatsObj", tggMoreStatsObj);
    refs.required("tggSoundMusicObj", tggSoundMusicObj);
    refs.required("tggShakeObj", tggShakeObj);
    refs.required("tggGhostObj", tggGhostObj);
    refs.required("playerDataObj", playerDataObj);
}

} // namespace screens
