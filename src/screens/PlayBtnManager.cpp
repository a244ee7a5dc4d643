/*
 * Raises a flag on the button's animator to play the leaving clip, then switches the object off
 * when the clip's end calls back through the exposed name.
 */
#include "screens/PlayBtnManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"

namespace screens {

PlayBtnManager::PlayBtnManager()
{
    expose("animatorEndHideBtn", [this] { animatorEndHideBtn(); });
}

void PlayBtnManager::animatorStartHideBtn()
{
    object().setActive(true);
    if (animator != nullptr) {
        animator->setBool("hideFL", true);
    }
}

void PlayBtnManager::animatorEndHideBtn()
{
    // Lowered before the object goes off, while the animator's object is still active.
    if (animator != nullptr) {
        animator->setBool("hideFL", false);
    }
    object().setActive(false);
}

void PlayBtnManager::references(platform::References& refs) const
{
    refs.required("animator", animator);
}

} // namespace screens
