#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "scenery/FanPlace.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class Object;
class SpriteSheet;
} // namespace platform

namespace scenery {

/// The crowd of one track: fans in the field's colours beside the road, more of them the higher
/// the level, and on the cave track (index 2) the grandpa. Every track carries one, on a child
/// of the track object; the race manager calls `makeFans` at each level load and
/// `clearFansList` whenever the race is left.
///
/// Ownership: the component makes the fan copies and the grandpa copy as children of its own
/// object and destroys them again; the templates, the sheet and the tables belong to the scene.
/// A name kept from the original design: docs/names.md says what it is.
class AudienceManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Builds the crowd of level `_lvl` (from 1) on track `_trackNr` (0, 1 or 2) after clearing
    /// the previous one. `_opponent` is the race's riders, the player's last; the grandpa watches
    /// them. Returns true.
    bool makeFans(std::int32_t _lvl, std::int32_t _trackNr,
                  const std::vector<platform::Object*>& _opponent);
    /// Destroys every fan copy (in the order made) and the grandpa copy. Returns true.
    bool clearFansList();
    /// Big-fan sprite name of a colour type (types past 7 give the last colour).
    static std::string_view getBigFanSpriteName(int _nrFan);

    /// The fans of the current crowd, in the order made; valid until the next clear.
    const std::vector<platform::Object*>& getFansList() const { return fansList; }
    /// The grandpa of the current crowd, or null.
    platform::Object* getTmpGrandpa() const { return tmpGrandpa; }
    /// Number of fan colours of the current crowd (types 0 .. range - 1).
    std::int32_t getTypeFansRange() const { return typeFansRange; }

    // Scene data, set by the scene builder.
    /// Holds the fan sprites of BananasTypesFans; not owned.
    const platform::SpriteSheet* fansAtlas = nullptr;
    /// Fan templates: their root carries the SpriteRenderer that shows the fan.
    platform::Template fanBigPre;
    platform::Template fanSmallPre;
    /// Grandpa template: its root carries the GrandpaManager and stands at its own place
    /// relative to this object.
    platform::Template grandpaPre;
    /// The placement tables of the log track (index 1) and of the cave track (index 2).
    std::vector<FanPlace> fansTrack2Places;
    std::vector<FanPlace> fansTrack3Places;

  private:
    /// Fans along the beach's bottom stand.
    void fansDownStand0(std::int32_t _lvl);
    /// Kids up the beach's right side, with a gap for the middle of the track.
    void fansKidsRight(std::int32_t _lvl);
    /// Kids up the beach's left side.
    void fansKidsLeft(std::int32_t _lvl);
    void makeFansTrack2(std::int32_t _lvl);
    void makeFansTrack3(std::int32_t _lvl);
    void makeGrandpa(const std::vector<platform::Object*>& _opponent);
    void makeOneFan(std::int32_t _lvl, std::int32_t _hwSize, float _posX, float _spreadPosX,
                    float _posY, float _spreadPosY, float _rotateZ, float _spreadRotateZ,
                    std::int32_t _orderInLayer);

    /// Each place is filled with probability level / 100; always from level 100 on.
    bool levelTest(std::int32_t _lvl) const;
    /// Makes a fan of a random colour of the crowd at a place turned by the quaternion value q
    /// (0, 0, q, 1): 2·atan(q) radians; without `_orderInLayer` it keeps the template's order.
    platform::Object& createFan(bool _small, float _x, float _y, float _q,
                                std::optional<std::int32_t> _orderInLayer);

    platform::Object* tmpGrandpa = nullptr;
    std::vector<platform::Object*> fansList;
    std::int32_t typeFansRange = 2;
};

} // namespace scenery
