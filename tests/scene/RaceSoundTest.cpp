#include "content/Synth.hpp"
#include "devices/openal/OpenAlLoopbackDevice.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "scene/RaceSceneBuilder.hpp"
#include "scene/RaceSceneFixture.hpp"

#include "devices/openal/Signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Clip = platform::SynthClips::Clip;

/// The same clip with every sample silent: the race plays exactly as with the real one (the
/// engine draws its random clip choices only when it has clips), but is not heard.
Clip silenced(const Clip& c)
{
    return platform::AudioClip::fromFloat(c->name(), c->sampleRate(),
                                          std::vector<float>(c->samples().size(), 0.0f));
}

/// A full field's race on the beach on the autopilot, heard by the player's rider through
/// OpenAL's loopback device, with only the engines or only the crashes left audible.
struct RaceSound : ::testing::Test {
    enum class Heard { Engines, Crashes };

    /// Interleaved stereo of `seconds` of racing from one second after the go.
    static std::vector<float> race(Heard heard, float seconds)
    {
        auto audio = platform::OpenAlLoopbackDevice::open(44100);
        if (audio == nullptr) {
            return {};
        }
        platform::SynthClips clips = racescene::RaceScene::sounds();
        for (Clip& c : heard == Heard::Engines ? clips.crashes : clips.engineStrokes) {
            c = silenced(c);
        }
        platform::MemoryStore store;
        platform::EngineContext context;
        context.store = &store;
        context.assets = &racescene::RaceScene::assets();
        context.assetDir = std::filesystem::path(BANANA_SOURCE_DIR) / "assets";
        context.audio = audio.get();
        context.autopilot = true;
        context.random.seed(1);
        platform::Scene scene(context);
        scene.root().addChild("eventSystem").add<platform::UiSystem>();
        platform::Object& holder = scene.root().addChild("PlayerData");
        holder.add<playerdata::PlayerData>();
        scene::RaceSceneRefs refs;
        refs.playerDataObj = &holder;
        refs.sounds = &clips;
        scene::buildRace(scene, refs);
        const auto frame = [&] {
            scene.input().beginFrame();
            scene.runFrame(1.0f / 60.0f);
            audio->update(scene);
            return audio->render(735);
        };
        frame();
        refs.gameMngr->loadLvl(0, 10);
        refs.gameMngr->raceInterfaceStart();
        int racing = 0;
        std::vector<float> out;
        while (racing < static_cast<int>((1.0f + seconds) * 60.0f)) {
            const std::vector<float> mixed = frame();
            if (refs.gameMngr->getOpponents().front()->get<race::EnemyManager4>()->getOnFL() &&
                ++racing > 60) {
                out.insert(out.end(), mixed.begin(), mixed.end());
            }
        }
        refs.gameMngr->forceEndLvl();
        frame();
        return out;
    }
};

TEST_F(RaceSound, ElevenEnginesLeaveHeadroomAndTheBumpsAreHeardOverThem)
{
    const std::vector<float> engines = race(Heard::Engines, 15.0f);
    if (engines.empty()) {
        GTEST_SKIP() << "no OpenAL loopback device";
    }
    const std::vector<float> crashes = race(Heard::Crashes, 15.0f);
    // Eleven engines flat out stroke in the same frames; strokes that cracked at the same
    // instant summed to full scale and beyond.
    EXPECT_LT(audiotest::peak(engines), 0.6f);
    EXPECT_GT(audiotest::rms(engines), 0.03f) << "the field is heard";
    // The pack's bumps and scrapes come through as loud as the engines they are mixed with.
    EXPECT_GT(audiotest::rms(crashes), 0.85f * audiotest::rms(engines));
    EXPECT_LT(audiotest::peak(crashes), 0.9f);
}

} // namespace
