#include "content/Synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float rate = static_cast<float>(Synth::sampleRate);

/// White noise from a fixed seed (xorshift32), -1..1.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    float next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    /// Uniform in [lo, hi].
    float between(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

  private:
    std::uint32_t state_;
};

/// Topology-preserving state-variable filter: low-, band- and high-pass from one state.
class Svf {
  public:
    void tune(float hz, float q)
    {
        g_ = std::tan(std::numbers::pi_v<float> * std::min(hz, rate * 0.45f) / rate);
        k_ = 1.0f / q;
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    }
    void step(float x)
    {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + g_ * a1_ * v3;
        const float v2 = ic2_ + g_ * v1;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        low_ = v2;
        band_ = v1;
        high_ = x - k_ * v1 - v2;
    }
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

  private:
    float g_ = 0.0f, k_ = 1.0f, a1_ = 1.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

std::size_t frames(float seconds)
{
    return static_cast<std::size_t>(seconds * rate);
}
float at(std::size_t i)
{
    return static_cast<float>(i) / rate;
}

/// Rises linearly over `attack`, then falls away exponentially with time constant `decay`.
float pluck(float t, float attack, float decay)
{
    if (t < 0.0f) {
        return 0.0f;
    }
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

/// `pluck` sample by sample without an exp per sample: a linear attack, then a constant factor.
class Pluck {
  public:
    Pluck(float attack, float decay)
        : rise_(1.0f / std::max(1.0f, attack * rate)), fall_(std::exp(-1.0f / (decay * rate)))
    {
    }
    float next()
    {
        const float v = value_;
        if (rising_) {
            value_ += rise_;
            if (value_ >= 1.0f) {
                value_ = 1.0f;
                rising_ = false;
            }
        } else {
            value_ *= fall_;
        }
        return v;
    }

  private:
    float rise_;
    float fall_;
    float value_ = 0.0f;
    bool rising_ = true;
};

/// Holds at 1 after the attack until `release` before the end, then fades out smoothly.
float held(float t, float length, float attack, float release)
{
    if (t < 0.0f || t > length) {
        return 0.0f;
    }
    const float in = std::min(1.0f, t / attack);
    const float out = std::clamp((length - t) / release, 0.0f, 1.0f);
    return in * out * out;
}

/// A band-limited sawtooth step (PolyBLEP) for the brass voices.
float saw(float phase, float increment)
{
    float v = 2.0f * phase - 1.0f;
    if (phase < increment) {
        const float x = phase / increment;
        v -= x + x - x * x - 1.0f;
    } else if (phase > 1.0f - increment) {
        const float x = (phase - 1.0f) / increment;
        v -= x * x + x + x + 1.0f;
    }
    return v;
}

/// Scales to the peak and fades the last milliseconds so the clip ends without a click.
void finish(std::vector<float>& s, float peak, float fadeSeconds = 0.008f)
{
    const std::size_t fade = std::min(s.size(), frames(fadeSeconds));
    for (std::size_t i = 0; i < fade; ++i) {
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float top = 0.0f;
    for (const float v : s) {
        top = std::max(top, std::abs(v));
    }
    if (top > 0.0f) {
        for (float& v : s) {
            v *= peak / top;
        }
    }
}

/// Soft clipping: the peak stays where it was, everything below it is raised; `drive` says how
/// hard (1 barely touches the sound, 3 squashes it).
void saturate(std::vector<float>& s, float drive)
{
    float top = 0.0f;
    for (const float v : s) {
        top = std::max(top, std::abs(v));
    }
    if (top <= 0.0f) {
        return;
    }
    const float norm = top / std::tanh(drive);
    for (float& v : s) {
        v = norm * std::tanh(drive * v / top);
    }
}

/// A bell or coin strike: a few inharmonic partials, the higher ones dying faster.
void addBell(std::vector<float>& out, float start, float hz, float amplitude, float decay,
             std::initializer_list<float> ratios)
{
    const std::size_t first = frames(start);
    const std::size_t count =
        std::min(out.size() - std::min(out.size(), first), frames(decay * 6.0f));
    int n = 0;
    for (const float ratio : ratios) {
        const float partialDecay = decay / (1.0f + 1.3f * static_cast<float>(n));
        const float partialAmp = amplitude / (1.0f + 0.7f * static_cast<float>(n));
        const float w = twoPi * hz * ratio / rate;
        // A rotating phasor instead of a sine per sample, brought back to unit length now and
        // then so rounding cannot swell a partial that should be dying away.
        double c = 1.0, s = 0.0;
        const double cw = std::cos(static_cast<double>(w)), sw = std::sin(static_cast<double>(w));
        Pluck envelope(0.0015f, partialDecay);
        for (std::size_t i = 0; i < count; ++i) {
            out[first + i] += partialAmp * static_cast<float>(s) * envelope.next();
            const double nc = c * cw - s * sw;
            s = c * sw + s * cw;
            c = nc;
            if (i % 1024 == 1023) {
                const double norm = std::sqrt(c * c + s * s);
                c /= norm;
                s /= norm;
            }
        }
        ++n;
    }
}

/// A noise burst through a band-pass: clacks, grains, cracks.
void addBurst(std::vector<float>& out, Noise& noise, float start, float length, float hz, float q,
              float amplitude, float decay)
{
    Svf f;
    f.tune(hz, q);
    const std::size_t first = frames(start);
    const std::size_t count = std::min(out.size() - std::min(out.size(), first), frames(length));
    Pluck envelope(0.0005f, decay);
    for (std::size_t i = 0; i < count; ++i) {
        f.step(noise.next());
        out[first + i] += amplitude * f.band() * envelope.next();
    }
}

/// One brass-like note: a sawtooth through a low-pass that opens with the attack ("blat"),
/// with a late vibrato.
void addBrass(std::vector<float>& out, float start, float length, float hz, float amplitude,
              float vibratoDepth, float bend = 0.0f)
{
    Svf f;
    float phase = 0.0f;
    const std::size_t first = frames(start);
    const std::size_t count = std::min(out.size() - std::min(out.size(), first), frames(length));
    float f0 = hz;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = at(i);
        // Pitch and brightness move slowly: work them out every 16 samples.
        if (i % 16 == 0) {
            const float vibrato =
                1.0f + vibratoDepth * std::min(1.0f, t / 0.3f) * std::sin(twoPi * 5.5f * t);
            const float glide = 1.0f + bend * std::max(0.0f, (t - 0.5f * length) / length);
            f0 = hz * vibrato * glide;
            const float open = 0.35f + 0.65f * pluck(t, 0.04f, 0.25f);
            f.tune(f0 * (1.5f + 6.0f * open), 0.9f);
        }
        const float inc = f0 / rate;
        phase += inc;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        f.step(saw(phase, inc));
        out[first + i] += amplitude * f.low() * held(t, length, 0.012f, 0.08f);
    }
}

/// One firing of a small two-stroke as it leaves the exhaust, all under 3 kHz so the pitch-up of
/// a revving engine does not alias:
/// - the exhaust pulse, then its echoes running back and forth in the pipe: a train of sharp,
///   lopsided pressure pulses, each weaker and a little late or early (the jitter of a real
///   engine), so the stroke is heard as a buzz rich in harmonics that climbs with the revs, not
///   as one tone;
/// - the pipe's and the silencer's resonances ringing on every pulse (three formants);
/// - a puff of exhaust noise shaped by every pulse;
/// - the crankcase thump under it all.
///
/// Every engine of the field strokes in the same frame once it revs up, and strokes that crack at
/// the same instant add up to more than the output can take. Each variation therefore fires a
/// little later after it starts playing (3 ms apart, under half a millisecond at full revs), so
/// the engines of a pack, each stroke on a randomly chosen variation, crackle against one
/// another. The clip starts and ends at rest, so strokes follow one another without a click.
std::vector<float> engineStroke(int variation)
{
    Noise noise(0x51ee7u + static_cast<std::uint32_t>(variation) * 7919u);
    const float v = static_cast<float>(variation);
    const std::size_t lead = frames(0.003f * v);
    std::vector<float> s(lead + frames(0.095f));

    // The pulse train: when each echo arrives and how hard (the jitter is this variation's own).
    constexpr int echoes = 6;
    std::array<float, echoes> when{};
    std::array<float, echoes> strength{};
    const float period = 0.0098f + 0.0004f * v;
    float t0 = 0.0f;
    float a = 1.0f;
    for (int k = 0; k < echoes; ++k) {
        when[static_cast<std::size_t>(k)] = t0;
        strength[static_cast<std::size_t>(k)] = a * noise.between(0.82f, 1.0f);
        t0 += period * noise.between(0.94f, 1.06f);
        a *= 0.62f;
    }

    Svf pipe;
    pipe.tune(235.0f + 10.0f * v, 3.5f);
    Svf silencer;
    silencer.tune(720.0f + 30.0f * v, 4.0f);
    Svf bark;
    bark.tune(1500.0f, 3.0f);
    Svf hiss;
    hiss.tune(1200.0f, 0.8f);
    Svf tone1;
    tone1.tune(2500.0f, 0.6f);
    Svf tone2;
    tone2.tune(2500.0f, 0.6f);
    float thumpPhase = 0.0f;
    for (std::size_t i = lead; i < s.size(); ++i) {
        const float t = at(i - lead);
        // Each pulse rises in a fraction of a millisecond and falls back over a little more,
        // with a slight suck below zero after it: lopsided, so even and odd harmonics both ring.
        float pulse = 0.0f;
        float puff = 0.0f;
        for (std::size_t k = 0; k < when.size(); ++k) {
            const float dt = t - when[k];
            if (dt < 0.0f || dt > 0.012f) {
                continue;
            }
            pulse += strength[k] *
                     (pluck(dt, 0.00025f, 0.0007f) - 0.35f * pluck(dt - 0.0009f, 0.001f, 0.0025f));
            puff += strength[k] * pluck(dt, 0.0004f, 0.0035f);
        }
        const float n = noise.next();
        hiss.step(n);
        pipe.step(pulse);
        silencer.step(pulse);
        bark.step(pulse + 0.3f * n * puff);
        thumpPhase += (62.0f + 20.0f * std::exp(-t / 0.01f)) / rate;
        const float thump = std::sin(twoPi * thumpPhase) * pluck(t, 0.001f, 0.018f);
        const float mixed = 1.1f * pulse + 1.6f * pipe.band() + 1.2f * silencer.band() +
                            0.7f * bark.band() + 2.4f * hiss.band() * puff + 0.5f * thump;
        // Two gentle low-passes keep what revving shifts up below half the output rate.
        tone1.step(std::tanh(1.6f * mixed));
        tone2.step(tone1.low());
        s[i] = tone2.low();
    }
    // Quiet on its own: eleven engines flat out share the output with everything else.
    finish(s, 0.19f, 0.012f);
    return s;
}

/// A hit as it is heard: a body thud, a broadband smash and debris rattling down. Stored at
/// four times the rate so that a crash source at pitch 0.25 plays it back as made.
std::vector<float> crash(int variation)
{
    Noise noise(0xc4a5u + static_cast<std::uint32_t>(variation) * 104729u);
    const float v = static_cast<float>(variation);
    std::vector<float> s(frames(0.55f + 0.05f * v));
    Svf smash;
    smash.tune(3500.0f + 900.0f * v, 0.6f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = at(i);
        phase += (48.0f + 28.0f * std::exp(-t / 0.05f) + 6.0f * v) / rate;
        const float thud = std::sin(twoPi * phase) * pluck(t, 0.002f, 0.07f);
        smash.step(noise.next());
        const float burst = smash.low() * pluck(t, 0.001f, 0.045f + 0.01f * v);
        s[i] = 0.9f * thud + 0.8f * burst;
    }
    // The knock of the rider's hollow shell: a few low, inharmonic modes where a phone's speaker
    // still plays, so the hit has a body there and not only under 100 Hz.
    addBell(s, 0.001f, 170.0f + 35.0f * v, 0.55f, 0.05f, {1.0f, 1.59f, 2.27f, 3.1f});
    // Debris: ever sparser grains of plastic and metal, some bouncing twice.
    float t = 0.02f;
    while (t < 0.42f) {
        const float hz = noise.between(900.0f, 4200.0f);
        const float level = noise.between(0.2f, 0.75f) * std::exp(-t / 0.18f);
        addBurst(s, noise, t, 0.02f, hz, 4.0f, level, noise.between(0.002f, 0.006f));
        if (noise.next() > 0.3f) {
            addBurst(s, noise, t + noise.between(0.012f, 0.03f), 0.015f, hz * 1.1f, 5.0f,
                     0.5f * level, 0.002f);
        }
        t += noise.between(0.008f, 0.035f) * (1.0f + 4.0f * t);
    }
    if (variation % 2 == 1) {
        // A panel that rings like sheet metal.
        addBell(s, 0.004f, 380.0f + 60.0f * v, 0.25f, 0.09f, {1.0f, 2.71f, 4.53f, 6.1f});
    }
    // Driven hard, as a hit is: the smash and the rattle come up close to the first peak, so a
    // bump is heard over a field of engines, and the thud grows the overtones that let a phone's
    // small speaker play it at all.
    saturate(s, 1.8f);
    finish(s, 0.9f, 0.03f);
    return s;
}

/// One count of the start: a marimba bar struck with a felt mallet. The bar rings its own
/// inharmonic partials (1, 3.93, 9.2 of its note), its resonator tube holds the note a little
/// longer, an octave below gives it body, and the mallet's felt taps in first: a round, wooden
/// "tock" that a phone's speaker plays, where a square wave only buzzed.
std::vector<float> countdownCount()
{
    Noise noise(0xc0da3u);
    constexpr float g5 = 783.99f;
    std::vector<float> s(frames(0.42f));
    addBell(s, 0.0f, g5, 0.75f, 0.09f, {1.0f, 3.93f, 9.2f});
    addBell(s, 0.002f, g5, 0.55f, 0.2f, {1.0f});
    addBell(s, 0.0f, g5 * 0.5f, 0.35f, 0.08f, {1.0f, 2.0f});
    addBurst(s, noise, 0.0f, 0.012f, 2600.0f, 1.4f, 0.5f, 0.0025f);
    finish(s, 0.85f, 0.05f);
    return s;
}

/// The go: the count's bar an octave up, struck hard, over a brass stab on a G major chord that
/// swells in and falls away, and a splash cymbal's shimmer: brighter, bigger and longer than
/// the counts, still the same instrument.
std::vector<float> countdownGo()
{
    Noise noise(0x60a11u);
    constexpr float g4 = 392.0f, b4 = 493.88f, d5 = 587.33f, g5 = 783.99f, g6 = 1567.98f;
    std::vector<float> s(frames(0.95f));
    addBell(s, 0.0f, g6, 0.7f, 0.14f, {1.0f, 3.93f, 9.2f});
    addBell(s, 0.002f, g6, 0.35f, 0.25f, {1.0f});
    addBurst(s, noise, 0.0f, 0.01f, 3800.0f, 1.4f, 0.5f, 0.002f);
    for (const float hz : {g4, b4, d5, g5}) {
        addBrass(s, 0.005f, 0.75f, hz, 0.14f, 0.003f);
    }
    addBurst(s, noise, 0.0f, 0.9f, 8000.0f, 0.7f, 0.2f, 0.2f);
    finish(s, 0.62f, 0.08f);
    return s;
}

std::vector<float> fireworks()
{
    Noise noise(0xf12e5u);
    std::vector<float> s(frames(2.4f));
    // The rocket: air whistling past it as it climbs, noise through a narrow band that rises
    // from 900 Hz to 3.2 kHz, with a faint flutter of pipe tone at its heart and the broad rush
    // of its flight under it, growing as it goes up.
    const float whistle = 0.85f;
    Svf sing;
    Svf rush;
    rush.tune(1600.0f, 0.5f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < frames(whistle); ++i) {
        const float t = at(i);
        const float hz = 900.0f * std::pow(3200.0f / 900.0f, t / whistle) *
                         (1.0f + 0.006f * std::sin(twoPi * 23.0f * t));
        phase += hz / rate;
        if (i % 16 == 0) {
            sing.tune(hz, 14.0f);
        }
        const float n = noise.next();
        sing.step(n);
        rush.step(n);
        const float tone = std::sin(twoPi * phase) + 0.3f * std::sin(2.0f * twoPi * phase);
        const float level = (0.2f + 0.8f * t / whistle) * held(t, whistle, 0.08f, 0.05f);
        s[i] = level * (5.0f * sing.band() + 0.1f * tone + 0.35f * rush.band());
    }
    // The bang: a low boom and a wide crack.
    const float bang = 0.95f;
    Svf boom;
    boom.tune(420.0f, 0.7f);
    Svf crack;
    crack.tune(5000.0f, 0.6f);
    float boomPhase = 0.0f;
    for (std::size_t i = frames(bang); i < s.size(); ++i) {
        const float t = at(i) - bang;
        const float n = noise.next();
        boom.step(n);
        crack.step(n);
        boomPhase += (50.0f + 30.0f * std::exp(-t / 0.06f)) / rate;
        s[i] += (1.6f * boom.low() + 0.6f * std::sin(twoPi * boomPhase)) * pluck(t, 0.003f, 0.22f) +
                0.7f * crack.low() * pluck(t, 0.001f, 0.04f);
    }
    // The burst crackling away: short bright snaps, thinning out.
    float t = bang + 0.08f;
    while (t < 2.3f) {
        const float age = t - bang;
        addBurst(s, noise, t, 0.01f, noise.between(2500.0f, 7000.0f), 1.5f,
                 noise.between(0.2f, 0.9f) * std::exp(-age / 0.7f),
                 noise.between(0.0008f, 0.0025f));
        t += noise.between(0.002f, 0.012f) * (1.0f + 2.5f * age);
    }
    finish(s, 0.85f, 0.05f);
    return s;
}

/// A button pressed: a soft plastic key. The contact ticks (shaped noise), the key's shell rings
/// a few short, inharmonic modes under it, and the key comes back up with a fainter tick.
std::vector<float> click()
{
    Noise noise(0xc11cu);
    std::vector<float> s(frames(0.045f));
    addBell(s, 0.0f, 1250.0f, 0.6f, 0.007f, {1.0f, 1.71f, 2.63f});
    addBurst(s, noise, 0.0f, 0.006f, 3200.0f, 1.2f, 0.8f, 0.0012f);
    addBurst(s, noise, 0.021f, 0.006f, 2300.0f, 1.5f, 0.3f, 0.001f);
    finish(s, 0.85f, 0.006f);
    return s;
}

/// Something bought: coins dropping onto coins, each a struck disc ringing its inharmonic modes
/// over the chink of the hit, then a glockenspiel running up C6 E6 G6 C7.
std::vector<float> upgrade()
{
    Noise noise(0xc015u);
    std::vector<float> s(frames(0.85f));
    for (const float t : {0.0f, 0.048f, 0.09f, 0.125f}) {
        addBell(s, t, noise.between(3700.0f, 4600.0f), 0.3f, 0.05f, {1.0f, 1.38f, 1.79f, 2.44f});
        addBurst(s, noise, t, 0.008f, 7000.0f, 1.5f, 0.35f, 0.0012f);
    }
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int k = 0; k < 4; ++k) {
        const float t = 0.15f + 0.07f * static_cast<float>(k);
        addBell(s, t, notes[k], 0.5f, 0.16f + 0.05f * static_cast<float>(k), {1.0f, 2.76f, 5.4f});
        addBurst(s, noise, t, 0.004f, 5000.0f, 2.0f, 0.12f, 0.0008f);
    }
    finish(s, 0.42f, 0.06f);
    return s;
}

std::vector<float> cashRegister()
{
    Noise noise(0xca54u);
    std::vector<float> s(frames(1.1f));
    // Two keys struck, then the drawer shooting out...
    for (const float t : {0.0f, 0.07f}) {
        addBurst(s, noise, t, 0.03f, 2200.0f, 2.5f, 0.9f, 0.006f);
        addBell(s, t, 160.0f, 0.3f, 0.015f, {1.0f, 2.3f});
    }
    addBurst(s, noise, 0.14f, 0.12f, 700.0f, 0.8f, 0.7f, 0.03f);
    // ...the bell, two strikers slightly apart so it shimmers...
    addBell(s, 0.15f, 2637.0f, 0.55f, 0.32f, {1.0f, 2.32f, 4.25f, 6.63f});
    addBell(s, 0.15f, 2641.0f, 0.35f, 0.28f, {1.0f, 2.32f, 4.25f});
    // ...and the coins rattling in the drawer.
    float t = 0.2f;
    while (t < 0.55f) {
        addBell(s, t, noise.between(2800.0f, 4200.0f), noise.between(0.08f, 0.2f), 0.03f,
                {1.0f, 1.51f, 2.13f});
        t += noise.between(0.025f, 0.06f);
    }
    finish(s, 0.8f, 0.08f);
    return s;
}

std::vector<float> victory()
{
    std::vector<float> s(frames(2.3f));
    constexpr float c5 = 523.25f, e5 = 659.25f, g5 = 783.99f, c6 = 1046.5f;
    // "Ta-ta-ta taa, ta-ta taaaa" in C major, ending on the full chord.
    struct Note {
        float start, length, hz;
    };
    const Note phrase[] = {{0.0f, 0.1f, c5},   {0.12f, 0.1f, c5},  {0.24f, 0.1f, c5},
                           {0.36f, 0.34f, g5}, {0.74f, 0.12f, e5}, {0.88f, 0.12f, g5}};
    for (const Note& n : phrase) {
        addBrass(s, n.start, n.length, n.hz, 0.5f, 0.0f);
    }
    for (const float hz : {c5, e5, g5, c6}) {
        addBrass(s, 1.02f, 1.25f, hz, 0.3f, 0.004f);
    }
    finish(s, 0.55f, 0.05f);
    return s;
}

std::vector<float> fail()
{
    std::vector<float> s(frames(2.1f));
    // A muted trombone sighing down: B flat, A, A flat and a long, sinking G.
    addBrass(s, 0.0f, 0.36f, 233.08f, 0.6f, 0.006f);
    addBrass(s, 0.4f, 0.36f, 220.0f, 0.6f, 0.006f);
    addBrass(s, 0.8f, 0.36f, 207.65f, 0.6f, 0.006f);
    addBrass(s, 1.2f, 0.9f, 196.0f, 0.6f, 0.018f, -0.08f);
    finish(s, 0.27f, 0.06f);
    return s;
}

std::vector<float> adJingle()
{
    std::vector<float> s(frames(1.6f));
    // A gentle marimba-like G5 C6 E6, then the three together, quiet and round: the card should
    // greet the player, not shout over the race.
    const float notes[] = {783.99f, 1046.5f, 1318.5f};
    for (int k = 0; k < 3; ++k) {
        addBell(s, 0.13f * static_cast<float>(k), notes[k], 0.35f, 0.16f, {1.0f, 3.9f});
    }
    for (const float hz : notes) {
        addBell(s, 0.45f, hz, 0.22f, 0.3f, {1.0f, 2.0f});
    }
    finish(s, 0.45f, 0.1f);
    return s;
}

std::vector<float> award()
{
    Noise noise(0xa3a7du);
    std::vector<float> s(frames(3.2f));
    // A snare roll speeding up and swelling for 0.75 s, the moment the prize lands...
    float t = 0.0f;
    float gap = 0.06f;
    while (t < 0.72f) {
        const float swell = 0.25f + 0.75f * t / 0.72f;
        addBurst(s, noise, t, 0.05f, 1900.0f, 0.9f, 0.55f * swell, 0.018f);
        addBell(s, t, 180.0f, 0.12f * swell, 0.02f, {1.0f, 1.6f});
        t += gap;
        gap = std::max(0.028f, gap * 0.93f);
    }
    // ...then a bass drum and a long cymbal crash...
    addBell(s, 0.75f, 58.0f, 0.9f, 0.12f, {1.0f, 1.5f});
    addBurst(s, noise, 0.75f, 2.2f, 7000.0f, 0.5f, 0.7f, 0.45f);
    addBurst(s, noise, 0.75f, 1.2f, 3200.0f, 0.7f, 0.35f, 0.2f);
    // ...and the brass climbing G C E G to a held C major chord.
    constexpr float g4 = 392.0f, c5 = 523.25f, e5 = 659.25f, g5 = 783.99f, c6 = 1046.5f;
    const float climb[] = {g4, c5, e5, g5};
    for (int k = 0; k < 4; ++k) {
        addBrass(s, 0.78f + 0.11f * static_cast<float>(k), 0.12f, climb[k], 0.45f, 0.0f);
    }
    for (const float hz : {c5, e5, g5, c6}) {
        addBrass(s, 1.24f, 1.6f, hz, 0.28f, 0.005f);
    }
    // Sparkles tumbling down over the chord.
    const float sparkle[] = {4186.0f, 3520.0f, 3136.0f, 2637.0f, 2093.0f, 2637.0f, 3136.0f};
    for (int k = 0; k < 7; ++k) {
        addBell(s, 1.3f + 0.09f * static_cast<float>(k), sparkle[k], 0.18f, 0.25f,
                {1.0f, 2.76f, 5.4f});
    }
    finish(s, 0.51f, 0.08f);
    return s;
}

/// A clip the game makes the first time it is played (or `Synth::makeNow` makes it).
SynthClips::Clip later(std::string name, AudioClip::Maker make, int clipRate = Synth::sampleRate)
{
    return AudioClip::whenUsed(std::move(name), clipRate, std::move(make));
}

} // namespace

