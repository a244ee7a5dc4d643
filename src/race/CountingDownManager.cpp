/*
 * Runs the race countdown, with an animation clip as its clock. `animatorStartCounting` switches
 * the object on and raises the flag; the clip's events then call the operations registered in the
 * constructor, which play the sounds, start the riders and finally clear the flag and switch the
 * object off.
 */
#include "race/CountingDownManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "race/GameMngr.hpp"

namespace race {

CountingDownManager::CountingDownManager()
{
    // The clip's events find these operations by the quoted names, so a name changed here must be
    // changed in the clip as well.
    expose("playCodo3", [this] { playCodo3(); });
    expose("playCodo2", [this] { playCodo2(); });
    expose("playCodo1", [this] { playCodo1(); });
    expose("playCodoGo", [this] { playCodoGo(); });
    expose("setOnAllCars", [this] { setOnAllCars(); });
    expose("animatorEndCounting", [this] { animatorEndCounting(); });
}

void CountingDownManager::animatorStartCounting()
{
    object().setActive(true);
    if (animator != nullptr) {
        animator->setBool("countingFL", true);
    }
}

void CountingDownManager::play(platform::AudioSource* source)
{
    // A count without a sound source stays silent and the countdown goes on.
    if (source != nullptr) {
        source->play();
    }
}

void CountingDownManager::playCodo3()
{
    play(codo3);
}
void CountingDownManager::playCodo2()
{
    play(codo2);
}
void CountingDownManager::playCodo1()
{
    play(codo1);
}
void CountingDownManager::playCodoGo()
{
    play(codoGo);
}

void CountingDownManager::setOnAllCars()
{
    // Without the game manager neither the riders are started nor the race counted.
    if (gameMngrObj == nullptr) {
        return;
    }
    if (auto* gameMngr = gameMngrObj->get<GameMngr>()) {
        gameMngr->setOnAllCars();
        gameMngr->statsAddStartRaceCount();
    }
}

void CountingDownManager::animatorEndCounting()
{
    if (animator != nullptr) {
        animator->setBool("countingFL", false);
    }
    object().setActive(false);
}

void CountingDownManager::references(platform::References& refs) const
{
    refs.required("animator", animator);
    refs.required("gameMngrObj", gameMngrObj);
    refs.required("codo3", codo3);
    refs.required("codo2", codo2);
    refs.required("codo1", codo1);
    refs.required("codoGo", codoGo);
}

} // namespace race
