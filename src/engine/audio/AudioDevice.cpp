/*
 * Decides how loud sound sources and music play and passes the result on to voice and stream
 * calls. Sources hold a voice number, a negative one meaning none; songs and stings live in a list
 * of decks. update() works in a fixed order: stop the voices of switched-off sources, pick the
 * listener, move the music fades, work out the limiter, then send the new gains.
 * secondsUntilUpdate() tells from the same state how long the next update can wait.
 */
#include "engine/audio/AudioDevice.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

AudioDevice::~AudioDevice()
{
    // Sources and listeners may outlive the device (the scene goes after it): cut them loose so
    // they stay silent instead of calling into a device that is gone.
    for (AudioSource* s : sources_) {
        s->device_ = nullptr;
        s->voice_ = -1;
    }
    for (const ListenerEntry& l : listeners_) {
        l.listener->device_ = nullptr;
    }
}

void AudioDevice::setGlobalVolume(float volume)
{
    globalVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyGlobalVolume(globalVolume_);
    remixAll();
}

void AudioDevice::setEffectsMuted(bool muted)
{
    effectsMuted_ = muted;
    remixAll();
}

void AudioDevice::setEffectsGain(float gain)
{
    effectsGain_ = std::clamp(gain, 0.0f, 1.0f);
    remixAll();
}

void AudioDevice::remixAll()
{
    for (AudioSource* s : sources_) {
        if (s->voice_ >= 0 && voicePlaying(s->voice_)) {
            mixVoice(s->voice_, mixFor(*s));
        }
    }
}

void AudioDevice::playMusic(const std::filesystem::path& file, float fadeSeconds, bool loop)
{
    // Asking again for the current song changes nothing, not even its fade or loop setting.
    if (file == musicFile_) {
        return;
    }
    // Rates are in fade units per second: a 2 second fade gives 0.5. With no fade, 1000 covers the
    // whole range in any update of a millisecond or more.
    const float rate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : 1000.0f;
    for (Deck& d : decks_) {
        if (!d.sting) {
            d.fadeTarget = 0.0f;
            d.fadeRate = rate;
        }
    }
    musicFile_ = file;
    Deck deck;
    deck.file = file;
    deck.loop = loop;
    deck.fadeRate = rate;
    deck.fade = fadeSeconds > 0.0f ? 0.0f : 1.0f;
    openSong(deck);
    // With no stream yet but the file on its way, the deck waits and updateMusic() opens it later.
    deck.arriving = deck.stream < 0 && streamArriving(file);
    decks_.push_back(deck);
}

void AudioDevice::openSong(Deck& deck)
{
    deck.stream = openStream(deck.file, deck.loop);
    if (deck.stream >= 0) {
        streamGain(deck.stream, 0.0f);
    }
}

bool AudioDevice::musicStreaming() const
{
    return std::any_of(decks_.begin(), decks_.end(), [this](const Deck& d) {
        return !d.sting && d.stream >= 0 && !musicFile_.empty() && d.file == musicFile_;
    });
}

void AudioDevice::playSting(const std::filesystem::path& file, float gain)
{
    Deck deck;
    deck.file = file;
    deck.loop = false;
    deck.fade = 1.0f;
    deck.sting = true;
    deck.stingGain = gain;
    // Counts down in updateMusic() and ends the sting by time if it got no stream, which would
    // otherwise leave its deck in the list.
    deck.stingLeft = stingSeconds;
    deck.stream = openStream(file, false);
    if (deck.stream >= 0) {
        streamGain(deck.stream, gain * limiter_);
    }
    decks_.push_back(deck);
}

bool AudioDevice::stingPlaying() const
{
    return std::any_of(decks_.begin(), decks_.end(), [](const Deck& d) { return d.sting; });
}

void AudioDevice::stopMusic(float fadeSeconds)
{
    const float rate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : 1000.0f;
    for (Deck& d : decks_) {
        if (d.sting) {
            continue;
        }
        d.fadeTarget = 0.0f;
        d.fadeRate = rate;
    }
    musicFile_.clear();
}

void AudioDevice::setMusicGain(float gain, float rampSeconds)
{
    musicGainTarget_ = std::clamp(gain, 0.0f, 1.0f);
    // The ramp time is for the full range, so going from 1 to 0.5 with 2 seconds takes 1 second.
    musicGainRate_ = rampSeconds > 0.0f ? 1.0f / rampSeconds : 1000.0f;
}

