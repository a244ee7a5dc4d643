#pragma once

#include "engine/ads/AdService.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "playerdata/ShopCatalogue.hpp"
#include "services/HouseAdCard.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Object;
class SpriteSheet;
} // namespace platform

namespace screens {

/// The house ad: the game's own "video", a full-screen card ("AdInterface") of about five
/// seconds that promotes something from the shop (a track, a look or a dust style) and shows it
/// moving, with a progress bar, a skip control ("adSkipBtn": ends it as Skipped) and, once it
/// has played, a close control ("adCloseBtn": ends it as Finished). It runs on unscaled time,
/// since the game's time scale is 0 while it plays, and it draws no numbers from the game's
/// random generator: the same promotion always moves the same way. Its full-screen backdrop
/// takes every touch while it is up. Losing the window's focus holds its clock. Main thread
/// only.
class AdInterfaceManager : public platform::Component, public services::HouseAdCard {
  public:
    /// What the card can promote.
    using Kind = playerdata::ShopKind;
    /// A promotion: a shop item (its kind, state key, price and picture from the catalogue)
    /// with what the card says of it.
    struct Promo {
        Kind kind;
        /// The shop's item: its state key and its title.
        std::string stateKey;
        const char* title;
        /// One line of sales talk.
        const char* line;
        std::int32_t price;
        /// The track number (from 0) or the item's picture ("look02", "smoke04").
        std::int32_t track;
        const char* image;
    };
    /// The promotions, in the order the card shows them.
    static const std::vector<Promo>& promos();

    /// Seconds the card plays before it can be closed as watched.
    static constexpr float videoLength = 5.0f;

    void frame() override;
    /// The card counts the video's time in its frames.
    bool needsFrames() const override { return up; }

    /// Puts the card up with the next promotion (one the player does not own yet, when there is
    /// one); `done` hears how it ended.
    void play(platform::AdResultCallback done) override;
    /// Takes the card down without a result.
    void cancel();
    bool isUp() const { return up; }
    /// Seconds of the card played so far.
    float elapsed() const { return playedFor; }
    /// The promotion on the card now.
    const Promo& promo() const { return promos()[promoNr]; }

    /// The skip control: the card ends as Skipped.
    void skipBtn();
    /// The close control, shown once the card has played: the card ends as Finished.
    void closeBtn();

    // Set by the scene builder.
    /// Whether the player owns the shop item of that state key ("shp2002"); the card prefers
    /// what they have not bought yet. Empty: nothing is owned.
    std::function<bool(const std::string&)> ownsItem;
    /// Whether the all-sound option is on; empty: on.
    std::function<bool()> soundOn;
    /// The tracks: a track's promotion drives its route sensors in miniature.
    platform::Object* tracksAllObj = nullptr;
    platform::Object* backdropObj = nullptr;
    platform::Object* kindTextObj = nullptr;
    platform::Object* nameTextObj = nullptr;
    platform::Object* lineTextObj = nullptr;
    platform::Object* priceTextObj = nullptr;
    platform::Object* stageObj = nullptr;
    platform::Object* trackShowObj = nullptr;
    platform::Object* trackRoadObj = nullptr;
    platform::Object* trackRiderObj = nullptr;
    platform::Object* lookShowObj = nullptr;
    platform::Object* lookPortraitObj = nullptr;
    platform::Object* lookRiderObj = nullptr;
    std::vector<platform::Object*> lookSparkles;
    platform::Object* dustShowObj = nullptr;
    platform::Object* dustRiderObj = nullptr;
    std::vector<platform::Object*> dustPuffs;
    /// The dust style's shop picture in the stage's corner.
    platform::Object* dustIconObj = nullptr;
    platform::Object* progressFillObj = nullptr;
    /// Full width of the progress bar, interface units.
    float progressWidth = 560.0f;
    platform::Object* countdownTextObj = nullptr;
    platform::Object* skipBtnObj = nullptr;
    platform::Object* closeBtnObj = nullptr;
    platform::Object* pausedObj = nullptr;
    platform::AudioSource* jingle = nullptr;
    /// The pictures: interface ("ui": portraits), "looks" (riders seen from above), "particles"
    /// (dust), "roads", "shop" (item pictures); not owned.
    const platform::SpriteSheet* uiSheet = nullptr;
    const platform::SpriteSheet* looksSheet = nullptr;
    const platform::SpriteSheet* particlesSheet = nullptr;
    const platform::SpriteSheet* roadsSheet = nullptr;
    const platform::SpriteSheet* shopSheet = nullptr;

  private:
    static void setActive(platform::Object* holder, bool on);
    std::size_t pickPromo();
    void layOut();
    void animate(float t);
    void animateTrack(float t);
    void animateLook(float t);
    void animateDust(float t);
    void end(platform::AdResult result);
    /// A point of the route loop at `u` (0..1 round the lap) in stage units.
    platform::Vec2 routeAt(float u) const;

    platform::AdResultCallback onDone;
    bool up = false;
    float playedFor = 0.0f;
    std::size_t promoNr = 0;
    std::size_t nextPromo = 0;
    /// The promoted track's route, in stage units, one point per sensor.
    std::vector<platform::Vec2> route;
};

} // namespace screens
