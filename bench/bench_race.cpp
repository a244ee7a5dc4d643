// One headless frame of a full race against the physics alone. The race frame runs everything a
// frame of the game runs except drawing: the fixed physics step, every component (riders' input,
// aim, motor, dust, tire traces, sensors, standings, timers, sounds), sequences, clips and
// particles. Frames are one physics step long, so both benchmarks step the world once per
// iteration; the physics alone includes handing the step's contacts and trigger entries out.

#include "app/AssetDir.hpp"
#include "content/Synth.hpp"
#include "content/SynthClips.hpp"
#include "devices/headless/NullAudioDevice.hpp"
#include "devices/sdl/AssetLoader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Assets.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "scene/RaceSceneBuilder.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// The benchmarks measure, they do not talk.
const platform::LogQuiet quiet;

/// A level-10 race (eleven riders, five laps) on track 0 with every graphics option on, the
/// player's rider on the autopilot.
class Race {
  public:
    Race()
    {
        context.random.seed(1);
        context.store = &store;
        context.assets = &assets();
        context.assetDir = app::assetDir();
        context.audio = &audio;
        context.autopilot = true;
        scene = std::make_unique<platform::Scene>(context);
        platform::Object& holder = scene->root().addChild("PlayerData");
        auto& playerData = holder.add<playerdata::PlayerData>();
        refs.playerDataObj = &holder;
        refs.sounds = &sounds();
        scene::buildRace(*scene, refs);
        frame();
        playerData.setOptGraTraceOfTiresColorLight(true);
        restart();
    }

    float dt() const { return scene->time().fixedDeltaTime; }
    void frame() { scene->runFrame(dt()); }

    /// A new race, run until the riders are a few seconds into it and spread out.
    void restart()
    {
        if (!refs.gameMngr->getOpponents().empty()) {
            refs.gameMngr->forceEndLvl();
            frame();
        }
        refs.gameMngr->loadLvl(0, 10);
        refs.gameMngr->raceInterfaceStart();
        // The fade-in and the countdown take about three seconds.
        const double shown = scene->time().time;
        while (scene->time().time < shown + 11.0f) {
            frame();
        }
    }

    /// Whether the leader has finished; the field then thins out, so the benchmark starts over.
    bool leaderFinished() const
    {
        for (platform::Object* o : refs.gameMngr->getOpponents()) {
            if (o->get<race::EnemyManager4>()->getEndRaceFL()) {
                return true;
            }
        }
        return false;
    }

    platform::Scene& world() { return *scene; }

  private:
    static platform::Assets& assets()
    {
        static const std::unique_ptr<platform::Assets> loaded =
            platform::loadAssets(app::assetDir());
        return *loaded;
    }
    static const platform::SynthClips& sounds()
    {
        static const platform::SynthClips made = [] {
            platform::SynthClips all = platform::Synth::makeAll();
            platform::Synth::makeNow(all);
            return all;
        }();
        return made;
    }
    platform::MemoryStore store;
    platform::NullAudioDevice audio;
    platform::EngineContext context;
    std::unique_ptr<platform::Scene> scene;
    scene::RaceSceneRefs refs;
};

void RaceFrame(benchmark::State& state)
{
    Race race;
    for (auto _ : state) {
        race.frame();
        if (race.leaderFinished()) {
            state.PauseTiming();
            race.restart();
            state.ResumeTiming();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);

void PhysicsOnly(benchmark::State& state)
{
    Race race;
    platform::PhysicsWorld& physics = race.world().physics();
    int steps = 0;
    for (auto _ : state) {
        physics.step(race.dt());
        physics.dispatchEvents();
        // Without their engines the riders coast to a stop; put them back in the race now and then.
        if (++steps == 250) {
            state.PauseTiming();
            race.restart();
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PhysicsOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