SynthClips Synth::makeAll()
{
    SynthClips clips;
    for (int v = 0; v < engineStrokeVariations; ++v) {
        clips.engineStrokes.push_back(
            later("engineStroke" + std::to_string(v), [v] { return engineStroke(v); }));
    }
    // Voiced for playback two octaves down: stored at four times the rate.
    const int crashRate = static_cast<int>(static_cast<float>(sampleRate) / crashPitch);
    for (int v = 0; v < 4; ++v) {
        clips.crashes.push_back(later(
            "crash" + std::to_string(v), [v] { return crash(v); }, crashRate));
    }
    clips.countdownCount = later("countdownCount", countdownCount);
    clips.countdownGo = later("countdownGo", countdownGo);
    clips.fireworks = later("fireworks", fireworks);
    clips.click = later("click", click);
    clips.upgrade = later("upgrade", upgrade);
    clips.cashRegister = later("cashRegister", cashRegister);
    clips.victory = later("victory", victory);
    clips.fail = later("fail", fail);
    clips.adJingle = later("adJingle", adJingle);
    clips.award = later("award", award);
    return clips;
}

void Synth::makeNow(const SynthClips& clips)
{
    std::vector<const SynthClips::Clip*> all;
    for (const SynthClips::Clip& c : clips.engineStrokes) {
        all.push_back(&c);
    }
    for (const SynthClips::Clip& c : clips.crashes) {
        all.push_back(&c);
    }
    for (const SynthClips::Clip* c :
         {&clips.countdownCount, &clips.countdownGo, &clips.fireworks, &clips.click, &clips.upgrade,
          &clips.cashRegister, &clips.victory, &clips.fail, &clips.adJingle, &clips.award}) {
        all.push_back(c);
    }
    for (const SynthClips::Clip* c : all) {
        if (*c != nullptr) {
            (void)(*c)->samples();
        }
    }
}

} // namespace platform
