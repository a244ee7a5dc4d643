#include "screens/PlayBtnManager.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/Object.hpp"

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
    if (animator != nullptr) {
        animator->setBool("hideFL", false);
    }
    object().setActive(false);
}

} // namespace screens
