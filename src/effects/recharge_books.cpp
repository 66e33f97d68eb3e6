// Two spells that act on an item chosen from the pack: recharging a wand,
// which may break it, and opening a spell book's page on the console to cast
// one of its spells.  The inventory's choice calls them with the item in
// CurItem and its pack slot in InvRowItems(SelectedRow).
#include <algorithm>
#include <string>

#include "content/item_kinds.h"
#include "content/pile.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/window_link.h"
#include "effects/ability_ops.h"
#include "effects/use_handlers.h"
#include "platform/text.h"
#include "world/ability_use.h"

namespace mv {

namespace {

constexpr Integer kRechargeTime = 2400;
constexpr Byte kWandExplodes = 2;
constexpr Single kExplodeBelow = 0.35f;

// The pack slot of the chosen row; 0 when the row names none (the equipment
// view names equipment slots, which are no pack slots).
Integer ChosenPackSlot(const Game& g) {
  const CoreState& c = g.core;
  if (c.InvMode == kInvEquipment) return 0;
  const Integer row = c.SelectedRow;
  if (row < 1 || row >= static_cast<Integer>(c.InvRowItems.size())) return 0;
  const Integer slot = c.InvRowItems[static_cast<std::size_t>(row)];
  return slot >= 1 ? slot : Integer{0};
}

// Whether pack slot `slot` still holds an item of the chosen one's kind: a
// slot that does not is neither written nor emptied.
bool SlotHolds(const Game& g, Integer slot, const ItemRecord& it) {
  return slot >= 1 && it.Kind != 0 && g.player.Pack.Slot(slot).Kind == it.Kind;
}

// Shop goods are bought before anything is done to them, as every item verb
// refuses them: nothing is spent.
bool Unpaid(Game& g) {
  if ((g.items.CurItem.StatusBits & kItemUnpaid) == 0) return false;
  ShowMessage(g, "Сначала купи это!", 0);
  return true;
}

// The wand in OtherItem bursts by its own member (it leaves the pack there).
// A kind naming no member gets the registry's bug line, and nothing bursts.
void Explode(Game& g) {
  ShowMessage(g, "Жезл не выдержал перезарядки.", kMsgMoreAfter);
  const ItemKind& kind = g.items.Kind(g.items.OtherItem.Kind);
  g.effects.Ops.Call(UseHandlerName(kind.UseHandler), kWandExplodes);
}

// The chance of a recharge: (0.25 IN + L - 2) q / (K (C + 3) + 2).  Charges
// below 0 count as none; the divisor is an Integer of at least 2.
Single RechargeChance(Game& g, const ItemRecord& wand, Single q) {
  const PlayerData& p = g.player;
  const Integer IN = p.Atr(kAtrIN, kAtrTotal);
  const Integer L = p.Level;
  const long long K = g.items.Kind(wand.Kind).Level;
  const long long C = std::max<long long>(wand.Charges, 0);
  const Integer divisor = std::max<Integer>(IntegerOf(K * (C + 3) + 2), 2);
  return (0.25f * static_cast<Single>(IN) + static_cast<Single>(L) - 2.0f) * q / static_cast<Single>(divisor);
}

void Charge(Game& g) {
  ItemsState& items = g.items;
  const PlayerData& p = g.player;
  ItemRecord& wand = items.CurItem;
  ShowMessage(g, "Тебе удалось зарядить жезл.", 0);
  const long long K = items.Kind(wand.Kind).Level;
  long long added = 1;
  if (static_cast<long long>(p.Atr(kAtrIN, kAtrTotal)) + 10LL * p.Level - 45 > 20 * K)
    added = 2 + IntFloor(LuckRnd(g, 0) * 2.0f);
  wand.Charges = IntegerOf(static_cast<long long>(wand.Charges) + added);
  wand.StatusBits = static_cast<Integer>(wand.StatusBits | kItemRecharged);
  wand.Known = static_cast<Byte>(wand.Known | kKnowCharges);
  if (SlotHolds(g, items.AuxItemPos, wand)) g.player.Pack.SetItem(g, items.AuxItemPos, wand);
}

void Recharge(Game& g) {
  ItemsState& items = g.items;
  const Integer slot = ChosenPackSlot(g);
  // Only a wand from the pack: nothing is spent on anything else.
  if (slot == 0 || items.Kind(items.CurItem.Kind).ItemClass != kClassWand) {
    ShowMessage(g, "Это не жезл!", 0);
    return;
  }
  if (Unpaid(g)) return;
  items.AuxItemPos = slot;
  items.OtherItem = items.CurItem;
  const Single q = 0.4f + 0.1f * static_cast<Single>(items.CurItem.Blessing);

  if ((items.CurItem.StatusBits & kItemRecharged) != 0) {
    // A wand takes one recharge only.
    Explode(g);
  } else {
    const Single r = LuckRnd(g, -5);
    if (RechargeChance(g, items.CurItem, q) > r) {
      Charge(g);
    } else if (kExplodeBelow > LuckRnd(g, 5)) {
      Explode(g);
    } else {
      ShowMessage(g, "Жезл не выдержал перезарядки и разрушился.", 0);
      if (SlotHolds(g, slot, items.CurItem)) g.player.Pack.Remove(g, slot, -1);
    }
  }
  // The time first, then the mana and the reload.
  PassTime(g, kRechargeTime);
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
}

bool IsSpellBook(const ItemKind& kind) {
  return kind.ItemClass == kClassBook && text::EqualNoCase(UseHandlerName(kind.UseHandler), "Spells");
}

// The book's page for casting from it.  It spends nothing: the spell chosen
// there is used through UseAbility and pays for itself.
void BookCast(Game& g) {
  ItemsState& items = g.items;
  const Integer slot = ChosenPackSlot(g);
  const ItemKind& kind = items.Kind(items.CurItem.Kind);
  // Anything else's value list would be read as spells, and the wear would
  // fall on whatever the slot holds.
  if (slot == 0 || !IsSpellBook(kind) || !SlotHolds(g, slot, items.CurItem)) {
    ShowMessage(g, "Это не книга заклинаний!", 0);
    return;
  }
  if (Unpaid(g)) return;
  items.WorkKind = kind;
  items.AuxItemPos = slot;
  if (!g.window || !g.window->ShowBookPage(slot)) return;
  ShowMessage(g, "|yA..S |q - прочитать заклинание\r\n", kMsgNoLog);
  ShowMessage(g, "|yShift + A..S |q - информация о заклинании", kMsgNoLog);
}

}  // namespace

void RegisterRechargeBooks(Game& g) {
  AbilityControl& a = g.effects.Abilities;
  a.Register("Recharge", [&g](Integer&, Integer&) { Recharge(g); });
  a.Register("BookCast", [&g](Integer&, Integer&) { BookCast(g); });
}

}  // namespace mv
