// Putting on the item chosen for an empty equipment slot, and the end of a
// weapon brand, which gives the right-hand weapon its old affixes back.
#include <array>
#include <string>

#include "content/item_kinds.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/messages.h"
#include "effects/item_ops.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr Byte kShieldClass = kClassArmour;  // a hand item of the armour class is a shield
constexpr Long kNoClassHidden = 0;

struct LauncherNeed {
  Byte Family;
  const char* Refusal;
};
// The ammunition families and what each one says without its launcher.
constexpr std::array<LauncherNeed, 4> kLauncherNeeds{{
    {kLauncherBow, "Для этого нужен лук!"},
    {kLauncherCrossbow, "Для этого нужен арбалет!"},
    {kLauncherSling, "Для этого нужна праща!"},
    {kLauncherThrown, "Это нужно кидать вручную!"},
}};

const char* LauncherRefusal(Byte family) {
  for (const LauncherNeed& n : kLauncherNeeds)
    if (n.Family == family) return n.Refusal;
  return nullptr;
}

// Whether an item made for slot k may go into slot s: hand items into
// either hand, rings onto either hand.
bool SlotFits(Byte k, Integer s) {
  return k == s || (k == kEquipRightHand && s == kEquipLeftHand) || (k == kEquipLeftHand && s == kEquipRightHand) ||
         (k == kSlotRing && s == kSlotRing + 1);
}

// The refusal the two hands give an item for slot 6 or 7; nullptr when it fits.
// A weapon for the left hand goes to an empty right hand first.
const char* HandsRefusal(Game& g, const ItemKind& kind) {
  Integer& s = g.core.PutOnSlot;
  const PlayerData& p = g.player;
  if (p.GetEquip(kEquipRightHand).Kind == 0 && kind.ItemClass == kClassWeapon && s == kEquipLeftHand)
    s = kEquipRightHand;
  const ItemRecord other = p.GetEquip(s == kEquipRightHand ? kEquipLeftHand : kEquipRightHand);
  if (other.Kind == 0) return nullptr;
  const ItemKind& otherKind = g.items.Kind(other.Kind);
  if (otherKind.Slot == kEquipLeftHand) return "У тебя обе руки заняты!";
  if (kind.Slot == kEquipLeftHand) return "Ты не можешь использовать двуручное оружие в одной руке!";
  if (kind.ItemClass == kShieldClass && otherKind.ItemClass == kShieldClass)
    return "Ты не можешь взять два щита одновременно!";
  return nullptr;
}

// The refusal for ammunition of family m: the worn launcher must be of its
// family; without one, the launched families cannot be worn.
const char* AmmoRefusal(Game& g, Byte m) {
  const ItemRecord launcher = g.player.GetEquip(kEquipLauncher);
  if (launcher.Kind != 0) return g.items.Kind(launcher.Kind).Skill == m ? nullptr : LauncherRefusal(m);
  return m == kLauncherThrown ? nullptr : LauncherRefusal(m);
}

// The equipment view again, with the filled slot highlighted.
void ShowEquipment(Game& g) {
  CoreState& c = g.core;
  if (g.window) g.window->SetInventoryTitle("Экипировка");
  c.InvMode = kInvEquipment;
  g.piles.InvMask = kNoClassHidden;
  c.ViewedPile = &g.player.Pack;
  c.SelectedRow = c.PutOnSlot;
  c.PendingAction = "None";
  if (g.window) g.window->ShowInventory();
  c.InvPileStart = g.player.Pack.FIP;
  if (g.window) g.window->InventoryViewPile(c.InvPileStart);
}

}  // namespace

void PutOn(Game& g, Byte /*MMM*/) {
  CoreState& c = g.core;
  PlayerData& p = g.player;
  ItemRecord& cur = g.items.CurItem;
  // Only a damaged recording names a slot that is no empty slot, or a row
  // whose pack slot does not hold the item: nothing changes then.
  if (c.PutOnSlot < 1 || c.PutOnSlot > kEquipSlots || p.GetEquip(c.PutOnSlot).Kind != 0) return;
  if (c.SelectedRow < 1 || c.SelectedRow >= static_cast<Integer>(c.InvRowItems.size())) return;
  const Integer packSlot = c.InvRowItems[static_cast<std::size_t>(c.SelectedRow)];
  const ItemRecord& inPack = p.Pack.Slot(packSlot);
  if (cur.Kind == 0 || inPack.Kind != cur.Kind || cur.Count < 1 || inPack.Count < cur.Count) return;

  g.items.WorkKind = g.items.Kind(cur.Kind);
  // ItemTitle reuses WorkKind: the rules read their own copy.
  const ItemKind kind = g.items.WorkKind;
  const char* refusal = nullptr;
  if ((cur.StatusBits & kItemUnpaid) != 0) {
    refusal = "Сначала купи это!";
  } else if (!SlotFits(kind.Slot, c.PutOnSlot)) {
    refusal = "Это используется по другому назначению!";
  } else if (c.PutOnSlot == kEquipRightHand || c.PutOnSlot == kEquipLeftHand) {
    refusal = HandsRefusal(g, kind);
  } else if (c.PutOnSlot == kEquipAmmo) {
    refusal = AmmoRefusal(g, kind.Skill);
  }
  if (refusal != nullptr) {
    ShowMessage(g, refusal, 0);
    return;
  }

  // One item of a stack is worn; ammunition goes in as the whole stack.
  if (c.PutOnSlot != kEquipAmmo) cur.Count = 1;
  p.Pack.Remove(g, packSlot, cur.Count);
  if ((kind.Flags & kKindSelfCursing) != 0) {
    ShowMessage(g, ItemTitle(g, cur) + " на пару секунд окружается красным сиянием.", kMsgMoreAfter);
    cur.Blessing = kCursed;
    cur.Known = static_cast<Byte>(cur.Known | kKnowBlessing);
  }
  p.SetEquip(c.PutOnSlot, cur);
  ShowEquipment(g);
}

void RemBrand(Game& g, Integer /*a*/, Integer b, Integer c, Integer /*d*/) {
  // The weapon may have been taken off or lost since the brand: then there
  // is nothing to give the affixes back to.
  if (g.player.GetEquip(kEquipRightHand).Kind != 0) {
    ShowMessage(g, "Твоё оружие вернулось в нормальное состояние.", 0);
    ItemRecord& cur = g.items.CurItem;
    cur = g.player.GetEquip(kEquipRightHand);
    cur.Prefix = static_cast<Byte>(b);
    cur.Suffix = static_cast<Byte>(c);
    g.player.SetEquip(kEquipRightHand, cur);
  }
  RemoveSelf(g);
}

void RegisterWear(Game& g) {
  g.effects.Ops.Register("PutOn", [&g](Byte MMM) { PutOn(g, MMM); });
  g.effects.Events.Register("RemBrand", [&g](Integer a, Integer b, Integer c, Integer d) { RemBrand(g, a, b, c, d); });
}

}  // namespace mv
