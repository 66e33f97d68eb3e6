// What the player carries: the pack's events keep the carried weight, turn
// picked-up coins into money and put matching ammunition straight into the
// ammunition slot; the equipment slots move their items' weight.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game.h"
#include "core/items.h"
#include "core/messages.h"
#include "player/player.h"

namespace mv {

namespace {

bool ValidSlot(int Slot) { return Slot >= 1 && Slot <= kEquipSlots; }

}  // namespace

Long PlayerData::ItemWeight(const ItemRecord& item, Long count) const {
  const Game& g = *game_;
  const Single factor = item.Material >= 1 && item.Material <= kMaterialCount
                            ? g.records.MaterialTable[item.Material].WeightFactor
                            : 1.0f;
  // The piece is rounded before it is multiplied.
  const Single piece = static_cast<Single>(g.items.Kind(item.Kind).Weight) * factor;
  const long long w = static_cast<long long>(RoundEven(static_cast<double>(piece))) * count;
  return static_cast<Long>(
      std::clamp<long long>(w, std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
}

void PlayerData::Pack_Adding(Integer ItAdr, Long Quantity) {
  Game& g = *game_;
  const ItemRecord item = Pack.GetItem(g, ItAdr);
  Weight(ItemWeight(item, Quantity));
  ItemRecord& ammo = Equipment[kEquipAmmo];
  if (item.Kind == kMoneyKind) {
    Money(Quantity);
    Pack.Remove(g, ItAdr, Quantity);  // its Removing event takes the weight off again
  } else if (CanStack(g, ammo, item)) {
    ammo.Count = static_cast<Long>(std::min<long long>(static_cast<long long>(ammo.Count) + Quantity,
                                                       std::numeric_limits<Long>::max()));
    Weight(ItemWeight(item, Quantity));  // the pieces now in the slot
    Pack.Remove(g, ItAdr, Quantity);     // ... and the pack's share off
  }
}

void PlayerData::Pack_Removing(Integer ItAdr, Long Quantity) {
  Game& g = *game_;
  Weight(-ItemWeight(Pack.GetItem(g, ItAdr), Quantity));
}

ItemRecord PlayerData::GetEquip(int Slot) const {
  if (!ValidSlot(Slot)) return ItemRecord{};
  return Equipment[static_cast<std::size_t>(Slot)];
}

bool PlayerData::TwoWeapons() const {
  const Game& g = *game_;
  const ItemRecord& right = Equipment[kEquipRightHand];
  const ItemRecord& left = Equipment[kEquipLeftHand];
  return right.Kind != 0 && left.Kind != 0 && g.items.Kind(right.Kind).ItemClass == kClassWeapon &&
         g.items.Kind(left.Kind).ItemClass == kClassWeapon;
}

bool PlayerData::CanShoot() const { return Equipment[kEquipLauncher].Kind != 0; }

}  // namespace mv
