#pragma once
// What the equipment and weapon-slot rules both see of a worn item: its kind
// as it truly is and as the player knows it, and the blessing factors.
#include <algorithm>
#include <cmath>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;

struct WornItem {
  ItemKind Base;       // the kind's record as the table holds it
  ItemKind TrueKind;   // changed by the material and both affixes
  ItemKind KnownKind;  // what the player knows; a disguise kind while unidentified
  Material Mat;        // the item's material (all factors 1.0 outside the table)
  int B = 1;           // the blessing that counts: 0 cursed, 1 uncursed, 2 blessed
  int KB = 1;          // the blessing as known
  bool Identified = false;
  bool MaterialKnown = false;
};

WornItem ViewWornItem(Game& g, const ItemRecord& item);

// Round (halves to even) and Int (down), the result cut into the Integer
// range; NaN gives 0.
inline Integer RoundInteger(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<Integer>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}
inline Integer FloorInteger(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<Integer>(std::clamp(std::floor(v), -32768.0, 32767.0));
}

}  // namespace mv
