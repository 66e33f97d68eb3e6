// The use verbs: each checks the chosen item (CurItem, in pack slot
// InvRowItems(SelectedRow)), uses it up as its kind says and hands the effect
// to the member the kind names.  A member that acts at a target cell or on a
// second chosen item is called later, by the target prompt or the inventory
// window, and spends its own time; the others run here and the verb spends
// the time after them.
#include <algorithm>

#include "core/clock.h"
#include "core/formulas.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/messages.h"
#include "core/spawn.h"
#include "core/target_prompt.h"
#include "effects/item_ops.h"
#include "effects/use_handlers.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr int kSkillReading = 20;
// Player.MoveType of an action that used an item.
constexpr Byte kMoveUsedItem = 3;
// DipSource of items chosen in the equipment view.
constexpr Byte kFromEquipment = 10;
// UseMode of the effect members: none passed, used, poured over items.
constexpr Byte kUseNone = 0;
constexpr Byte kUseOn = 1;
constexpr Byte kUseDip = 2;
constexpr Integer kUseTime = 1000;
// A scroll's or book's value entries: entry 1 is 2 for one that stays when
// read; entry 2 is 1 for an effect at a target cell, 2 for one on a chosen item.
constexpr std::size_t kEntryKeep = 1;
constexpr std::size_t kEntryTarget = 2;
constexpr Integer kKeptWhenRead = 2;
constexpr Integer kAtTargetCell = 1;
constexpr Integer kOnChosenItem = 2;

Integer Clamp16(long long v) { return static_cast<Integer>(std::clamp<long long>(v, INT16_MIN, INT16_MAX)); }

// The pack slot of the chosen row (0 for a row out of range).
Integer ChosenSlot(const Game& g) {
  const Integer row = g.core.SelectedRow;
  if (row < 1 || row >= static_cast<Integer>(g.core.InvRowItems.size())) return 0;
  return g.core.InvRowItems[static_cast<std::size_t>(row)];
}

// Shop goods not yet paid for are refused by every verb.
bool Unpaid(Game& g) {
  if ((g.items.CurItem.StatusBits & kItemUnpaid) == 0) return false;
  ShowMessage(g, "Сначала купи это!", 0);
  return true;
}

// The checks every verb starts with: the class (its own refusal), then the
// payment.  Nothing changes when either refuses.
bool Refused(Game& g, bool classFits, const char* refusal) {
  if (!classFits) {
    ShowMessage(g, refusal, 0);
    return true;
  }
  return Unpaid(g);
}

Byte ClassOf(const Game& g, const ItemRecord& it) { return g.items.Kind(it.Kind).ItemClass; }

// How many items of a kind of this weight one potion wets.
Long WettedByOnePotion(Integer weight) {
  if (weight >= 31) return 1;
  if (weight >= 10) return 2;
  if (weight >= 3) return 4;
  return 6;
}

// Wetted items back where they go: an equipped item other than ammunition
// into its slot, the rest into the pack, and onto the player's cell what the
// pack cannot take.
void PutWettedBack(Game& g) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  if (items.DipSource == kFromEquipment && items.DipPlace != kEquipAmmo) {
    p.SetEquip(items.DipPlace, items.OtherItem);
    return;
  }
  if (p.Pack.AddItem(g, items.OtherItem, kMainPile) != 0) return;
  ShowMessage(g, "Тебе некуда это положить.", 0);
  PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), items.OtherItem, 0);
}

