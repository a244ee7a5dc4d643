#pragma once

#include "playerdata/ShopCatalogue.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace playerdata {

/// One item of the shop's catalogue: a track, a rider look or a dust style. A plain record; the
/// item's live state (0 not bought, 1 bought, 2 active) is kept in the store under "shp" + its
/// inventory number.
/// A name kept from the original design: docs/names.md says what it is.
class ShopStuff {
  public:
    ShopStuff(std::string _nameType, std::string _nameTitle, std::int32_t _price,
              std::int32_t _invNr, std::string _nameImage)
        : invNr(_invNr), price(_price), nameType(std::move(_nameType)),
          nameTitle(std::move(_nameTitle)), nameImage(std::move(_nameImage))
    {
    }
    /// The shelf's record of a catalogue item.
    explicit ShopStuff(const CatalogueItem& item)
        : ShopStuff(item.kindName(), item.title, item.price, item.invNr, item.picture)
    {
    }

    std::int32_t getTypeNr() const { return typeNr; }
    std::int32_t getInvNr() const { return invNr; }
    std::int32_t getPrice() const { return price; }
    /// "track", "look" or "smoke".
    const std::string& getNameType() const { return nameType; }
    const std::string& getNameTitle() const { return nameTitle; }
    /// The picture's name in the kind's sprite sheet, also stored as the kind's active item.
    const std::string& getNameImage() const { return nameImage; }
    /// Never kept up to date: the store holds the live state.
    std::int32_t getState() const { return state; }
    void setState(std::int32_t _nr) { state = _nr; }
    /// The store key of the item's state ("shp2002").
    std::string stateKey() const { return "shp" + std::to_string(invNr); }

  private:
    std::int32_t typeNr = 0;
    std::int32_t invNr = 0;
    std::int32_t price = 0;
    std::int32_t state = 0;
    std::string nameType;
    std::string nameTitle;
    std::string nameImage;
};

} // namespace playerdata
