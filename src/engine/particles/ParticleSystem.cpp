/*
 * Emits, ages and moves the particles of one component. Each frame simulate first advances the
 * existing particles, then adds new ones from bursts, elapsed time and distance travelled, so
 * those first move on the following frame. All three sources end in emitAt, which applies the
 * particle limit and draws the random start values. Stopping only ends emission; particles already
 * out live on until their lifetime ends or clear removes them.
 */
#include "engine/particles/ParticleSystem.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

// An xorshift state of 0 would stay 0 forever, so the state starts at 1 until attached seeds it.
ParticleSystem::ParticleSystem() : randomState_(1) {}

void ParticleSystem::attached()
{
    // Each system draws from its own generator, so the look of the effects never shifts the
    // game's random sequence (a scripted run with --seed races the same with dust on or off).
    randomState_ = scene().random().particleStreamSeed();
}

float ParticleSystem::pick(FloatRange range)
{
    // A fixed value uses no random draw, so making a range fixed shifts the values drawn after it.
    if (range.min == range.max) {
        return range.min;
    }
    // xorshift64*: fast and good enough for where a speck of dust goes.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    // The top 24 bits survive the shift, a count a float holds exactly; dividing by 2^24 - 1 makes
    // both ends of the range reachable.
    const std::uint64_t bits = (randomState_ * 0x2545F4914F6CDD1Dull) >> 40;
    const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return range.min + (range.max - range.min) * u;
}

void ParticleSystem::play()
{
    if (isEmitting()) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    timeCarry_ = 0.0f;
    distanceCarry_ = 0.0f;
    // Forgets the old position, so movement made before this start leaves no trail.
    havePosition_ = false;
}

void ParticleSystem::stop()
{
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::clear()
{
    particles_.clear();
}

void ParticleSystem::emit(int count)
{
    const Vec3 p = object().position();
    emitAt(p.xy(), object().rotation(), count);
}

Vec2 ParticleSystem::worldPosition(const Particle& particle) const
{
    if (main_.simulationSpace == Space::Local) {
        return object().position().xy() + particle.position;
    }
    return particle.position;
}

float ParticleSystem::currentSize(const Particle& particle) const
{
    // A lifetime of 0 counts as fully aged, which avoids dividing by zero. At age 0.5 of 2
    // seconds, t is 0.25.
    const float t = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    return particle.startSize * lerp(overLifetime_.startSizeFactor, overLifetime_.endSizeFactor, t);
}

Color ParticleSystem::currentColor(const Particle& particle) const
{
    const float t = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    Color c = particle.startColor;
    c.a *= std::clamp(lerp(overLifetime_.startAlphaFactor, overLifetime_.endAlphaFactor, t), 0.0f,
                      1.0f);
    return c;
}

void ParticleSystem::emitAt(Vec2 worldOrigin, float upDegrees, int count)
{
    // Requests beyond the limit are cut, not queued: with a limit of 100 and 95 particles out, a
    // count of 10 makes 5.
    const auto room = static_cast<int>(std::max(0, main_.maxParticles - particleCount()));
    count = std::min(count, room);
    const Vec2 objectPos = object().position().xy();
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec2 offset;
        if (shape_.radius > 0.0f) {
            const float angle = pick({0.0f, 360.0f});
            // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives
            // half the radius, and that inner circle holds a quarter of the area.
            const float r = shape_.radius * std::sqrt(pick({0.0f, 1.0f}));
            offset = rotated({r, 0.0f}, angle);
        }
        const Vec2 at = worldOrigin + offset;
        p.position = main_.simulationSpace == Space::Local ? at - objectPos : at;
        const float half = shape_.spread * 0.5f;
        // The velocity starts along the x axis, so 90 degrees turn it to the object's up. A spread
        // of 30 varies the heading by up to 15 either way.
        const float heading = upDegrees + 90.0f + pick({-half, half});
        p.velocity = rotated({pick(main_.startSpeed), 0.0f}, heading);
        p.rotation = pick(main_.startRotation);
        p.rotationSpeed = pick(main_.rotationSpeed);
        p.startSize = pick(main_.startSize);
        p.lifetime = pick(main_.startLifetime);
        p.startColor = main_.startColor;
        particles_.push_back(p);
    }
}

