// The player's status effects: the one operation Effect, the defence tests
// it shares with the auras, and the rules of the control effects (dispel,
// curse, heal, teleport, poison, paralysis, knock-down, speed, weakness,
// blindness and confusion, roots, rebuke).  The auras and skins are in
// auras.cpp.  Every draw is made in the order the rules list them, whatever
// the earlier tests gave, so that a recorded game replays alike.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/events.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "player/effect_rules.h"
#include "world/movement.h"

namespace mv {

using namespace EffectId;

namespace {

// AddTimer queues effect timers under this name and Timer searches for it, so both sides must use
// the same text; the effect's id goes along as the first argument.
constexpr std::string_view kPutEffect = "PutEffect";
// Slowness and haste share this one timer. It carries no arguments, so the searches for it accept
// any argument.
constexpr std::string_view kRemSpeed = "RemSpeed";

// Open terrain, no blocking feature, nobody there.
constexpr Integer kTeleportCell = CellTest::NotWall | CellTest::NotLightTerrain | CellTest::NoSolidFeature |
                                  CellTest::NoOccupant | CellTest::NoLightFeature;
// Five tests, five bits: 64 + 16 + 4 + 2 + 1. A changed or overlapping flag in CellTest stops the
// build here instead of quietly changing where a teleport may land.
static_assert(kTeleportCell == 87);
constexpr Integer kSealedTomb = 5;

// Each number is the first of a run of texts in the string table, and the remark gives the run's
// length. SayOneOf gets that length as a literal at each call, so a longer run must be changed
// there too: 2409 with 3 covers 2409 to 2411.
constexpr int kTeleportFailed = 2409;     // 3 texts
constexpr int kTeleportLanded = 2412;     // 4
constexpr int kTeleportDelayed = 2416;    // 3
constexpr int kParalysedText = 2419;      // 4
constexpr int kParalysisOverText = 2423;  // 4
constexpr int kSlowedText = 2491;         // 4
constexpr int kHastedText = 2495;         // 4
constexpr int kFallenText = 2624;         // 5
constexpr int kStoodUpText = 2629;        // 6
constexpr int kKeptFootingText = 2646;    // 2

// Kinds of special resistance, as PassesSpecial, Scaled and ResSpc take them.
constexpr int kSpcPoison = 1;
constexpr int kSpcParalysis = 2;
constexpr int kSpcSlowing = 3;

// Blindness and confusion: one rule, these differences.
struct SightRule {
  int id;
  int special;         // SpecialRes kind
  int perWillpower;    // duration base: Ef + perWillpower x (pivot - WI)
  int pivot;
  std::array<Single, 3> start;  // to-hit factors of slots 0, 1, 2
  std::array<Single, 3> end;
  const char* failure;
  int startText;  // string table, startCount texts
  int startCount;
  int endText;    // string table, endCount texts; 0: endLine
  int endCount;
  const char* endLine;
};
// BlindOrConfused picks a row by position, so blindness must stay first. Each end factor is the
// reciprocal of its start factor (0.05 x 20 = 1, 0.625 x 1.6 = 1); change one without the other
// and the player's to-hit stays altered after the effect is over.
constexpr std::array<SightRule, 2> kSightRules{{
    {EffBlinded, 6, 4, 31, {0.75f, 0.75f, 0.05f}, {static_cast<Single>(1 / 0.75), static_cast<Single>(1 / 0.75), 20.0f},
     "У тебя на секунду потемнело в глазах.", 2590, 3, 2594, 3, ""},
    {EffConfused, 4, 2, 25, {0.625f, 0.625f, 0.25f}, {1.6f, 1.6f, 4.0f}, "У тебя на секунду закружилась голова.", 2510,
     4, 0, 0, "|cПеред глазами больше не двоится."},
}};

// The auras a dispel may end, in the order it tries them.
constexpr std::array<int, 11> kDispelledAuras{EffTempProtection, EffElementProtection, EffEvilProtection,
                                              EffHurricaneShield, EffWoodSkin, EffHardSkin, EffBlessed,
                                              EffDarkHands, EffRepelField, EffForceField, EffFireAura};

}  // namespace

// Cut before the cast, so 40000 becomes 32767 instead of wrapping to a negative number.
Integer ClampToInteger(long long v) { return static_cast<Integer>(std::clamp<long long>(v, -32768, 32767)); }

// --- Shared pieces ---------------------------------------------------------------

bool EffectRules::PassesSpecial(int k) {
  // The draw must exceed a 150th of the resistance: 75 sets the bar at 0.5. A draw exactly on the
  // bar does not get through.
  const Single r = LuckRnd(g_, -7);
  return static_cast<double>(r) > p_.ResSpc(k) / 150.0;
}

namespace {

// Pow^2 / (Pow^2 + V^2); negative when both are 0 (no defined share).
double Share(Integer Pow, Integer V) {
  // Squared as doubles, since two squares of -32768 would overflow a 32-bit sum. Squaring also
  // drops the sign: a power of -10 weighs as much as 10.
  const double a = static_cast<double>(Pow) * Pow;
  const double b = static_cast<double>(V) * V;
  if (a + b == 0) return -1;
  return a / (a + b);
}

}  // namespace

bool EffectRules::ContestWon(Integer Pow, Integer V) {
  // Drawn before the share is looked at, so that 0 against 0 uses up a draw as well. Power 30
  // against 40 gives 900 / 2500 = 0.36, won by a draw below that.
  const double r = LuckRnd(g_, 5);
  const double s = Share(Pow, V);
  return s >= 0 && s > r;
}

bool EffectRules::ContestResisted(Integer Pow, Integer V) {
  const double r = LuckRnd(g_, 5);
  const double s = Share(Pow, V);
  // Not the exact opposite of ContestWon: a draw equal to the share is neither won nor resisted.
  // The -1 of an undefined share counts as resisted here and as not won there.
  return s < 0 || s < r;
}

Integer EffectRules::Scaled(int k, long long base) const {
  // Resistance 25 on a base of 40 gives 75 x 0.01 x 40 = 30. Above 100 the factor turns negative,
  // so callers test the result for being positive; a negative resistance enlarges the base.
  const double v = (100 - static_cast<double>(p_.ResSpc(k))) * 0.01 * static_cast<double>(base);
  return ClampToInteger(RoundEven(std::clamp(v, -1e9, 1e9)));
}

Integer EffectRules::Timer(int id) {
  return FindEvent(g_, kPutEffect, -1, 1, kGlobalQueue, static_cast<Integer>(id));
}

// The index must come from a search that found something; callers test for 0 first, as it means no
// event.
TimedEvent& EffectRules::Event(Integer index) { return g_.core.GlobalEvents[index]; }

void EffectRules::AddTimer(std::string_view name, long long time, Integer arg1, long long arg2, long long arg3) {
  // The time keeps the wider Long range, while the last two arguments are cut to Integer.
  const auto t = static_cast<Long>(std::clamp<long long>(time, std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
  AddEvent(g_, name, t, -1, arg1, ClampToInteger(arg2), ClampToInteger(arg3), kGlobalQueue);
}

void EffectRules::Lengthen(Integer index, long long delta) {
  TimedEvent& e = Event(index);
  // Summed in long long, so a time near the end of the Long range stops at the limit instead of
  // overflowing.
  e.Time = static_cast<Long>(std::clamp<long long>(static_cast<long long>(e.Time) + delta,
                                                    std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
}

void EffectRules::SetValue(int id, long long v) {
  // An id outside the table is ignored; without this test the write below would land outside
  // EffectTable.
  if (id < PlayerData::kFirstEffect || id > PlayerData::kLastEffect) return;
  p_.EffectTable[static_cast<std::size_t>(id)] = ClampToInteger(v);
}

void EffectRules::Say(const std::string& text, Long flags) { ShowMessage(g_, text, flags); }

void EffectRules::SayOneOf(int first, int count, Long flags) {
  // The choice of text takes a draw too, so adding or dropping a message shifts all later draws.
  // With 4 texts a draw of 0.6 gives 2.4, hence the third text; the clamp keeps a draw of 1 from
  // running past the last.
  const Single r = LuckRnd(g_, 0);
  const int k = std::clamp(static_cast<int>(IntFloor(static_cast<double>(r) * count)), 0, count - 1);
  ShowMessage(g_, g_.strings.Get(first + k), flags);
}

void EffectRules::Refresh() {
  // The rules also run with no window, in which case there is nothing to redraw.
  if (g_.window) g_.window->UpdateStatusBar();
}

void EffectRules::ToHitMod(int slot, Single factor) {
  // The attack object's operations work on the slot in CW, so it is set first and left changed on
  // return.
  p_.Weapon.CW = static_cast<Byte>(slot);
  p_.Weapon.ToHitMod(factor);
}

void EffectRules::ToHit(int slot, long long delta) {
  p_.Weapon.CW = static_cast<Byte>(slot);
  p_.Weapon.ToHit(ClampToInteger(delta));
}

void EffectRules::ExtraDmg(int slot, long long delta) {
  p_.Weapon.CW = static_cast<Byte>(slot);
  p_.Weapon.ExtraDmg(ClampToInteger(delta));
}

// --- The operation ---------------------------------------------------------------

void PlayerData::Effect(int i, Integer Ef, Integer Pow, Integer Arg) {
  Game& g = *game_;
  // Cleared on every call, the nested ones made by Dispel included; a rule sets it again through
  // Noticed.
  g.core.EffectNoticed = 0;
  // A strike in progress may apply an effect: its slot stays current.
  const KeepSlot keep(Weapon);
  EffectRules rules(*this);
  switch (i) {
    case EffDispel: rules.Dispel(Pow, Arg); break;
    case EffCurse: rules.Curse(Pow); break;
    case EffHeal: rules.Heal(Ef, Arg); break;
    case EffTeleport: rules.Teleport(Ef, Pow, Arg); break;
    case EffPoisoned: rules.Poison(Ef); break;
    case EffParalysed: rules.Paralysis(Ef); break;
    case EffProne: rules.Prone(Ef, Pow); break;
    case EffSpeed: rules.SpeedChange(Ef, Pow, Arg); break;
    case EffWeakened: rules.Weakness(Ef, Pow, Arg); break;
    case EffBlinded:
    case EffConfused: rules.BlindOrConfused(i, Ef, Pow); break;
    case EffEntangled: rules.Roots(Ef, Pow, Arg); break;
    case EffRebuke: ShowMessage(g, "Ты что, больной на голову мазохист?", 0); break;
    default: rules.Aura(i, Ef, Pow, Arg); break;  // nothing for an id that is no aura
  }
}

// --- The control effects ---------------------------------------------------------

void EffectRules::Dispel(Integer Pow, Integer Arg) {
  // Arg drives the tests that end weakness, slowness and the bright halo, Pow those that end haste
  // and the listed auras. A strength of 5 gives 0.25, to be compared with a fresh draw.
  const double harmful = Arg / 20.0;
  const double helpful = Pow / 20.0;
  // The nested call with -1 takes Weakness's removal branch, which does nothing when the player is
  // not weakened.
  if (harmful > LuckRnd(g_, 0)) p_.Effect(EffWeakened, -1, -1, -1);

  // A slowness (or, failing that test, a haste) ends at the next chunk.
  const Single r = LuckRnd(g_, 0);
  bool hurry = harmful > r && Value(EffSpeed) < 0;
  // The haste test, and its draw, happen only when the slowness test has not already succeeded.
  if (!hurry) {
    const Single r2 = LuckRnd(g_, 0);
    hurry = helpful > r2 && Value(EffSpeed) > 0;
  }
  if (hurry) {
    const Integer n = FindEvent(g_, kRemSpeed, -1, 1, kGlobalQueue, kAnyEventArg);
    // The event is hurried, not removed, and the speed value is left alone here.
    if (n != 0) Event(n).Time = 1;
  }

  if (harmful > LuckRnd(g_, 0)) p_.Effect(EffBrightHalo, -1, -1, -1);
  // A draw is spent on each listed aura, whether it is running or not.
  for (int id : kDispelledAuras)
    if (helpful > LuckRnd(g_, 0)) p_.Effect(id, -1, -1, -1);
}

void EffectRules::Curse(Integer Pow) {
  // Power against unholy resistance; 0 against 0 counts as resisted, so a powerless curse never
  // gets past this.
  if (ContestResisted(Pow, p_.Res(kResUnholy))) {
    Say("Ты выдержал проклятие", 0);
    return;
  }
  const Integer n = p_.Pack.GetRand(g_);
  if (n == 0) return;
  ItemRecord item = p_.Pack.GetItem(g_, n);
  // Drawn for every item, blessed or not.
  const Single r = LuckRnd(g_, -10);
  // Only a blessed item can hold out, and only on a draw below 0.2.
  if (r < 0.2f && item.Blessing == kBlessed) {
    Say(ItemTitle(g_, item) + " выдерживает проклятие.", 0);
    return;
  }
  // The title is built before the record changes, so it describes the item as it was.
  Say("|r" + ItemTitle(g_, item) + " окружается красным сиянием!", 0);
  item.Blessing = kCursed;
  item.Known = static_cast<Byte>(item.Known | kKnowBlessing);
  // The changes were made on a local copy and reach the pack only through this call.
  p_.Pack.SetItem(g_, n, item);
}

void EffectRules::Heal(Integer Ef, Integer Arg) {
  Say("|mТвои раны заживают!", 0);
  // Arg is a percentage of the maximum: 25 with a maximum of 80 heals 20, on top of the flat Ef.
  const long long share = RoundEven(Arg / 100.0 * p_.HPMax());
  p_.HP(ClampToInteger(Ef + share));
}

void EffectRules::Teleport(Integer Ef, Integer Pow, Integer Arg) {
  WorldState& w = g_.world;
  bool sealed = false;
  // The position is checked before the cell is read, and the zone number before the zone table is;
  // zone 0 is never taken as sealed.
  if (w.OnMap(p_.X, p_.Y)) {
    const std::size_t zone = w.Cell(p_.X, p_.Y).ZoneNo;
    sealed = zone != 0 && zone < w.Zones.size() && w.Zones[zone].ZoneType == kSealedTomb;
  }
  // IN_Notele is a counter that each worn item with that property raises by one, so any positive
  // value blocks.
  if (p_.IN_Notele > 0 || sealed) {
    SayOneOf(kTeleportFailed, 3, kMsgPlayerEndings);
    return;
  }
  if (Ef > 0) {
    SayOneOf(kTeleportDelayed, 3, kMsgPlayerEndings);
    // Only the delay and the effect's id are queued. Pow and Arg are not carried over, so a chosen
    // destination does not survive the delay.
    AddTimer(kPutEffect, Ef, EffTeleport, 0, 0);
    return;
  }

  // Arg packs the target as 100 x X + Y: 1207 is column 12, row 7. Y therefore cannot exceed 99.
  const Integer x = static_cast<Integer>(Arg / 100);
  const Integer y = static_cast<Integer>(Arg % 100);
  std::optional<Point> to;
  if (Pow > 0) {
    // Pow is the reach on either side: target (12, 7) with Pow 3 searches columns 9 to 15 and rows
    // 4 to 10.
    to = RandomCellIn(g_, ClampToInteger(x - Pow), ClampToInteger(y - Pow), ClampToInteger(x + Pow),
                      ClampToInteger(y + Pow), kTeleportCell);
    // A square with no free cell (a corridor, a map edge) sends the player
    // anywhere instead.
    if (!to) to = RandomCell(g_, kTeleportCell);
  } else if (Arg != 0 && CellFits(g_, x, y, kTeleportCell)) {
    // A packed 0 is "anywhere", never the corner cell (0, 0) of a level
    // whose border is open.
    to = Point{x, y};
  } else {
    to = RandomCell(g_, kTeleportCell);
  }
  if (!to) {
    // Not a free cell on the whole level: the teleport fails.
    SayOneOf(kTeleportFailed, 3, kMsgPlayerEndings);
    // Up to here nothing about the player has changed, so a failed teleport leaves both position
    // and roots as they were.
    return;
  }
  Noticed();
  SetValue(EffEntangled, 0);
  SayOneOf(kTeleportLanded, 4, kMsgPlayerEndings);
  // Placed directly: no getting up, staggering or burden check can stop or
  // misplace a teleport that has been reported.  The landing cell then does
  // what a step onto it does, without the step's time.
  const Byte leftZone = ZoneAt(w, p_.X, p_.Y);
  // The old zone had to be read before this call, which changes the position it is read from.
  p_.Place(to->X, to->Y);
  PlayerEntersCell(g_, leftZone);
}

void EffectRules::Poison(Integer Ef) {
  // The sign of Ef selects the work: above 0 adds a dose, 0 is one tick of damage, below 0 cures
  // by that amount.
  if (Ef > 0) {
    const Integer n = Scaled(kSpcPoison, Ef);
    if (n > 0) {
      Noticed();
      Say("|gТы отравлен!", 0);
      SetValue(EffPoisoned, Long{Value(EffPoisoned)} + n);
      Refresh();
    }
    return;
  }
  if (Ef == 0) {
    const Integer t = Value(EffPoisoned);
    // A tick takes a tenth of the poison but at least 4, or all that is left below 4: 60 loses 6,
    // 20 loses 4, 3 loses 3.
    const Integer d = t < 4 ? t : std::max<Integer>(ClampToInteger(RoundEven(t * 0.1)), 4);
    Say("|gЯд растекается по твоим венам!", 0);
    g_.core.DeathCause = 3;
    // The damage reduction is added first, so that it does not lessen poison.
    p_.HP(ClampToInteger(-(static_cast<long long>(d) + p_.IN_Reduction)));
    // Only the tick itself is used up; the amount added for the damage reduction is not taken from
    // the poison.
    SetValue(EffPoisoned, Long{Value(EffPoisoned)} - d);
  } else {
    SetValue(EffPoisoned, Long{Value(EffPoisoned)} + Ef);
  }
  // Reached by ticks and cures alike. A cure may overshoot below 0, so the value is set back to
  // exactly 0.
  if (Value(EffPoisoned) <= 0) {
    SetValue(EffPoisoned, 0);
    Say("|lДействие яда прекратилось!", 0);
    Refresh();
  }
}

void EffectRules::Paralysis(Integer Ef) {
  // Paralysis neither stacks nor strikes a player who is already down; a positive Ef is then
  // ignored, without a draw.
  if (Value(EffParalysed) < 1 && Ef > 0 && Value(EffProne) < 1) {
    if (!PassesSpecial(kSpcParalysis)) return;
    // Willpower shortens the duration before resistance scales it: Ef 10 against willpower 20
    // gives 20, and resistance 50 halves that to 10.
    const Integer v = Scaled(kSpcParalysis, static_cast<long long>(Ef) - p_.Atr(kAtrWI, kAtrTotal) + 30);
    SetValue(EffParalysed, v);
    if (v > 0) {
      Noticed();
      SayOneOf(kParalysedText, 4, kMsgPlayerEndings);
      Refresh();
    }
  } else if (Ef < 0) {
    // A negative Ef counts the remaining time down by its size.
    SetValue(EffParalysed, Long{Value(EffParalysed)} + Ef);
    if (Value(EffParalysed) < 1) {
      SayOneOf(kParalysisOverText, 4, 0);
      Refresh();
    }
  }
}

void EffectRules::Prone(Integer Ef, Integer Pow) {
  if (Value(EffParalysed) < 1 && Value(EffProne) < 1) {
    // Toughness stands against the power. With Pow 0 the share is 0, which no draw can fall below,
    // so the player keeps his footing.
    if (ContestWon(Pow, p_.Atr(kAtrTO, kAtrTotal))) {
      SetValue(EffProne, Long{Ef} + 2);
      Noticed();
      SayOneOf(kFallenText, 5, kMsgPlayerEndings);
      Refresh();
    } else {
      SayOneOf(kKeptFootingText, 2, kMsgPlayerEndings);
    }
  } else if (Ef < 0) {
    SetValue(EffProne, Long{Value(EffProne)} + Ef);
    if (Value(EffProne) < 1) {
      SayOneOf(kStoodUpText, 6, kMsgPlayerEndings);
      Refresh();
    }
  }
}

void EffectRules::SpeedChange(Integer Ef, Integer Pow, Integer Arg) {
  Integer D = 0;
  if (Ef < 0) {
    // Resistance shortens a slowness but lengthens a haste: with 25, an Arg of 40 becomes 30 here
    // and 50 in the other branch.
    D = Scaled(kSpcSlowing, Arg);
    const bool contest = ContestResisted(Pow, p_.Res(kResMagic));
    // Both draws are made before the results are joined, because || would skip the second one when
    // the first test already decides.
    const Single r = LuckRnd(g_, 0);
    const bool special = p_.ResSpc(kSpcSlowing) / 150.0 > r;
    if (contest || special || D <= 0) {
      Say("Магия не подействовала на тебя.", 0);
      return;
    }
    SayOneOf(kSlowedText, 4, 0);
  } else {
    SayOneOf(kHastedText, 4, 0);
    D = ClampToInteger(RoundEven((100 + static_cast<double>(p_.ResSpc(kSpcSlowing))) * 0.01 * Arg));
  }
  Noticed();
  const Integer n = FindEvent(g_, kRemSpeed, -1, 1, kGlobalQueue, kAnyEventArg);
  if (n == 0) {
    AddTimer(kRemSpeed, D, 0, 0, 0);
    SetValue(EffSpeed, Long{Value(EffSpeed)} + Ef);
  } else {
    // With a timer running, a further change counts half. At speed -20, another -20 lasting 40
    // adds 20 to the time and makes the speed -30; a +20 instead takes 20 off the time, never
    // below 10, and makes it -10.
    const Integer v = Value(EffSpeed);
    const int sign = (v > 0) - (v < 0);
    const long long half = RoundEven(D * 0.5);
    TimedEvent& e = Event(n);
    if (static_cast<long long>(sign) * Ef > 0) {
      Lengthen(n, half);
    } else {
      e.Time = std::max<Long>(ClampToInteger(static_cast<long long>(e.Time) - half), 10);
    }
    SetValue(EffSpeed, Long{v} + RoundEven(Ef * 0.5));
  }
  Refresh();
}

void EffectRules::Weakness(Integer Ef, Integer Pow, Integer Arg) {
  const Integer v = Value(EffWeakened);
  if (v != 0 && Ef < 0) {
    // The timer goes first, so that it cannot fire later for a weakness already ended.
    const Integer n = Timer(EffWeakened);
    if (n != 0) RemoveEvent(g_, n, kGlobalQueue);
    Say("|pСлабость прошла.", 0);
    Refresh();
    SetValue(EffWeakened, 0);
    Noticed();
    // Gives back exactly what the onset took, worked out from the stored value: for 3, damage
    // returns by 3 in each hand and strength by 6.
    ExtraDmg(kWeaponRightHand, v);
    ExtraDmg(kWeaponLeftHand, v);
    p_.FakeDE = ClampToInteger(Long{p_.FakeDE} + v);
    p_.Atr(kAtrST, kAtrMagic, ClampToInteger(2LL * v));
    return;
  }
  if (Ef <= 0) return;
  // The draw must exceed resistance over power: 20 against 80 sets the bar at 0.25. Testing Pow
  // for 0 first also avoids a division by zero.
  const Single r = LuckRnd(g_, -16);
  // Without a power the weakness has nothing to win with.
  const bool takes = Pow != 0 && static_cast<double>(p_.Res(kResMagic)) / Pow < r;
  if (!takes) {
    Say("Ничего не произошло.", 0);
    return;
  }
  Say("|rТы ослаблен\\а!", kMsgPlayerEndings);
  Refresh();
  // A repeated weakness only lasts longer, by half of Ef. Taking the penalties again would leave
  // the stored value short of what has to be given back.
  if (const Integer n = Timer(EffWeakened); n != 0) {
    Lengthen(n, Ef / 2);
    return;
  }
  AddTimer(kPutEffect, Ef, EffWeakened, -static_cast<long long>(Arg), 0);
  ExtraDmg(kWeaponRightHand, -static_cast<long long>(Arg));
  ExtraDmg(kWeaponLeftHand, -static_cast<long long>(Arg));
  p_.FakeDE = ClampToInteger(Long{p_.FakeDE} - Arg);
  p_.Atr(kAtrST, kAtrMagic, ClampToInteger(-2LL * Arg));
  // Kept as the amount to restore, not as a time; the duration lives in the timer alone.
  SetValue(EffWeakened, Arg);
  Noticed();
}

void EffectRules::BlindOrConfused(int id, Integer Ef, Integer Pow) {
  const SightRule& rule = kSightRules[id == EffBlinded ? 0 : 1];
  const bool blind = id == EffBlinded;
  const Integer timer = Timer(id);
  if (Ef > 0) {
    const long long WI = p_.Atr(kAtrWI, kAtrTotal);
    // For blindness, Ef 10 and willpower 21 give 10 + 4 x (31 - 21) = 50, before resistance.
    // Willpower above the pivot shortens the effect and can bring it to 0 or less, which counts as
    // a failure.
    const Integer D = Scaled(rule.special, Ef + rule.perWillpower * (rule.pivot - WI));
    // Both draws are made whatever the other tests give.
    const bool through = PassesSpecial(rule.special);
    const bool won = ContestWon(Pow, static_cast<Integer>(WI));
    // A power below 1 needs no contest, only the special resistance and a positive duration.
    if (!(D > 0 && through && (Pow < 1 || won))) {
      Say(rule.failure, 0);
      return;
    }
    if (timer != 0) {
      // A renewal adds half the time and leaves the to-hit factors alone, since the end undoes
      // them just once.
      Lengthen(timer, D / 2);
    } else {
      for (int slot = 0; slot < 3; ++slot) ToHitMod(slot, rule.start[static_cast<std::size_t>(slot)]);
      AddTimer(kPutEffect, D, static_cast<Integer>(id), -1, 0);
    }
    SetValue(id, 1);
    Noticed();
    if (blind) FadeDisk(g_, p_.X, p_.Y, p_.SightBase);
    SayOneOf(rule.startText, rule.startCount, 0);
    Refresh();
    if (blind) {
      UpdateFOV(g_, p_.X, p_.Y, p_.LOS());
      if (g_.window) g_.window->DrawView(ClampToInteger(p_.X - 8), ClampToInteger(p_.Y - 8));
    }
    return;
  }
  // Ef of 0 or less ends the effect. Without this test the end factors would raise the to-hit of a
  // player who was never impaired.
  if (Value(id) <= 0) return;
  if (timer != 0) RemoveEvent(g_, timer, kGlobalQueue);
  SetValue(id, 0);
  Noticed();
  Refresh();
  for (int slot = 0; slot < 3; ++slot) ToHitMod(slot, rule.end[static_cast<std::size_t>(slot)]);
  if (rule.endText != 0) SayOneOf(rule.endText, rule.endCount, 0);
  else Say(rule.endLine, 0);
}

void EffectRules::Roots(Integer Ef, Integer Pow, Integer Arg) {
  if (Value(EffEntangled) < 1 && Ef > 0) {
    // Agility decides whether the roots catch hold; once held, the player cannot be caught again
    // until free.
    if (ContestWon(Pow, p_.Atr(kAtrAG, kAtrTotal))) {
      // Strength and holds are formed wide; the table keeps an Integer.
      SetValue(EffEntangled, static_cast<long long>(Ef) + 100LL * Arg);
      Say("Тебя хватают за ноги шевелящиеся корни и не дают двигаться.", kMsgPlayerEndings);
      Refresh();
      Noticed();
    } else {
      Say("Ты увернул\\с от шевелящихся корней.", kMsgPlayerEndings);
    }
    return;
  }
  if (Ef != -1) return;
  const Integer v = Value(EffEntangled);
  // The value packs strength x 100 + holds, and the whole-number division keeps the strength: 503
  // is strength 5 with 3 holds. Against toughness 10 the struggle fails on a draw below 25 / 125 =
  // 0.2.
  const double s = v / 100;
  const double TO = p_.Atr(kAtrTO, kAtrTotal);
  const Single r = LuckRnd(g_, 2);
  if (s * s / (s * s + TO * TO) > r) {
    Say("Ты безуспешно попытал\\с избавиться от корней.", kMsgPlayerEndings);
    return;
  }
  SetValue(EffEntangled, Long{v} - 1);
  // Each success loosens one hold: 503, 502, 501. When the holds reach 0 at 500, the strength left
  // in the value is cleared as well, or the player would still count as held.
  if ((v - 1) % 100 == 0) {
    SetValue(EffEntangled, 0);
    Say("Ты полностью вырвал\\с из цепкой хватки шевелящихся корней.", kMsgPlayerEndings);
    Refresh();
  } else {
    Say("Тебе удалось ослабить хватку корней.", 0);
  }
}

}  // namespace mv
