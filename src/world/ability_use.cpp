#include "world/ability_use.h"

#include <cmath>
#include <span>
#include <string>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/clock.h"
#include "core/demo_file.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/target_prompt.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr Byte kReloading = 1;
constexpr Byte kReadyAgain = 2;
constexpr Byte kUnknown = 0;
constexpr int kSkillLiteracy = 20;
constexpr int kTalentBookWorm2 = 12;
constexpr int kBookEntries = 10;
constexpr Integer kFailedRollCost = 1000;
constexpr Integer kDigits = 10;

// The gear each technique needs: the ability numbers it holds for, the test,
// and what the player is told when it fails.
struct GearRow {
  Integer first, last;
  bool (*holds)(const PlayerData&);
  const char* refusal;
};
constexpr GearRow kGearRows[] = {
    {1, 1, [](const PlayerData& p) { return p.ShieldEV >= 1; }, "У тебя щита нет!"},
    {2, 2, [](const PlayerData& p) { return p.CanShoot(); }, "Нечем стрелять!"},
    {4, 5, [](const PlayerData& p) { return !p.TwoWeapons() && p.ShieldEV < 1; },
     "Можно применять только с одним оружием и без щита."},
    {7, 7, [](const PlayerData& p) { return p.TwoWeapons(); }, "Нужно два меча."},
};
static_assert(std::size(kGearRows) == 4);

// Target modes.
constexpr Byte kAtOnce = 0, kDirection = 1, kCursor = 2, kItem = 3;

bool InTable(Integer n) { return n >= 1 && n <= kAbilityCount; }
Ability& AbilityAt(Game& g, Integer n) { return g.records.AbilityTable[static_cast<std::size_t>(n)]; }
bool IsSpell(const Ability& a) { return a.Kind == kAbilityKindSpell; }
Byte BookMode(Integer ItemP) { return ItemP != 0 ? 1 : 0; }

void Record(Game& g, Byte code, Integer a, Integer b) {
  const Byte bytes[5] = {code, static_cast<Byte>(a & 0xFF), static_cast<Byte>((a >> 8) & 0xFF),
                         static_cast<Byte>(b & 0xFF), static_cast<Byte>((b >> 8) & 0xFF)};
  WriteDemoCommand(g, std::span<const Byte>(bytes, 5));
}

// The gear rows; every failed one is reported.
bool GearHolds(Game& g, Integer AbilityNo) {
  bool ok = true;
  for (const GearRow& r : kGearRows) {
    if (AbilityNo < r.first || AbilityNo > r.last || r.holds(g.player)) continue;
    ShowMessage(g, r.refusal, 0);
    ok = false;
  }
  return ok;
}

// Book wear: the book in pack slot ItemP loses Level x 3 charges to a
// reader with the second bookworm talent, Level x 4 to others, and turns to
// dust below 1.  Only while the slot still holds that book: a member that
// used the book up, or moved it, leaves nothing to wear.
void WearBook(Game& g, Integer AbilityNo, Integer ItemP, const Ability& a) {
  if (!BookListsSpell(g, ItemP, AbilityNo)) return;
  PileClass& pack = g.player.Pack;
  ItemRecord book = pack.GetItem(g, ItemP);
  const bool worm = g.records.TalentTable[kTalentBookWorm2].Learned == 1;
  const Long wear = Long{a.Level} * (worm ? 3 : 4);
  const Long left = Long{book.Charges} - wear;
  if (left >= 1) {
    book.Charges = IntegerOf(left);
    pack.SetItem(g, ItemP, book);
  } else {
    ShowMessage(g, "|sКнига обращается в пыль!", 0);
    pack.Remove(g, ItemP, -1);
  }
}

}  // namespace

bool BookListsSpell(Game& g, Integer ItemP, Integer AbilityNo) {
  const PileClass& pack = g.player.Pack;
  if (ItemP < 1 || ItemP > pack.Capacity()) return false;
  const ItemRecord& it = pack.Slot(ItemP);
  if (it.Kind == 0) return false;
  const ItemKind& k = g.items.Kind(it.Kind);
  if (k.ItemClass != kClassBook || !text::EqualNoCase(text::Trim(k.UseHandler), "Spells")) return false;
  for (int i = 1; i <= kBookEntries && k.Res[static_cast<std::size_t>(i)] >= 1; ++i)
    if (k.Res[static_cast<std::size_t>(i)] == AbilityNo) return true;
  return false;
}