// The first choice of a dip: the items to wet, from the pack or the
// equipment view; then the potion is asked for.
void ChooseItemsToWet(Game& g) {
  ItemsState& items = g.items;
  CoreState& c = g.core;
  if (Unpaid(g)) return;
  items.OtherItem = items.CurItem;
  const Long wetted = WettedByOnePotion(items.Kind(items.CurItem.Kind).Weight);
  items.OtherItem.Count = wetted;
  items.CurItem.Count -= wetted;
  if (items.CurItem.Count > 0) {
    items.DipRest = items.CurItem;
  } else {
    items.OtherItem.Count = items.CurItem.Count + wetted;
    items.DipRest = items.EmptyItem;
  }
  if (c.InvMode == kInvEquipment) {
    items.DipSource = kFromEquipment;
    items.DipPlace = c.SelectedRow;
  } else {
    items.DipSource = 0;
    items.DipPlace = ChosenSlot(g);
  }
  OpenInventory(g, InvOpening{"Чем облить?", kInvPack, kOnlyPotions, false, 0, 1, "Dip"});
}

// The second choice of a dip: the potion poured over OtherItem.
void PourPotion(Game& g) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  if (Refused(g, ClassOf(g, items.CurItem) == kClassPotion, "Это не зелье!")) return;
  const std::string name = UseHandlerName(items.Kind(items.CurItem.Kind).UseHandler);
  if (!UseHandlerReady(g, name)) return;
  const Integer potionSlot = ChosenSlot(g);
  if (items.DipSource == kFromEquipment) {
    p.SetEquip(items.DipPlace, items.DipRest);
  } else if (items.DipPlace == potionSlot) {
    ShowMessage(g, "Нельзя полить бутылку из самой себя!", 0);
    return;
  } else {
    p.Pack.Remove(g, items.DipPlace, items.OtherItem.Count);
  }
  items.DipTitle = ItemTitle(g, items.OtherItem);
  ShowMessage(g, "Ты полил " + items.DipTitle + " зельем.", 0);
  p.Pack.Remove(g, potionSlot, 1);
  // The title above worked on the wetted items' kind.
  items.WorkKind = items.Kind(items.CurItem.Kind);
  g.effects.Ops.Call(name, kUseDip);
  PutWettedBack(g);
  p.MoveType = kMoveUsedItem;
  PassTime(g, kUseTime);
  PassTime(g, kUseTime);
}

}  // namespace

void Read(Game& g, Byte /*MMM*/) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  const Byte cls = ClassOf(g, items.CurItem);
  if (Refused(g, cls == kClassScroll || cls == kClassBook, "ЭТО ты прочитать не можешь!")) return;
  const ItemKind& kind = items.Kind(items.CurItem.Kind);
  const std::string name = UseHandlerName(kind.UseHandler);
  // A spell book names no member: its page is the console's.
  const bool spellBook = text::Lower(name) == "spells";
  if (!spellBook && !UseHandlerReady(g, name)) return;

  g.core.UsesLeft = -1;
  items.WorkKind = kind;
  p.MoveType = kMoveUsedItem;
  if (spellBook) {
    // Read for learning: the page of no pack slot.
    // The main window always has its console; without one the page has
    // nowhere to go.
    if (!g.window || !g.window->ShowBookPage(0)) {
      ReportBug(g, "Read: нет консоли для страницы книги");
      return;
    }
    ShowMessage(g, "|yA..S |q - выучить заклинание либо скастовать из книги\r\n", kMsgNoLog);
    ShowMessage(g, "|yShift + A..S |q - информация о навыке", kMsgNoLog);
    return;
  }
  if (kind.Res[kEntryKeep] != kKeptWhenRead) {
    p.Pack.Remove(g, ChosenSlot(g), 1);
    p.ChSkill(kSkillReading, SkillRate(g, kSkillReading) * 0.28f);
    items.WorkKind = kind;
  }
  const Integer target = kind.Res[kEntryTarget];
  if (target == kOnChosenItem) {
    items.OtherItem = items.CurItem;
    OpenInventory(g, InvOpening{"Выбери предмет", kInvPack, g.core.SavedInvMask, false, 0, 0, name});
    return;
  }
  if (target == kAtTargetCell) {
    OpenTargetPrompt(g, p.X, p.Y, name);
    return;
  }
  g.effects.Ops.Call(name, kUseNone);
  // Practised readers read faster.
  const Single level = g.records.SkillTable[kSkillReading].Level;
  PassTime(g, Clamp16(1080 - 40 * static_cast<long long>(IntFloor(level))));
}

