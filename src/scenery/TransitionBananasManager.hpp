#pragma once

#include "engine/core/Component.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace platform {
class Animator;
class Image;
class Object;
class SpriteSheet;
} // namespace platform

namespace scenery {

/// The big-banana transition: a full-screen layer of large banana pictures that screen changes
/// play over themselves. Each time it plays, the layer turns further by a random angle and the
/// pictures change places, so no two transitions look alike. Lives on the transition's object
/// next to its animator ("bigBananasTransitionFL"), whose clip calls
/// `animatorEndBigBananaTransistor` by name at its end.
/// A name kept from the original design: docs/names.md says what it is.
class TransitionBananasManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// The eight pictures, in the order the children of `bigBananasObj` first show them.
    static constexpr std::array<std::string_view, 8> bigBananasSpriteNames{
        "bigBlue",  "bigBrown", "bigDark",   "bigDarkBrown",
        "bigGreen", "bigRed",   "bigViolet", "bigYellow"};

    TransitionBananasManager();

    /// Puts the pictures on the children of `bigBananasObj` (at most eight) and shuffles them.
    void start() override;

    /// Shows the layer, turns it, shuffles the pictures and plays the transition.
    void animatorStartBigBananaTransistor();
    /// End of the transition's clip: hides the layer.
    void animatorEndBigBananaTransistor();
    /// Each picture changes place with one drawn among all but the last child.
    void mixBananasSprites();

    /// The picture holders, one per child of `bigBananasObj`, in child order.
    const std::vector<platform::Image*>& getBigBananasRendererArr() const
    {
        return bigBananasRendererArr;
    }

    // Scene data, set by the scene builder.
    const platform::SpriteSheet* bigBananasAtlas = nullptr;
    /// The layer that turns; its children are the banana pictures.
    platform::Object* bigBananasObj = nullptr;
    platform::Animator* animator = nullptr;

  private:
    std::vector<platform::Image*> bigBananasRendererArr;
};

} // namespace scenery