void UseAbility(Game& g, Integer AbilityNo, Integer ItemP) {
  Record(g, kRecordUseAbility, AbilityNo, ItemP);
  // Only a damaged recording or a fault elsewhere names these.
  if (!InTable(AbilityNo)) return ReportBug(g, "UseAbility: нет способности " + std::to_string(AbilityNo));
  if (ItemP != 0 && !BookListsSpell(g, ItemP, AbilityNo)) {
    return ReportBug(g, "UseAbility: в ячейке " + std::to_string(ItemP) + " нет книги с заклинанием " +
                            std::to_string(AbilityNo));
  }
  Ability& a = AbilityAt(g, AbilityNo);
  // Unlearned and without a book: nothing in play offers it.
  if (a.State == kUnknown && ItemP == 0) return;
  const std::string handler = text::TrimRight(a.Handler);

  if (CanUseAbility(g, AbilityNo, ItemP) == 0) {
    if (a.State == kReloading) ShowMessage(g, "Ты не можешь пока применять эту способность.", 0);
    return;
  }
  EffectsState& e = g.effects;
  e.AN = AbilityNo;
  e.Pow = 0;
  e.Cast = 0;
  if (IsSpell(a)) e.Pow = g.player.SpellPower(AbilityNo, BookMode(ItemP));
  if (handler == "zzz") return ShowMessage(g, "Ты использовал " + a.Name, 0);

  e.ItemP = ItemP;
  switch (a.TargetMode) {
    case kAtOnce: {
      // No key confirmed a target: the caster's own cell, taken as Shift
      // would take it, so a self-spell in a shared cell works on the caster.
      e.AbilityShift = 1;
      Integer x = g.player.X, y = g.player.Y;
      e.Abilities.Call(handler, x, y);
      return;
    }
    case kDirection: return AskDirection(g, "A" + handler);
    case kCursor: return OpenTargetPrompt(g, g.player.X, g.player.Y, "Z" + handler);
    case kItem: {
      InvOpening o;
      o.Prompt = "Выбери предмет";
      o.Mode = kInvPack;
      o.Mask = g.core.SavedInvMask;
      o.SelectMode = 0;
      o.Action = "1" + handler;
      return OpenInventory(g, o);
    }
    default: return ReportBug(g, "UseAbility: способ прицеливания " + std::to_string(a.TargetMode));
  }
}

Integer CanUseAbility(Game& g, Integer AbilityNo, Integer ItemP) {
  if (!InTable(AbilityNo)) return 0;
  const Ability& a = AbilityAt(g, AbilityNo);
  if (a.State == kReloading) return 0;
  const bool gear = GearHolds(g, AbilityNo);
  if (!IsSpell(a)) return gear ? 1 : 0;

  PlayerData& p = g.player;
  const bool book = ItemP != 0;
  if (book) {
    const double literacy = std::floor(static_cast<double>(g.records.SkillTable[kSkillLiteracy].Level));
    if (literacy < a.Level * 2.5 - 1) {
      ShowMessage(g, "Ты не можешь пока прочитать это заклинание.", 0);
      return 0;
    }
  }
  const Integer need = book ? static_cast<Integer>(a.ManaCost / 2) : a.ManaCost;
  if (p.PP() < need) {
    ShowMessage(g, "|sНедостаточно маны!", 0);
    return 0;
  }
  // The roll first, then the rate (which may draw for the wounds and the crowd).
  const Integer roll = RollDice(g, 2, 100);
  if (roll > p.FailRate(AbilityNo, BookMode(ItemP))) {
    ShowMessage(g, "|sТы сбил\\с и запорол\\а заклинание!", kMsgPlayerEndings);
    p.PP(static_cast<Integer>(-(a.ManaCost / 2)));
    PassTime(g, kFailedRollCost);
    return 0;
  }
  return gear ? 1 : 0;
}

void FinishAbility(Game& g, Integer AbilityNo, Integer ItemP) {
  if (!InTable(AbilityNo)) return ReportBug(g, "FinishAbility: нет способности " + std::to_string(AbilityNo));
  Ability& a = AbilityAt(g, AbilityNo);
  PlayerData& p = g.player;
  const bool book = ItemP != 0;
  if (IsSpell(a)) {
    // From a book half the cost, halves to even (5 costs 2, 7 costs 4).
    const Integer cost = book ? IntegerOf(RoundEven(a.ManaCost / 2.0)) : a.ManaCost;
    p.PP(static_cast<Integer>(-cost));
    const Integer cast = g.effects.Cast;
    if (cast > 0) {
      if (book)
        p.TrainSkill(kSkillLiteracy, static_cast<Integer>(cast / 2));
      else
        p.TrainSkill(a.Skill, cast);
    }
    if (ItemP > 0) WearBook(g, AbilityNo, ItemP, a);
  }
  if (a.ReloadTime > 0 && ItemP == 0) {
    a.State = kReloading;
    AddEvent(g, "ReloadAbil", a.ReloadTime, AbilityNo, 0, 0, 0, kGlobalQueue);
  }
}

bool BindHotkey(Game& g, Byte digit, Integer ability) {
  if (digit >= kDigits || !InTable(ability) || AbilityAt(g, ability).State == kUnknown) return false;
  const Byte bytes[4] = {kRecordBindHotkey, digit, static_cast<Byte>(ability & 0xFF),
                         static_cast<Byte>((ability >> 8) & 0xFF)};
  WriteDemoCommand(g, std::span<const Byte>(bytes, 4));
  Integer& slot = g.core.Hotkeys[digit];
  if (InTable(slot)) AbilityAt(g, slot).Hotkey = 0;
  slot = ability;
  AbilityAt(g, ability).Hotkey = static_cast<Byte>('0' + digit);
  return true;
}

}  // namespace mv