void AudioDevice::updateMusic(float seconds)
{
    const float step = musicGainRate_ * seconds;
    // min and max stop the step at the target, so the gain lands on it exactly and
    // secondsUntilUpdate() can compare the two for equality.
    musicGain_ = musicGain_ < musicGainTarget_ ? std::min(musicGainTarget_, musicGain_ + step)
                                               : std::max(musicGainTarget_, musicGain_ - step);
    for (Deck& d : decks_) {
        if (d.sting) {
            d.stingLeft -= seconds;
            continue;
        }
        if (d.arriving && !streamArriving(d.file)) {
            // Come at last: it joins its fade where the fade has got to.
            d.arriving = false;
            openSong(d);
        }
        const float fadeStep = d.fadeRate * seconds;
        d.fade = d.fade < d.fadeTarget ? std::min(d.fadeTarget, d.fade + fadeStep)
                                       : std::max(d.fadeTarget, d.fade - fadeStep);
    }
    // A song faded out, or a sting that has ended, gives its stream back.
    std::erase_if(decks_, [this](Deck& d) {
        // Pumping comes before the fade test, so a stream still fading is fed as well. Without a
        // stream only a sting can end here; a song's deck stays until it has faded to zero.
        const bool ended = d.stream >= 0 ? !pumpStream(d.stream) : d.sting && d.stingLeft <= 0.0f;
        if (!(d.fadeTarget == 0.0f && d.fade == 0.0f) && !ended) {
            return false;
        }
        if (d.stream >= 0) {
            closeStream(d.stream);
        }
        if (!d.sting && d.file == musicFile_) {
            musicFile_.clear();
        }
        return true;
    });
}

void AudioDevice::updateLimiter(float seconds)
{
    // How loud the next moments can get. Voices of one clip started in the same frame play in
    // step and peak together: they add up in full. Other voices rarely peak in the same sample:
    // they add like powers, with a margin, and never below the loudest group alone. The music
    // adds its peak in full.
    sameClip_.clear();
    for (AudioSource* s : sources_) {
        if (s->voice_ >= 0 && s->clip() != nullptr && voicePlaying(s->voice_)) {
            // Passing false leaves the effects mute out, so muted voices still count and unmuting
            // finds the limiter already set for them.
            const float p =
                mixFor(*s, false).gain / std::max(limiter_, 0.0001f) * s->clip()->peak();
            const InStep key{s->clip().get(), s->startedAt_};
            auto it = std::find_if(sameClip_.begin(), sameClip_.end(), [&key](const auto& c) {
                return c.first.clip == key.clip && c.first.frame == key.frame;
            });
            if (it == sameClip_.end()) {
                sameClip_.emplace_back(key, p);
            } else {
                it->second += p;
            }
        }
    }
    float loudest = 0.0f;
    float power = 0.0f;
    for (const auto& c : sameClip_) {
        loudest = std::max(loudest, c.second);
        power += c.second * c.second;
    }
    // Two groups peaking at 0.6 and 0.8 have a power of 1, so together they are taken as
    // peakMargin times 1, or as 0.8 if that is more.
    float worst = std::max(loudest, peakMargin * std::sqrt(power));
    for (const Deck& d : decks_) {
        if (d.stream >= 0) {
            worst += musicPeak * (d.sting ? d.stingGain : d.fade * musicGain_);
        }
    }
    const float allowed = worst > ceiling ? ceiling / worst : 1.0f;
    // Down at once, up slowly: after limiterRelease seconds about 63% of the gap to 1 is closed,
    // so 0.5 comes back to about 0.82, unless allowed is lower.
    if (allowed < limiter_) {
        limiter_ = allowed;
    } else {
        limiter_ = std::min(allowed, limiter_ + (1.0f - limiter_) *
                                                    (1.0f - std::exp(-seconds / limiterRelease)));
    }
}

float AudioDevice::distanceGain(float distance, float minDistance, float maxDistance)
{
    // With distances 1 and 10, a source at 4 gets 0.25, one nearer than 1 gets full gain and one
    // past 10 stays at 0.1. The upper bound is raised to at least minDistance because std::clamp
    // needs its bounds in order.
    const float clamped = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    return minDistance / clamped;
}

void AudioDevice::update(const Scene& scene)
{
    // Done before the limiter is worked out, which would otherwise count voices that are about to
    // fall silent.
    for (AudioSource* s : sources_) {
        if (s->voice_ >= 0 &&
            !(s->enabled() && !s->object().destroyed() && s->object().activeInHierarchy())) {
            stopVoice(s->voice_);
        }
    }
    chooseListener();
    const float seconds = scene.time().unscaledDeltaTime;
    updateMusic(seconds);
    updateLimiter(seconds);
    remixAll();
    for (const Deck& d : decks_) {
        if (d.stream >= 0) {
            const float level = d.sting ? d.stingGain : d.fade * musicGain_;
            streamGain(d.stream, level * limiter_);
        }
    }
    advance(seconds);
    // Plays between two updates share this number, which is how updateLimiter() knows voices that
    // started together.
    ++frames_;
}

