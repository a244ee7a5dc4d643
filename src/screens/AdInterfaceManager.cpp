/*
 * Plays a promotion card from a single clock, the seconds played so far. Starting it picks a
 * promotion, fills in the texts and pictures and poses everything at time zero; each focused frame
 * then advances the clock and poses the card again. Every pose is worked out from the time alone,
 * so no movement builds up from frame to frame. The skip and close controls divide the clock at
 * the video's length and both finish through one method, which reports the result, while
 * cancelling reports nothing.
 */
#include "screens/AdInterfaceManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/ShopCatalogue.hpp"
#include "race/TrackManager.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

namespace screens {

namespace {

using platform::Vec2;
using platform::Vec3;

constexpr float twoPi = 6.2831853f;
/// The road thumbnail's scale: world units x 100 x this = stage units.
constexpr float roadThumbScale = 0.36f;
/// Seconds a miniature rider takes for one lap of its track.
constexpr float trackLapTime = 4.2f;
/// How far behind each other the dust puffs were dropped, seconds.
constexpr float puffSpacing = 0.1f;

// A missing holder, or one without a text, is passed over, so the callers need no checks of their
// own.
void setText(platform::Object* holder, const std::string& value)
{
    if (holder != nullptr) {
        if (auto* text = holder->get<platform::Text>()) {
            text->setText(value);
        }
    }
}

void setSprite(platform::Object* holder, const platform::SpriteSheet* sheet,
               const std::string& name)
{
    if (holder == nullptr || sheet == nullptr) {
        return;
    }
    if (auto* image = holder->get<platform::Image>()) {
        image->setSprite(sheet->find(name));
    }
}

void setAlpha(platform::Object* holder, float alpha)
{
    if (holder == nullptr) {
        return;
    }
    // Only the alpha is replaced; the image keeps its own tint.
    if (auto* image = holder->get<platform::Image>()) {
        platform::Color c = image->color();
        c.a = alpha;
        image->setColor(c);
    }
}

void place(platform::Object* holder, Vec2 at, float rotation, float scale)
{
    if (holder == nullptr) {
        return;
    }
    holder->setLocalPosition({at.x, at.y, 0.0f});
    holder->setLocalRotation(rotation);
    holder->setLocalScale({scale, scale, scale});
}

/// The turn of a picture that points up (+y) when it moves along `d`.
float headingOf(Vec2 d)
{
    // The angle of a vector counts from +x while the picture points to +y, hence the quarter turn
    // taken off: moving up gives 90 - 90 = 0, moving right gives -90.
    return std::atan2(d.y, d.x) * platform::radToDeg - 90.0f;
}

/// A figure eight across the stage, `u` in 0..1 per loop.
Vec2 figureEight(float u)
{
    const float a = twoPi * u;
    // The product of sine and cosine swings twice per loop, which crosses the path in the middle.
    // It spans 135 to either side and 75 above and below y = -10; at u = 0.25 the point is (135,
    // -10).
    return {135.0f * std::sin(a), 150.0f * std::sin(a) * std::cos(a) - 10.0f};
}

/// Ease out and back in, 0..1 over 0..1: a soft pulse.
float pulse(float u)
{
    // Zero at both ends and 1 at u = 0.5, so repeating it leaves no jump.
    return 0.5f - 0.5f * std::cos(twoPi * u);
}

} // namespace

const std::vector<AdInterfaceManager::Promo>& AdInterfaceManager::promos()
{
    /// What the card says of a shop item beyond the catalogue: a track goes by the name of the
    /// place (the shop's tile shows its picture alone), and each item has a line of sales talk.
    struct Pitch {
        std::int32_t invNr;
        const char* name;
        const char* line;
    };
    // The order here is the order of promotion. A null name means that the catalogue's title is
    // used.
    static constexpr Pitch pitches[] = {
        {2002, nullptr, "Top hat, bow tie: pure class."},
        {1002, "Log Hairpins", "Tight bends over the river."},
        {3004, nullptr, "Leave hearts all over the road."},
        {2003, nullptr, "Propeller cap. Big brain."},
        {3002, nullptr, "Real clouds of beach sand."},
        {1003, "Cave Eight", "A figure eight under the rock."},
        {2004, nullptr, "Steal the win in a mask."},
        {3003, nullptr, "Kick up mud, leave them blind."},
        {2005, nullptr, "Arr! Sail past the pack."},
    };
    // Built once, on the first call, and kept, so references to its entries stay valid.
    static const std::vector<Promo> all = [] {
        std::vector<Promo> made;
        for (const Pitch& pitch : pitches) {
            const playerdata::CatalogueItem* item = playerdata::catalogueItem(pitch.invNr);
            assert(item != nullptr && "the house ad promotes an item the shop sells");
            const bool track = item->kind == Kind::Track;
            // A track carries its number and an empty picture name; the other kinds carry their
            // picture and track 0. The card's layout reads only the field that fits the kind.
            made.push_back({item->kind, item->stateKey(),
                            pitch.name != nullptr ? pitch.name : item->title, pitch.line,
                            item->price, track ? playerdata::trackOf(item->invNr) : 0,
                            track ? "" : item->picture});
        }
        return made;
    }();
    return all;
}

std::size_t AdInterfaceManager::pickPromo()
{
    const auto& all = promos();
    // The next one in turn that the player has not bought yet; all bought, simply the next.
    for (std::size_t step = 0; step < all.size(); ++step) {
        // The search wraps round: with nine promotions and nextPromo at 7 it tries 7, 8, 0, 1 and
        // so on. If 8 is taken, nextPromo becomes 9, which the remainder brings back to 0 on the
        // next call.
        const std::size_t nr = (nextPromo + step) % all.size();
        if (!ownsItem || !ownsItem(all[nr].stateKey)) {
            nextPromo = nr + 1;
            return nr;
        }
    }
    const std::size_t nr = nextPromo % all.size();
    nextPromo = nr + 1;
    return nr;
}

// The promotion is chosen before the layout, which reads it through promo(). From here until the
// card ends, `up` lets the frames run.
void AdInterfaceManager::play(platform::AdResultCallback done)
{
    onDone = std::move(done);
    promoNr = pickPromo();
    playedFor = 0.0f;
    up = true;
    layOut();
    object().setActive(true);
    // Poses the card at time zero at once, so that the last pose of an earlier showing does not
    // stay on screen.
    animate(0.0f);
    if (jingle != nullptr && (!soundOn || soundOn())) {
        jingle->play();
    }
}

void AdInterfaceManager::layOut()
{
    const Promo& p = promo();
    // Indexed by the value of the kind, so the names must stay in the order of the enumeration:
    // track, look, dust.
    static constexpr const char* kindNames[] = {"NEW TRACK", "NEW LOOK", "NEW DUST STYLE"};
    setText(kindTextObj, kindNames[static_cast<int>(p.kind)]);
    setText(nameTextObj, p.title);
    setText(lineTextObj, p.line);
    setText(priceTextObj, std::to_string(p.price));
    if (trackShowObj != nullptr) {
        trackShowObj->setActive(p.kind == Kind::Track);
    }
    if (lookShowObj != nullptr) {
        lookShowObj->setActive(p.kind == Kind::Look);
    }
    if (dustShowObj != nullptr) {
        dustShowObj->setActive(p.kind == Kind::Dust);
    }
    // Every showing starts with skip on and close off, whatever the last one left behind; the
    // animation swaps them when the time is up.
    setActive(skipBtnObj, true);
    setActive(closeBtnObj, false);
    setActive(pausedObj, false);

    switch (p.kind) {
    case Kind::Track: {
        setSprite(trackRoadObj, roadsSheet, "track" + std::to_string(p.track) + "_road");
        setSprite(trackRiderObj, looksSheet, "look01Neutral");
        // Emptied first, so a track without sensors falls back to the figure eight instead of
        // driving the previous track's route.
        route.clear();
        // The cast makes a negative number huge, so the one comparison rejects indices on both
        // sides of the range.
        platform::Object* track =
            tracksAllObj != nullptr &&
                    static_cast<std::size_t>(p.track) < tracksAllObj->children().size()
                ? tracksAllObj->children()[static_cast<std::size_t>(p.track)].get()
                : nullptr;
        const race::TrackManager* trackMgr =
            track != nullptr ? track->get<race::TrackManager>() : nullptr;
        if (platform::Object* sensors = trackMgr != nullptr ? trackMgr->sensorsObj : nullptr) {
            for (const auto& sensor : sensors->children()) {
                const Vec3 w = sensor->position();
                // Each world unit becomes 100 x 0.36 = 36 stage units: a sensor at (2, -3) gives
                // the point (72, -108).
                route.push_back({w.x * 100.0f * roadThumbScale, w.y * 100.0f * roadThumbScale});
            }
        }
        break;
    }
    case Kind::Look:
        setSprite(lookPortraitObj, uiSheet, p.image);
        setSprite(lookRiderObj, looksSheet, std::string(p.image) + "Left");
        break;
    case Kind::Dust:
        setSprite(dustRiderObj, looksSheet, "look01Neutral");
        for (platform::Object* puff : dustPuffs) {
            setSprite(puff, particlesSheet, p.image);
        }
        setSprite(dustIconObj, shopSheet, p.image);
        break;
    }
}

void AdInterfaceManager::setActive(platform::Object* holder, bool on)
{
    if (holder != nullptr) {
        holder->setActive(on);
    }
}

void AdInterfaceManager::frame()
{
    if (!up) {
        return;
    }
    // A phone call or another window takes the player away: the video waits for them.
    const bool focused = scene().input().hasFocus();
    // Set before the early return, so the notice appears while the clock is held and goes away on
    // the first focused frame.
    setActive(pausedObj, !focused);
    if (!focused) {
        return;
    }
    playedFor += scene().time().unscaledDeltaTime;
    animate(playedFor);
}

Vec2 AdInterfaceManager::routeAt(float u) const
{
    // One point or none makes no loop to follow.
    if (route.size() < 2) {
        return figureEight(u);
    }
    // Catmull-Rom through the sensors' middles, so the miniature rider rounds the bends.
    const float f = u * static_cast<float>(route.size());
    // Signed, because the point before the first has index -1, which an unsigned type could not
    // hold.
    const auto n = static_cast<std::ptrdiff_t>(route.size());
    const auto i = static_cast<std::ptrdiff_t>(std::floor(f));
    // The whole part of f picks the segment and s is the way along it: with eight points and u =
    // 0.3, f is 2.4, so the rider is 0.4 of the way from point 2 to point 3.
    const float s = f - std::floor(f);
    const auto at = [&](std::ptrdiff_t k) {
        // The remainder of a negative number is negative, so n is added before the second one:
        // with eight points, -1 becomes 7 and 9 becomes 1. This closes the route into a loop.
        return route[static_cast<std::size_t>(((k % n) + n) % n)];
    };
    const Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float s2 = s * s, s3 = s2 * s;
    const auto blend = [&](float a, float b, float c, float d) {
        // At s = 0 this gives b and at s = 1 it gives c, so the curve passes through every sensor
        // and neighbouring segments meet.
        return 0.5f * (2.0f * b + (-a + c) * s + (2.0f * a - 5.0f * b + 4.0f * c - d) * s2 +
                       (-a + 3.0f * b - 3.0f * c + d) * s3);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

// Works for any time, including times past the video's length, since the card keeps moving until
// it is closed.
void AdInterfaceManager::animate(float t)
{
    const float progress = std::clamp(t / videoLength, 0.0f, 1.0f);
    if (progressFillObj != nullptr) {
        // The bar never gets narrower than one unit, even at time zero.
        const float w = std::max(progressWidth * progress, 1.0f);
        if (auto* bar = progressFillObj->get<platform::Image>()) {
            bar->setSize({w, bar->size().y});
        }
        // Moves the centre of the bar as it grows, so its left edge stays put: at half of 560 the
        // width is 280 and the centre -140, which leaves the edge at -280.
        progressFillObj->setLocalPosition({(w - progressWidth) * 0.5f, 0.0f, 0.0f});
    }
    if (t < videoLength) {
        // Rounded up, so the count runs from 5 down to 1 and never shows 0 while the video still
        // plays.
        const int left = static_cast<int>(std::ceil(videoLength - t));
        setText(countdownTextObj, "ends in " + std::to_string(left) + " s");
    } else {
        setText(countdownTextObj, "Thank you!");
        // The skip control's own state makes the swap happen once per showing.
        if (skipBtnObj != nullptr && skipBtnObj->activeSelf()) {
            setActive(skipBtnObj, false);
            setActive(closeBtnObj, true);
        }
    }
    // The shop's backdrop breathes slowly behind everything.
    if (backdropObj != nullptr) {
        // Ranges from 1.01 to 1.07, so the backdrop never shrinks below its full size.
        const float zoom = 1.04f + 0.03f * std::sin(t * 0.9f);
        backdropObj->setLocalScale({zoom, zoom, 1.0f});
    }
    // The stage pops in over the first half second.
    if (stageObj != nullptr) {
        const float in = std::clamp(t / 0.45f, 0.0f, 1.0f);
        // Starts at 0, overshoots to about 1.05 at roughly 0.29 s and settles at exactly 1 after
        // 0.45 s, where the clamp holds it.
        const float back =
            1.0f + 2.2f * std::pow(in - 1.0f, 3.0f) + 1.2f * std::pow(in - 1.0f, 2.0f);
        stageObj->setLocalScale({back, back, 1.0f});
    }
    if (closeBtnObj != nullptr && closeBtnObj->activeSelf()) {
        const float beat = 1.0f + 0.06f * pulse(std::fmod(t, 1.0f));
        closeBtnObj->setLocalScale({beat, beat, 1.0f});
    }
    switch (promo().kind) {
    case Kind::Track:
        animateTrack(t);
        break;
    case Kind::Look:
        animateLook(t);
        break;
    case Kind::Dust:
        animateDust(t);
        break;
    }
}

void AdInterfaceManager::animateTrack(float t)
{
    // The whole track, gently panned and zoomed, with a rider lapping its real route.
    if (trackShowObj != nullptr) {
        const float zoom = 1.0f + 0.05f * std::sin(t * 0.7f);
        trackShowObj->setLocalScale({zoom, zoom, 1.0f});
    }
    const float u = std::fmod(t / trackLapTime, 1.0f);
    const Vec2 here = routeAt(u);
    // A second point slightly further on gives the direction of travel. It wraps like the first,
    // so at the end of the lap u = 0.998 looks ahead to 0.002.
    const Vec2 ahead = routeAt(std::fmod(u + 0.004f, 1.0f));
    place(trackRiderObj, here, headingOf(ahead - here), 1.0f);
}

void AdInterfaceManager::animateLook(float t)
{
    // The portrait hops and sways; a rider in the look circles it, stars twinkle round it.
    const float hop = std::fabs(std::sin(t * 3.2f));
    // At the bottom of a hop this is 0.94, at the top 1. Dividing the width and multiplying the
    // height by it keeps the area the same: about 1.44 by 1.27 on landing, 1.35 by 1.35 in the
    // air.
    const float squash = 1.0f - 0.06f * (1.0f - hop);
    if (lookPortraitObj != nullptr) {
        lookPortraitObj->setLocalPosition({0.0f, 20.0f + 34.0f * hop, 0.0f});
        lookPortraitObj->setLocalScale({1.35f / squash, 1.35f * squash, 1.0f});
        lookPortraitObj->setLocalRotation(6.0f * std::sin(t * 1.6f));
    }
    const float a = t * 1.7f;
    const Vec2 circle{175.0f * std::cos(a), -30.0f + 205.0f * std::sin(a)};
    // The derivative of the position without its factor 1.7, which would change the length but not
    // the heading.
    const Vec2 velocity{-175.0f * std::sin(a), 205.0f * std::cos(a)};
    place(lookRiderObj, circle, headingOf(velocity), 1.0f);
    const auto count = static_cast<float>(std::max<std::size_t>(lookSparkles.size(), 1));
    for (std::size_t i = 0; i < lookSparkles.size(); ++i) {
        // Each star's share of the circle also shifts its twinkle, so they do not all flash
        // together. They drift against the rider's direction.
        const float k = static_cast<float>(i) / count;
        const float angle = twoPi * k - t * 0.6f;
        const float twinkle = pulse(std::fmod(t * 0.8f + k, 1.0f));
        place(lookSparkles[i], {150.0f * std::cos(angle), 30.0f + 150.0f * std::sin(angle)},
              t * 40.0f + 90.0f * k, 0.35f + 0.4f * twinkle);
        setAlpha(lookSparkles[i], 0.3f + 0.7f * twinkle);
    }
}

void AdInterfaceManager::animateDust(float t)
{
    // A rider draws a figure eight and leaves the dust style behind it, puff by puff.
    const float loop = 3.0f;
    const auto at = [loop](float time) { return figureEight(std::fmod(time / loop, 1.0f)); };
    // A whole loop more changes no position, but keeps the times of the puffs behind the rider
    // positive at the start, so the trail is there from the first frame.
    const Vec2 here = at(t + loop);
    const Vec2 ahead = at(t + loop + 0.02f);
    place(dustRiderObj, here, headingOf(ahead - here), 1.0f);
    const auto count = static_cast<float>(std::max<std::size_t>(dustPuffs.size(), 1));
    for (std::size_t i = 0; i < dustPuffs.size(); ++i) {
        // The age grows as fast as the clock, so a puff stands still for 0.1 s and then jumps to
        // the next drop point, where its neighbour takes over its old place. At t = 0.25 the first
        // puff is 0.15 s old and lies where the rider was at 0.10.
        const float age = puffSpacing * static_cast<float>(i + 1) + std::fmod(t, puffSpacing);
        const float k = age / (puffSpacing * count);
        place(dustPuffs[i], at(t + loop - age), 40.0f * age, 0.6f + 0.9f * k);
        // The last puff's k is 1 or more, so the clamp holds it at zero alpha; the one before it
        // fades out just as it reaches that point.
        setAlpha(dustPuffs[i], std::clamp(1.0f - k, 0.0f, 1.0f) * 0.9f);
    }
}

void AdInterfaceManager::skipBtn()
{
    // Skip counts only before the video's length and close only from it onwards, so a late tap on
    // the wrong control does nothing.
    if (up && playedFor < videoLength) {
        end(platform::AdResult::Skipped);
    }
}

void AdInterfaceManager::closeBtn()
{
    if (up && playedFor >= videoLength) {
        end(platform::AdResult::Finished);
    }
}

void AdInterfaceManager::cancel()
{
    // Dropped without being called: whoever cancels gets no result through the callback.
    onDone = nullptr;
    if (up) {
        up = false;
        object().setActive(false);
    }
}

void AdInterfaceManager::end(platform::AdResult result)
{
    up = false;
    if (jingle != nullptr) {
        jingle->stop();
    }
    object().setActive(false);
    // Moved out and cleared before the call, with the card already down, so a callback that starts
    // the next card can store its own without it being wiped here.
    platform::AdResultCallback done = std::move(onDone);
    onDone = nullptr;
    if (done) {
        done(result);
    }
}

} // namespace screens
