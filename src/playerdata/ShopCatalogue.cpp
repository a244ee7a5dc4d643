/*
 * Holds the shop's items in one constant table and answers look-ups in it by inventory number or
 * by track. The table never changes at run time, so the span and pointers handed out stay valid
 * for the whole program.
 */
#include "playerdata/ShopCatalogue.hpp"

#include <array>

namespace playerdata {

namespace {

// Order matters within a kind: shelves keep it, and a shelf with no active item stored activates
// its first entry.
constexpr std::array catalogue{
    CatalogueItem{ShopKind::Track, 1001, 0, "track01", "track01"},
    CatalogueItem{ShopKind::Track, 1002, 1000, "track02", "track02"},
    CatalogueItem{ShopKind::Track, 1003, 2500, "track03", "track03"},
    CatalogueItem{ShopKind::Look, 2001, 0, "Normal", "look01"},
    CatalogueItem{ShopKind::Look, 2002, 750, "Gentleman", "look02"},
    CatalogueItem{ShopKind::Look, 2003, 3000, "Nerd", "look03"},
    CatalogueItem{ShopKind::Look, 2004, 5500, "Bandit", "look04"},
    CatalogueItem{ShopKind::Look, 2005, 8500, "Pirate", "look05"},
    CatalogueItem{ShopKind::Dust, 3001, 0, "Cartoon", "smoke01"},
    CatalogueItem{ShopKind::Dust, 3002, 1250, "Natural", "smoke02"},
    CatalogueItem{ShopKind::Dust, 3003, 3750, "Dirty", "smoke03"},
    CatalogueItem{ShopKind::Dust, 3004, 6500, "Candy", "smoke04"},
};

/// Tracks are catalogued from this inventory number on: track 0 is 1001.
constexpr std::int32_t firstTrackInvNr = 1001;

} // namespace

const char* CatalogueItem::kindName() const
{
    switch (kind) {
    case ShopKind::Track:
        return "track";
    case ShopKind::Look:
        return "look";
    case ShopKind::Dust:
        return "smoke";
    }
    return "";
}

std::span<const CatalogueItem> shopCatalogue()
{
    return catalogue;
}

const CatalogueItem* catalogueItem(std::int32_t invNr)
{
    for (const CatalogueItem& item : catalogue) {
        if (item.invNr == invNr) {
            return &item;
        }
    }
    return nullptr;
}

// Does no check of its own: a look's 2001 would give 1000, so test the kind first.
std::int32_t trackOf(std::int32_t invNr)
{
    return invNr - firstTrackInvNr;
}

const CatalogueItem* trackItem(std::int32_t track)
{
    const CatalogueItem* item = catalogueItem(firstTrackInvNr + track);
    // The kind test stops a large track number from reaching another kind: track 1000 gives 2001,
    // which is a look, so the result is nullptr.
    return item != nullptr && item->kind == ShopKind::Track ? item : nullptr;
}

} // namespace playerdata