// The window includes its start but not its end, so a burst on the border of two adjoining windows
// fires once.
void ParticleSystem::fireBursts(float fromTime, float toTime)
{
    for (const Burst& b : emission_.bursts) {
        if (b.time >= fromTime && b.time < toTime) {
            emit(b.count);
        }
    }
}

void ParticleSystem::emitOverTimeAndDistance(float dt)
{
    // Fractions carry over between frames: a rate of 30 over 0.05 seconds adds 1.5, emitting one
    // particle and keeping 0.5.
    timeCarry_ += emission_.rateOverTime * dt;
    if (timeCarry_ >= 1.0f) {
        const float whole = std::floor(timeCarry_);
        timeCarry_ -= whole;
        emit(static_cast<int>(whole));
    }

    const Vec2 now = object().position().xy();
    if (havePosition_ && emission_.rateOverDistance > 0.0f) {
        const Vec2 moved = now - lastPosition_;
        const float distance = moved.length();
        // A longer jump counts as a teleport and leaves no trail across the gap.
        if (distance <= kTeleportDistance) {
            distanceCarry_ += emission_.rateOverDistance * distance;
            if (distanceCarry_ >= 1.0f) {
                const float whole = std::floor(distanceCarry_);
                distanceCarry_ -= whole;
                const int n = static_cast<int>(whole);
                // Spread them along the way travelled, so a fast rider leaves an even trail.
                for (int i = 0; i < n; ++i) {
                    // With n at 4, t runs 0.25, 0.5, 0.75, 1, so the last particle lands on the
                    // current position.
                    const float t = static_cast<float>(i + 1) / static_cast<float>(n);
                    emitAt(lastPosition_ + moved * t, object().rotation(), 1);
                }
            }
        }
    }
}

void ParticleSystem::simulate(float dt)
{
    if (static_cast<int>(particles_.capacity()) < main_.maxParticles) {
        particles_.reserve(static_cast<std::size_t>(std::max(0, main_.maxParticles)));
    }

    // Drag slows exactly, whatever the frame's length: over dt a particle covers
    // (1 - e^-drag*dt) / drag of its speed and keeps e^-drag*dt of it.
    const float slowing = main_.drag > 0.0f ? std::exp(-main_.drag * dt) : 1.0f;
    const float travel = main_.drag > 0.0f ? (1.0f - slowing) / main_.drag : dt;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the particle moved in has yet to be advanced.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= main_.gravity * dt;
        p.position += p.velocity * travel;
        p.velocity = p.velocity * slowing;
        p.rotation += p.rotationSpeed * dt;
        ++i;
    }

    if (isEmitting()) {
        float from = cycleTime_;
        float to = cycleTime_ + dt;
        // A duration of 0 would never bring the remaining time down in the loop below; the floor
        // lets it end.
        const float duration = std::max(main_.duration, 1e-4f);
        // Bursts of every cycle this step passes through; a long frame can cross a boundary.
        while (to >= duration && emitting_) {
            // With a looping duration of 1, a step from 0.9 to 1.1 fires bursts in 0.9 to 1 here,
            // then those in 0 to 0.1 after the loop.
            fireBursts(from, duration);
            if (main_.looping) {
                from = 0.0f;
                to -= duration;
            } else {
                emitting_ = false;
                to = duration;
            }
        }
        if (emitting_) {
            fireBursts(from, to);
        }
        cycleTime_ = to;
        emitOverTimeAndDistance(dt);
    }
    // Recorded even when nothing is emitted, so the next step measures only its own movement.
    lastPosition_ = object().position().xy();
    havePosition_ = true;

    // A finished cycle still counts as playing until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

void ParticleSystem::start()
{
    particles_.reserve(static_cast<std::size_t>(std::max(0, main_.maxParticles)));
    if (main_.playOnStart) {
        play();
    }
}

void ParticleSystem::frame()
{
    // Scaled time: at time scale 0 the particles freeze and no burst fires, as its window is
    // empty.
    simulate(scene().time().deltaTime);
}

void ParticleSystem::activeChanged(bool active)
{
    if (active) {
        if (main_.playOnStart) {
            play();
        }
    } else {
        clear();
        stop();
    }
}

} // namespace platform
