// The monsters' equipment: a kind's twenty slots of five alternatives and a
// unique's ten item chances.  Every item a monster may be made with must be
// one the player could wear in that slot (it is dropped at death and picked
// up), in a count the loader accepts, of a material and affixes that exist.
#include <algorithm>
#include <string>

#include "monsters_content.h"

namespace mv::validate {
namespace {

constexpr int kLastClassCode = 24;
constexpr int kMaterialCount = 57;
constexpr int kRolledAffix = 255;
constexpr int kFirstCarriedSlot = 16;  // 16..20 are carried and take anything
constexpr int kAmmoSlot = 14;
constexpr int kLauncherSlot = 13;

// What the random choice is asked for by an entry's ClassCode: the class
// (-1: any class the choice draws), the slot and the skill (0: any).
struct Request {
  int itemClass, slot, skill;
};
Request RequestOf(int code) {
  if (code == 0) return {-1, 0, 0};
  if (code <= 10) return {code - 1, 0, 0};
  if (code <= 21) return {kClassWeapon, 0, code - 10};
  const int slots[] = {8, 2, 10};
  return {kClassJewel, slots[code - 22], 0};
}
// The classes a draw of "any class" may give monster gear: those of a weight
// above 0 (miscellaneous items and, for monsters, books have none).
bool DrawnClass(int cls) { return cls != kClassMisc && cls != kClassBook; }

// The player's rule for a kind in an equipment slot: its own slot, both
// hands for one-handed items, the right hand for two-handed weapons, either
// ring slot for rings.
bool FitsSlot(const ItemKind& k, int s) {
  if (s >= kFirstCarriedSlot) return true;
  switch (s) {
    case 6: return k.Slot == 6 || k.Slot == 7;
    case 7: return k.Slot == 6;  // a two-handed weapon never goes into the other hand
    case 9: return k.Slot == 8 || k.Slot == 9;
    default: return k.Slot == s;
  }
}

bool Worn(int slot) { return slot >= 1 && slot < kFirstCarriedSlot; }

// The checks an entry needs wherever it stands; `slot` is its kind slot, or
// 0 for a unique's item (whose slot follows from what it is).
void CheckEntry(Validator& v, const MonsterContent& c, const Location& at, const std::string& who,
                const GearEntry& e, int slot) {
  if (e.ClassCode > kLastClassCode) {
    v.Error(at, who + ": ClassCode " + std::to_string(e.ClassCode) + " is none of 0..24");
    return;
  }
  if (e.Kind < 0 || e.Kind > kItemKindCount) {
    v.Error(at, who + ": Kind " + std::to_string(e.Kind) + " is no item kind");
    return;
  }
  if (e.CountMin < 1 || e.CountMin > e.CountMax) v.Error(at, who + " needs 1 <= CountMin <= CountMax");
  if (e.Material > kMaterialCount) v.Error(at, who + ": Material " + std::to_string(e.Material) + " is none of 0..57");
  const struct {
    const char* name;
    int value, length;
  } affixes[] = {{"Prefix", e.Prefix, c.prefixes}, {"Suffix", e.Suffix, c.suffixes}};
  for (const auto& a : affixes) {
    if (a.value == 0 || a.value == kRolledAffix || a.length < 0) continue;
    if (a.value > a.length) {
      v.Error(at, who + ": " + a.name + " " + std::to_string(a.value) + " is not on its list (1.." +
                      std::to_string(a.length) + ", 255 rolled, 0 none)");
    }
  }
  if (!c.HasItems()) return;
  std::vector<int> inWindow;
  const std::vector<int> kinds = EntryKinds(c, e, &inWindow);
  if (e.Kind == 0) {
    if (e.LevelMin > e.LevelMax) v.Error(at, who + ": its level window is upside down");
    if (inWindow.empty()) {
      v.Error(at, who + ": no item kind of ClassCode " + std::to_string(e.ClassCode) + " lies in levels " +
                      std::to_string(e.LevelMin) + ".." + std::to_string(e.LevelMax) +
                      " with a frequency above 0, so the choice would take another class");
    }
    if (e.ClassCode == 0 && Worn(slot)) {
      v.Error(at, who + " draws an item of any class, which cannot fit worn slot " + std::to_string(slot));
      return;
    }
  }
  bool countChecked = false;
  for (int k : kinds) {
    const ItemKind& item = c.Item(k);
    const int goes = slot != 0 ? slot : UniqueItemSlot(item);
    if (slot != 0 && !FitsSlot(item, slot)) {
      v.Error(at, who + " may give item kind " + std::to_string(k) + " (made for slot " + std::to_string(item.Slot) +
                      "), which slot " + std::to_string(slot) + " cannot hold");
      break;
    }
    // A worn item is one item; only ammunition comes as a stack.
    if (!countChecked && Worn(goes) && goes != kAmmoSlot && (e.CountMin != 1 || e.CountMax != 1)) {
      v.Error(at, who + " goes into worn slot " + std::to_string(goes) + ": its count must be 1");
      countChecked = true;
    }
  }
}

}  // namespace

int UniqueItemSlot(const ItemKind& k) {
  if (k.Slot == 0) return 20;
  if (k.Slot == 6 || k.Slot == 7) return k.ItemClass == kClassArmour ? 7 : 6;
  return k.Slot;
}

std::vector<int> EntryKinds(const MonsterContent& c, const GearEntry& e, std::vector<int>* inWindow) {
  std::vector<int> kinds;
  if (!c.HasItems()) return kinds;
  if (e.Kind > 0) {
    if (e.Kind <= kItemKindCount) kinds.push_back(e.Kind);
    if (inWindow) *inWindow = kinds;
    return kinds;
  }
  if (e.ClassCode > kLastClassCode) return kinds;
  const Request q = RequestOf(e.ClassCode);
  for (int k = 1; k <= kItemKindCount; ++k) {
    const ItemKind& item = c.Item(k);
    const bool classFits = q.itemClass < 0 ? DrawnClass(item.ItemClass) : item.ItemClass == q.itemClass;
    if (!classFits || item.Frequency == 0 || (q.slot && item.Slot != q.slot) || (q.skill && item.Skill != q.skill))
      continue;
    if (item.Level < e.LevelMin) continue;
    kinds.push_back(k);
    if (inWindow && item.Level <= e.LevelMax) inWindow->push_back(k);
  }
  return kinds;
}

void CheckKindGear(Validator& v, const MonsterContent& c, int n) {
  const MonsterKind& kind = c.Kind(n);
  const Location at = c.KindAt(n);
  const std::string who = "kind " + std::to_string(n);
  // What each slot may hold, for the rules between slots.
  std::array<std::vector<int>, kGearSlots + 1> holds;
  std::array<int, kGearSlots + 1> total{};
  for (int s = 1; s <= kGearSlots; ++s) {
    for (int a = 1; a <= kGearAlternatives; ++a) {
      const GearEntry& e = kind.Equipment[static_cast<std::size_t>(s)][static_cast<std::size_t>(a)];
      if (e.Chance == 0) continue;
      total[static_cast<std::size_t>(s)] += e.Chance;
      CheckEntry(v, c, at, who + ": Equipment(" + std::to_string(s) + ", " + std::to_string(a) + ")", e, s);
      for (int k : EntryKinds(c, e)) holds[static_cast<std::size_t>(s)].push_back(k);
    }
    if (total[static_cast<std::size_t>(s)] > 100) {
      v.Error(at, who + ": the chances of slot " + std::to_string(s) + " total " +
                      std::to_string(total[static_cast<std::size_t>(s)]) + " %, more than 100 %");
    }
  }
  if (!c.HasItems()) return;
  const auto any = [&](int s, auto pred) {
    const auto& h = holds[static_cast<std::size_t>(s)];
    return std::any_of(h.begin(), h.end(), [&](int k) { return pred(c.Item(k)); });
  };
  if (total[7] > 0 && any(6, [](const ItemKind& k) { return k.Slot == 7; }))
    v.Error(at, who + ": slot 6 may hold a two-handed weapon while slot 7 holds something");
  const auto shield = [](const ItemKind& k) { return k.ItemClass == kClassArmour; };
  if (any(6, shield) && any(7, shield)) v.Error(at, who + ": slots 6 and 7 may hold two shields at once");
  // Ammunition by its launcher: bow, crossbow and sling ammunition need
  // theirs, and a worn launcher takes only its own family.
  std::vector<int> launchers = holds[kLauncherSlot];
  if (total[kLauncherSlot] < 100) launchers.push_back(0);
  for (int a : holds[kAmmoSlot]) {
    const int m = c.Item(a).Skill;
    for (int l : launchers) {
      const bool fits = l > 0 ? (m < kLauncherBow || m > kLauncherThrown || c.Item(l).Skill == m)
                              : (m < kLauncherBow || m > kLauncherSling);
      if (!fits) {
        v.Error(at, who + ": the ammunition item kind " + std::to_string(a) + " of slot 14 does not fit " +
                        (l > 0 ? "the launcher item kind " + std::to_string(l) + " of slot 13"
                               : std::string("without a launcher, which slot 13 may lack")));
        break;
      }
    }
  }
}

void CheckUniqueItems(Validator& v, const MonsterContent& c, int u) {
  const UniqueKind& q = c.Unique(u);
  for (std::size_t i = 1; i <= 10; ++i) {
    const GearEntry& e = q.Items[i];
    if (e.Chance == 0) continue;
    CheckEntry(v, c, c.UniqueAt(u), "unique " + std::to_string(u) + ": Items(" + std::to_string(i) + ")", e, 0);
  }
}

}  // namespace mv::validate