void Drink(Game& g, Byte /*MMM*/) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  if (Refused(g, ClassOf(g, items.CurItem) == kClassPotion, "ЭТО ты выпить не можешь!")) return;
  const ItemKind& kind = items.Kind(items.CurItem.Kind);
  const std::string name = UseHandlerName(kind.UseHandler);
  if (!UseHandlerReady(g, name)) return;
  p.MoveType = kMoveUsedItem;
  items.WorkKind = kind;
  p.Pack.Remove(g, ChosenSlot(g), 1);
  p.Hunger(kind.Speed);
  g.effects.Ops.Call(name, kUseOn);
  PassTime(g, kUseTime);
}

void Dip(Game& g, Byte /*MMM*/) {
  if (g.items.OtherItem.Kind == 0)
    ChooseItemsToWet(g);
  else
    PourPotion(g);
}

void Eat(Game& g, Byte /*MMM*/) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  if (Refused(g, ClassOf(g, items.CurItem) == kClassFood, "Это несъедобно!")) return;
  const ItemKind& kind = items.Kind(items.CurItem.Kind);
  const std::string name = UseHandlerName(kind.UseHandler);
  if (!UseHandlerReady(g, name)) return;
  p.MoveType = kMoveUsedItem;
  items.WorkKind = kind;
  const Integer slot = ChosenSlot(g);
  if (kind.Identified == 3) {
    items.CurItem.Known = static_cast<Byte>(items.CurItem.Known | kKnowKind);
    p.Pack.SetItem(g, slot, items.CurItem);
  }
  p.Pack.Remove(g, slot, 1);
  g.effects.Ops.Call(name, kUseNone);
  const Long n = kind.Speed;
  switch (items.CurItem.Blessing) {
    case kCursed: p.Hunger(IntFloor(n * 0.65)); break;
    case kUncursed: p.Hunger(n); break;
    case kBlessed: p.Hunger(IntFloor(n * 1.3)); break;
    default: break;
  }
  PassTime(g, items.EatTime1);
  PassTime(g, items.EatTime2);
  items.EatTime1 = 0;
  items.EatTime2 = 0;
}

void Zap(Game& g, Byte /*MMM*/) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  if (Refused(g, ClassOf(g, items.CurItem) == kClassWand, "Не пойдёт...")) return;
  const Integer slot = ChosenSlot(g);
  ItemRecord& wand = items.CurItem;
  if (wand.Charges < 1) {
    ShowMessage(g, "Ничего не произошло.", 0);
    wand.Known = static_cast<Byte>(wand.Known | kKnowCharges);
    p.Pack.SetItem(g, slot, wand);
    return;
  }
  const ItemKind& kind = items.Kind(wand.Kind);
  const std::string name = UseHandlerName(kind.UseHandler);
  if (!UseHandlerReady(g, name)) return;
  wand.Charges = static_cast<Integer>(wand.Charges - 1);
  p.Pack.SetItem(g, slot, wand);
  items.WorkKind = kind;
  OpenTargetPrompt(g, p.X, p.Y, name);
}

void RegisterItemVerbs(Game& g) {
  OpTypeCtrl& ops = g.effects.Ops;
  ops.Register("Read", [&g](Byte MMM) { Read(g, MMM); });
  ops.Register("Drink", [&g](Byte MMM) { Drink(g, MMM); });
  ops.Register("Dip", [&g](Byte MMM) { Dip(g, MMM); });
  ops.Register("Eat", [&g](Byte MMM) { Eat(g, MMM); });
  ops.Register("Zap", [&g](Byte MMM) { Zap(g, MMM); });
}

}  // namespace mv