// Zero asks for an update straight away; infinity, left when no deck sets a time, means none is
// due.
double AudioDevice::secondsUntilUpdate() const
{
    // The limiter comes back up by ever smaller steps; within a thousandth it is up.
    if (musicGain_ != musicGainTarget_ || limiter_ < 0.999f) {
        return 0.0;
    }
    for (const AudioSource* s : sources_) {
        // A sound playing follows its object and is heard by the limiter every frame.
        if (s->voice_ >= 0 && voicePlaying(s->voice_)) {
            return 0.0;
        }
    }
    double due = std::numeric_limits<double>::infinity();
    for (const Deck& d : decks_) {
        if (!d.sting && d.fade != d.fadeTarget) {
            return 0.0;
        }
        if (d.stream >= 0) {
            due = std::min(due, streamRefillSeconds(d.stream));
        } else if (d.arriving) {
            // A song on its way is looked for again a few times a second.
            due = std::min(due, 0.1);
        } else if (d.sting) {
            due = std::min(due, static_cast<double>(std::max(0.0f, d.stingLeft)));
        }
    }
    return due;
}

void AudioDevice::chooseListener()
{
    const ListenerEntry* chosen = nullptr;
    for (ListenerEntry& l : listeners_) {
        const bool on = l.listener->on();
        // Going from off to on takes a new number, and the highest wins: with A at 1 and B at 2, B
        // is heard; when B goes off A takes over, and B gets 3 on its return.
        if (on && !l.wasOn) {
            l.switchedOnAt = ++listenerSwitches_;
        }
        l.wasOn = on;
        if (on && (chosen == nullptr || l.switchedOnAt > chosen->switchedOnAt)) {
            chosen = &l;
        }
    }
    listenerPosition_ = chosen != nullptr ? chosen->listener->object().position() : Vec3{};
}

AudioDevice::Mix AudioDevice::mixFor(const AudioSource& source, bool heard) const
{
    const Vec3 offset = source.object().position() - listenerPosition_;
    const Vec2 flat = offset.xy();
    const float distance = flat.length();
    const float blend = source.spatialBlend();
    const float positional = distanceGain(distance, source.minDistance(), source.maxDistance());
    Mix mix;
    // The blend runs from volume alone at 0 to full distance falloff at 1: a blend of 0.5 and a
    // distance gain of 0.25 give a factor of 0.625.
    mix.gain = source.volume() * ((1.0f - blend) + blend * positional) * busGain() *
               (heard && effectsMuted_ ? 0.0f : 1.0f);
    mix.pitch = source.pitch();
    mix.loop = source.loop();
    // The sideways share of the distance: an offset of (3, 4) at full blend pans 0.6. At zero
    // distance there is no direction, and the test avoids dividing by zero.
    mix.pan = distance > 0.0f ? blend * flat.x / distance : 0.0f;
    return mix;
}

void AudioDevice::addSource(AudioSource& source)
{
    sources_.push_back(&source);
    source.voice_ = createVoice();
}

void AudioDevice::removeSource(AudioSource& source)
{
    if (source.voice_ >= 0) {
        destroyVoice(source.voice_);
        source.voice_ = -1;
    }
    std::erase(sources_, &source);
}

void AudioDevice::play(AudioSource& source)
{
    if (source.voice_ >= 0) {
        source.startedAt_ = frames_;
        startVoice(source.voice_, source.clip(), mixFor(source));
    }
}

void AudioDevice::stop(AudioSource& source)
{
    if (source.voice_ >= 0) {
        stopVoice(source.voice_);
    }
}

bool AudioDevice::playing(const AudioSource& source) const
{
    return source.voice_ >= 0 && voicePlaying(source.voice_);
}

void AudioDevice::remix(AudioSource& source)
{
    if (source.voice_ >= 0) {
        mixVoice(source.voice_, mixFor(source));
    }
}

void AudioDevice::addListener(AudioListener& listener)
{
    // Entered as off, so a listener that is already on counts as newly switched on at the next
    // update and gets a fresh number.
    listeners_.push_back({&listener, false, 0});
}

void AudioDevice::removeListener(AudioListener& listener)
{
    std::erase_if(listeners_,
                  [&listener](const ListenerEntry& l) { return l.listener == &listener; });
}

} // namespace platform
