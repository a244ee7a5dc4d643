#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace playerdata {

/// What a shop item is.
enum class ShopKind : std::uint8_t { Track, Look, Dust };

/// One item the shop sells: the one place its title and price are written. The shop's shelves,
/// the house ad, the track picker and the race shortcut all read it from here.
struct CatalogueItem {
    ShopKind kind;
    /// The inventory number: 1000 + the track's number from 1, 2000 + the look's, 3000 + the
    /// dust style's.
    std::int32_t invNr;
    std::int32_t price;
    /// The title on the item's tile.
    const char* title;
    /// The picture's name in the kind's sprite sheet, also stored as the kind's active item.
    const char* picture;

    /// The store key of the item's state (0 not bought, 1 bought, 2 active): "shp2002".
    std::string stateKey() const { return "shp" + std::to_string(invNr); }
    /// The kind as the shop's records name it: "track", "look" or "smoke".
    const char* kindName() const;
};

/// The whole catalogue, shelf by shelf (tracks, looks, dust styles) in shelf order; the first
/// item of each shelf is the free one a new player has.
std::span<const CatalogueItem> shopCatalogue();

/// The item of that inventory number, or nullptr.
const CatalogueItem* catalogueItem(std::int32_t invNr);

/// The shop's item for track `track` (from 0), or nullptr past the last track.
const CatalogueItem* trackItem(std::int32_t track);
/// The track (from 0) a track item's inventory number stands for.
std::int32_t trackOf(std::int32_t invNr);

} // namespace playerdata
