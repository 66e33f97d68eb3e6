// The chooser scrolls (identify, detect curse, remove curse, hardening) and
// the priest's reading of a blessing: each finishes on the item the player
// chose in the inventory window (CurItem; the scroll read is OtherItem).
// Identify, detect and remove curse may treat several items: while uses are
// left they reopen the chooser under their own name.
#include <algorithm>
#include <array>
#include <string>

#include "core/clock.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/random.h"
#include "effects/item_ops.h"
#include "world/encounters.h"

namespace mv {

namespace {

constexpr int kSkillReading = 20;
constexpr int kAtrIN = 1;
constexpr int kAtrTotal = 1;
// The blessing of a detect- or remove-curse scroll that treats a whole group.
constexpr Byte kMassUse = 25;
// Identify marks this kind known, whichever scroll did the identifying.
constexpr Integer kIdentifyScroll = 49;
constexpr Byte kTruthPlain = 15;    // identity, material, affixes, charges
constexpr Byte kTruthBlessed = 31;  // and the blessing
constexpr Long kPriestFee = 30;
// Not yet fixed for this reading.
constexpr Integer kUsesUnset = -1;

Single ReadingLevel(const Game& g) { return g.records.SkillTable[kSkillReading].Level; }
Long WholeLevel(const Game& g) { return IntFloor(ReadingLevel(g)); }

void MarkScrollKind(Game& g) {
  const Integer k = g.items.OtherItem.Kind;
  if (k >= 1 && k <= kItemKindCount) g.items.ItemKindTable[static_cast<std::size_t>(k)].Identified = 1;
}

Integer ChosenPackSlot(const Game& g) {
  const Integer row = g.core.SelectedRow;
  if (row < 1 || row >= static_cast<Integer>(g.core.InvRowItems.size())) return 0;
  return g.core.InvRowItems[static_cast<std::size_t>(row)];
}

// The chosen item back where it was chosen: its equipment slot or pack slot.
void WriteBack(Game& g) {
  if (g.core.InvMode == kInvEquipment)
    g.player.SetEquip(g.core.SelectedRow, g.items.CurItem);
  else
    g.player.Pack.SetItem(g, ChosenPackSlot(g), g.items.CurItem);
}

// The uses a scroll of each blessing adds to its first item; other
// blessings leave the count unfixed.
struct UsesRule {
  Integer cursed;
  // Uncursed: Int(L / 3) + 2 (in single precision) when divideBy3, else
  // Int(L x uncursedPerLevel) + 2, on the level with its fraction.
  bool divideBy3;
  double uncursedPerLevel;
  double blessedPerLevel;  // Int((Int(L) + 1) x this) + blessedBase
  Integer blessedBase;
};
constexpr UsesRule kIdentifyUses{0, true, 0.0, 0.45, 2};
constexpr UsesRule kDetectUses{0, false, 0.28, 0.35, 3};
constexpr UsesRule kRemoveUses{0, false, 0.28, 0.34, 2};

Integer UsesFor(const Game& g, const UsesRule& rule, Byte blessing) {
  const Single L = ReadingLevel(g);
  switch (blessing) {
    case kCursed: return rule.cursed;
    case kUncursed:
      if (rule.divideBy3) return IntegerOf(IntFloor(L / 3.0f) + 2);
      return IntegerOf(IntFloor(static_cast<double>(L) * rule.uncursedPerLevel) + 2);
    case kBlessed:
      return IntegerOf(IntFloor(static_cast<double>(WholeLevel(g) + 1) * rule.blessedPerLevel) + rule.blessedBase);
    default: return kUsesUnset;
  }
}

// Fixes UsesLeft on the first call of a reading; true when it did.
bool FixUses(Game& g, const UsesRule& rule) {
  if (g.core.UsesLeft != kUsesUnset) return false;
  g.core.UsesLeft = UsesFor(g, rule, g.items.OtherItem.Blessing);
  return true;
}

// After an item was treated: the reading ends when no use is left, else the
// chooser opens again as it was, for the next item.
void CommonEnding(Game& g, const char* self) {
  CoreState& c = g.core;
  if (c.UsesLeft < 1) {
    PassTime(g, IntegerOf(1080 - 40 * static_cast<long long>(WholeLevel(g))));
    return;
  }
  c.UsesLeft = static_cast<Integer>(c.UsesLeft - 1);
  // The more-prompt lets the player read what the last item showed.
  ShowMessage(g, "", kMsgMoreAfter);
  g.window->SetInventoryTitle("Выбери предмет");
  c.PendingAction = self;
  g.window->ShowInventory();
  g.window->InventoryViewPile(c.InvPileStart);
}

// Every pack item of the chosen item's class, through the class filter the
// list keeps afterwards.
template <typename Fn>
void ForEachOfChosenClass(Game& g, Fn&& fn) {
  PileClass& pack = g.player.Pack;
  const Byte cls = g.items.Kind(g.items.CurItem.Kind).ItemClass;
  g.piles.InvMask = kAllClassesHidden - (Long{1} << (cls & 31));
  Integer i = pack.FirstProperItem(pack.FIP);
  // A store never holds more items than slots, so the walk ends.
  for (Integer n = 0; i != 0 && n <= pack.Capacity(); ++n, i = pack.NextItem(i)) {
    if (g.items.Kind(pack.Slot(i).Kind).ItemClass != cls) continue;
    ItemRecord it = pack.GetItem(g, i);
    fn(it);
    pack.SetItem(g, i, it);
  }
}

void Identify(Game& g) {
  ItemsState& items = g.items;
  if (FixUses(g, kIdentifyUses) && ReadingLevel(g) < 2.0f) {
    const Single r = LuckRnd(g, 0);
    const double extra = (0.25 * items.OtherItem.Blessing + 1.0) * static_cast<double>(r);
    g.core.UsesLeft = IntegerOf(g.core.UsesLeft + IntFloor(extra));
  }
  const Byte blessing = items.OtherItem.Blessing;
  if (blessing <= kBlessed) {
    // An item with nothing new to learn gives the use back.
    Byte bits = blessing == kBlessed ? kTruthBlessed : kTruthPlain;
    LearnItemTruth(g, items.CurItem, bits);
    items.ItemKindTable[kIdentifyScroll].Identified = 1;
  }
  WriteBack(g);
  CommonEnding(g, "sID");
}

void DetectCurse(Game& g) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  if (items.OtherItem.Blessing == kMassUse) {
    MarkScrollKind(g);
    if (g.core.InvMode == kInvEquipment) {
      for (int slot = 1; slot <= kEquipSlots; ++slot) {
        items.CurItem = p.GetEquip(slot);
        if (items.CurItem.Kind == 0) continue;  // an empty slot stays empty
        items.CurItem.Known = static_cast<Byte>(items.CurItem.Known | kKnowBlessing);
        p.SetEquip(slot, items.CurItem);
      }
      ShowMessage(g, "Ты чувствуешь проклятия в твоём снаряжении", 0);
    } else {
      ForEachOfChosenClass(g, [](ItemRecord& it) { it.Known = static_cast<Byte>(it.Known | kKnowBlessing); });
      ShowMessage(g, "Ты чувствуешь проклятия в твоём инвентаре", 0);
    }
    CommonEnding(g, "sDC");
    return;
  }
  FixUses(g, kDetectUses);
  if (TellBlessing(g)) {
    MarkScrollKind(g);
    WriteBack(g);
  }
  CommonEnding(g, "sDC");
}

void Uncurse(ItemRecord& it) {
  it.Blessing = kUncursed;
  it.Known = static_cast<Byte>(it.Known | kKnowBlessing);
}

void RemoveCurse(Game& g) {
  ItemsState& items = g.items;
  PlayerData& p = g.player;
  if (items.OtherItem.Blessing == kMassUse) {
    ShowMessage(g, "|mТебя на пару секунд окружает голубое свечение.", 0);
    MarkScrollKind(g);
    if (g.core.InvMode == kInvEquipment) {
      for (int slot = 1; slot <= kEquipSlots; ++slot) {
        ItemRecord it = p.GetEquip(slot);
        if (it.Kind == 0 || it.Blessing != kCursed) continue;
        Uncurse(it);
        p.SetEquip(slot, it);
      }
    } else {
      ForEachOfChosenClass(g, [](ItemRecord& it) {
        if (it.Blessing == kCursed) Uncurse(it);
      });
    }
    CommonEnding(g, "sRC");
    return;
  }
  FixUses(g, kRemoveUses);
  if (items.CurItem.Blessing != kCursed) {
    ShowMessage(g, "Ничего не происходит", 0);
  } else {
    Uncurse(items.CurItem);
    ShowMessage(g, "|m" + ItemTitle(g, items.CurItem) + " на пару секунд окружается голубым свечением", 0);
    MarkScrollKind(g);
    WriteBack(g);
  }
  CommonEnding(g, "sRC");
}

const Material& MaterialOf(const Game& g, Integer m) {
  const auto& table = g.records.MaterialTable;
  return table[static_cast<std::size_t>(std::clamp<Integer>(m, 0, static_cast<Integer>(table.size() - 1)))];
}

// The pack's carried weight of a stack of the chosen item made of material m.
Long StackWeight(const Game& g, Byte material) {
  const ItemRecord& it = g.items.CurItem;
  const Single unit = static_cast<Single>(g.items.Kind(it.Kind).Weight) * MaterialOf(g, material).WeightFactor;
  const long long w = static_cast<long long>(RoundEven(unit)) * it.Count;
  return static_cast<Long>(std::clamp<long long>(w, INT32_MIN, INT32_MAX));
}

// The hardening strength of the scroll; a blessing outside the three reads
// as uncursed.  -1: the scroll makes things worse.
Integer HardeningStrength(Game& g) {
  const Long L = WholeLevel(g);
  const Long IN = g.player.Atr(kAtrIN, kAtrTotal);
  switch (g.items.OtherItem.Blessing) {
    case kCursed: return -1;
    case kBlessed:
      return IntegerOf(RoundEven(static_cast<double>(L) * 5.75 + static_cast<double>(IntFloor(IN * 1.2)) + 44.0));
    default: return IntegerOf(L * 4 + IN + 27);
  }
}

void Harden(Game& g) {
  ItemsState& items = g.items;
  ItemRecord& it = items.CurItem;
  Integer S = HardeningStrength(g);
  const std::string T = ItemTitle(g, it);
  const Byte m = it.Material;
  const Byte oldMaterial = m;
  auto change = [&](Byte to, const char* text) {
    MarkScrollKind(g);
    ShowMessage(g, T + text, 0);
    it.Material = to;
    it.Known = static_cast<Byte>(it.Known | kKnowMaterial);
  };
  if (S == -1) {
    const Byte worse = MaterialOf(g, m).Worse;
    if (worse != 0)
      change(worse, " на секунду покрывается чёрной вонючей слизью и после этого выглядит гораздо хуже обычного.");
    else
      ShowMessage(g, "Ничего не произошло.", 0);
  } else {
    const Single r = LuckRnd(g, 0);
    S = IntegerOf(RoundEven((1.0 - 0.5 * static_cast<double>(r)) * S));
    const Long divisor = Long{items.Kind(it.Kind).Level} * 3 + Long{MaterialOf(g, m).Level} * 7;
    const Byte b1 = MaterialOf(g, m).Better;
    const Byte b2 = b1 != 0 ? MaterialOf(g, b1).Better : Byte{0};
    // A kind and material both of level 0 give nothing to measure against.
    const Single Q = divisor > 0 ? static_cast<Single>(S) / static_cast<Single>(divisor) : 0.0f;
    if (divisor > 0 && b1 != 0 && Q >= 1.0f) {
      if (b2 != 0 && Q >= 2.0f)
        change(b2, " надолго горит фиолетовым пламенем и после этого выглядит на порядок лучше обычного.");
      else
        change(b1, " на секунду загорается фиолетовым пламенем и после этого выглядит гораздо лучше обычного.");
    } else {
      ShowMessage(g, "Ничего не произошло.", 0);
    }
  }
  if (g.core.InvMode == kInvEquipment) {
    g.player.SetEquip(g.core.SelectedRow, it);
    return;
  }
  // The pack keeps the carried weight only as items come and go; a
  // rewritten slot moves it here, also when nothing changed.
  g.player.Weight(-StackWeight(g, oldMaterial));
  g.player.Pack.SetItem(g, ChosenPackSlot(g), it);
  g.player.Weight(StackWeight(g, it.Material));
}

void PriestReading(Game& g) {
  ItemRecord& it = g.items.CurItem;
  if ((it.Known & kKnowBlessing) != 0) {
    ShowMessage(g, "\"Статус этого предмета ты и так знаешь, сын мой.\"", 0);
    return;
  }
  it.Known = static_cast<Byte>(it.Known | kKnowBlessing);
  switch (it.Blessing) {
    case kCursed: ShowMessage(g, "|r\"На этом предмете лежит проклятие\"", 0); break;
    case kBlessed: ShowMessage(g, "|g\"На этом предмете лежит благословение\"", 0); break;
    default: ShowMessage(g, "\"Этот предмет не проклят\"", 0); break;
  }
  WriteBack(g);
  g.player.Money(-kPriestFee);
}

}  // namespace

bool TellBlessing(Game& g) {
  ItemRecord& it = g.items.CurItem;
  if ((it.Known & kKnowBlessing) != 0) {
    ShowMessage(g, "Ничего не происходит", 0);
    return false;
  }
  it.Known = static_cast<Byte>(it.Known | kKnowBlessing);
  switch (it.Blessing) {
    case kCursed: ShowMessage(g, "|rНа этом предмете лежит проклятие", 0); break;
    case kUncursed: ShowMessage(g, "Этот предмет не проклят", 0); break;
    case kBlessed: ShowMessage(g, "|gНа этом предмете лежит благословение", 0); break;
    default: break;  // a mass-use scroll's mark says nothing of a curse
  }
  return true;
}

void RegisterScrollChoosers(Game& g) {
  OpTypeCtrl& ops = g.effects.Ops;
  ops.Register("sID", [&g](Byte) { Identify(g); });
  ops.Register("sDC", [&g](Byte) { DetectCurse(g); });
  ops.Register("sRC", [&g](Byte) { RemoveCurse(g); });
  ops.Register("sHarden", [&g](Byte) { Harden(g); });
  ops.Register("DetCurse", [&g](Byte) { PriestReading(g); });
}

}  // namespace mv
