/*
 * Deals a set of pictures out over a layer's children and mixes them anew for each transition. The
 * start-up pass collects the children's images into one list, which each later shuffle works on,
 * so it has to run before a transition can mix anything. A transition switches the object on,
 * turns the layer, shuffles and raises the animator's flag; its counterpart lowers the flag and
 * switches the object off.
 */
#include "scenery/TransitionBananasManager.hpp"

#include "engine/core/Scene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/References.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <utility>

namespace scenery {

TransitionBananasManager::TransitionBananasManager()
{
    // Published under their names so that an animation clip can call them.
    expose("animatorStartBigBananaTransistor", [this] { animatorStartBigBananaTransistor(); });
    expose("animatorEndBigBananaTransistor", [this] { animatorEndBigBananaTransistor(); });
}

void TransitionBananasManager::start()
{
    bigBananasRendererArr.clear();
    if (bigBananasObj == nullptr) {
        return;
    }
    // The shorter of the two lengths wins: with ten children only the first eight get a picture
    // and join the shuffle.
    const std::size_t count = std::min(bigBananasObj->childCount(), bigBananasSpriteNames.size());
    for (std::size_t i = 0; i < count; ++i) {
        auto* picture = bigBananasObj->child(i).get<platform::Image>();
        // A child without an image uses up its sprite name, so list positions can fall behind
        // child positions.
        if (picture == nullptr) {
            continue;
        }
        if (bigBananasAtlas != nullptr) {
            picture->setSprite(bigBananasAtlas->find(bigBananasSpriteNames[i]));
        }
        bigBananasRendererArr.push_back(picture);
    }
    mixBananasSprites();
}

void TransitionBananasManager::mixBananasSprites()
{
    const int n = static_cast<int>(bigBananasRendererArr.size());
    for (int i = 0; i < n; ++i) {
        // The partner is drawn from 0 .. n - 2: the last picture moves only on its own turn.
        const int a = scene().random().range(0, n - 1);
        platform::Image* mine = bigBananasRendererArr[static_cast<std::size_t>(i)];
        platform::Image* other = bigBananasRendererArr[static_cast<std::size_t>(a)];
        // Kept aside because the next line overwrites it. If the partner is the picture itself,
        // the swap changes nothing.
        const platform::Sprite* sprite = mine->sprite();
        mine->setSprite(other->sprite());
        other->setSprite(sprite);
    }
}

void TransitionBananasManager::animatorStartBigBananaTransistor()
{
    object().setActive(true);
    if (bigBananasObj != nullptr) {
        const int turn = scene().random().range(0, 360);
        // The turn is added to the current angle, so it builds up over the transitions: 300
        // followed by a turn of 100 gives 400.
        bigBananasObj->setLocalRotation(bigBananasObj->localRotation() + static_cast<float>(turn));
    }
    if (!bigBananasRendererArr.empty()) {
        mixBananasSprites();
    }
    if (animator != nullptr) {
        animator->setBool("bigBananasTransitionFL", true);
    }
}

void TransitionBananasManager::animatorEndBigBananaTransistor()
{
    if (animator != nullptr) {
        animator->setBool("bigBananasTransitionFL", false);
    }
    object().setActive(false);
}

void TransitionBananasManager::references(platform::References& refs) const
{
    refs.required("bigBananasAtlas", bigBananasAtlas);
    refs.required("bigBananasObj", bigBananasObj);
    refs.required("animator", animator);
}

} // namespace scenery
