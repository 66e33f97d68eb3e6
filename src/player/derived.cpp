// The statistics asked for when they are needed: speed, evasion, shield,
// armour penalty, ability power and success, burden, hunger, resistances,
// luck, the effects' values and the weapon numbers as the player knows them.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/formulas.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

// Works out the player's statistics from stored parts when they are asked for, and holds the
// methods that change those parts. Many names come in pairs: the form without a Delta computes a
// value, the form with one adds to a stored part and clamps it to 16 bits. With FakeStatsMode set,
// several getters leave out hidden modifiers. Weight and Hunger also keep a speed bonus in step
// with their stage, so each change of stage must pass through them to be given back later.
constexpr int kEffParalysed = 18;
constexpr int kEffProne = 19;
constexpr int kEffConfused = 23;
constexpr int kEffHardSkin = 29;
constexpr int kEffEntangled = 39;

constexpr int kSkillShield = 13;
constexpr int kSkillDodge = 15;
constexpr int kSkillLiteracy = 20;
constexpr int kSkillConcentration = 23;
constexpr int kTalentIntDodge = 9;

// Speed carried in each burden stage; a change of stage moves BonusSpeed by
// the difference.
constexpr std::array<Integer, 3> kBurdenSpeed{0, -15, -40};
static_assert(kBurdenSpeed.size() == 3);

constexpr Long kStarvedDead = -700;
constexpr Long kHungryFrom = 1000;   // 1..1000 hungry, 0 or less starving
constexpr Long kSatiatedFrom = 5000;
constexpr Long kStuffedAbove = 6500;
// A loss of this size or more that starves the character is a sudden death.
constexpr Long kSuddenStarvation = 201;
constexpr Integer kDeathStarved = 13;
constexpr Integer kDeathStarvedSuddenly = 14;

Integer ToInteger(long long v) { return static_cast<Integer>(std::clamp<long long>(v, -32768, 32767)); }
// The clamp comes before the cast because converting a double outside the target range is
// undefined; the fraction is then dropped.
Integer ToInteger(double v) { return ToInteger(static_cast<long long>(std::clamp(v, -32768.0, 32767.0))); }

const Skill& SkillOf(const Game& g, int code) {
  // A static blank record lets the function return a reference for a code outside the table, so
  // callers need no check of their own.
  static const Skill kNone{};
  if (code < 1 || code > kSkillCount) return kNone;
  return g.records.SkillTable[static_cast<std::size_t>(code)];
}

const Ability& AbilityOf(const Game& g, int num) {
  static const Ability kNone{};
  if (num < 1 || num > kAbilityCount) return kNone;
  return g.records.AbilityTable[static_cast<std::size_t>(num)];
}

bool TalentLearned(const Game& g, int code) {
  if (code < 1 || code > kTalentCount) return false;
  return g.records.TalentTable[static_cast<std::size_t>(code)].Learned == 1;
}

}  // namespace

Integer PlayerData::Speed() const {
  const Long v = Long{BaseSpeed} + BonusSpeed + EffectTable[kSpeedEffect];
  // However large the penalties, speed does not fall below 20.
  return static_cast<Integer>(std::clamp<Long>(v, 20, 32767));
}

void PlayerData::Speed(Integer Delta) { BonusSpeed = ToInteger(static_cast<long long>(BonusSpeed) + Delta); }

void PlayerData::Evasion(Integer Delta) { EvasionMod = ToInteger(static_cast<long long>(EvasionMod) + Delta); }

Integer PlayerData::Evasion() const {
  const Game& g = *game_;
  const double S = Surround;
  // Opponents around the player cut evasion progressively. With Surround 3 the plain rule gives
  // 2^1.4 * 0.045, about 0.12, and the talent 1 * 0.035; the max keeps a negative base out of the
  // power.
  const double C = TalentLearned(g, kTalentIntDodge) ? std::pow(std::max(S - 2, 0.0), 1.4) * 0.035
                                                     : std::pow(std::max(S - 1, 0.0), 1.4) * 0.045;
  const double F = 1 - C;
  // The armour factor is a Single, and so are these two parts.
  const Single dodge = std::floor(static_cast<Single>(SkillOf(g, kSkillDodge).Derived1) * ArmorFactor);
  // Armour weighs less on agility than on the dodge skill: at a factor of 0.4 the skill part keeps
  // 40% and this part 1.8 / 3 = 60%.
  const Single agility = (ArmorFactor * 2 + 1) * static_cast<Single>(AgiEvasion) / 3;
  const long long E = static_cast<long long>(std::floor(static_cast<double>(dodge + agility) * F));
  long long V = E + EvasionMod + 6;
  if (g.core.FakeStatsMode != 0) V -= HiddenEvasion;
  // The halvings add up, so 40 becomes 10 when both effects run. Paralysis replaces the result by
  // 6, and the last line keeps it at 4 or more.
  if (EffectTable[kEffProne] > 0) V /= 2;
  if (EffectTable[kEffEntangled] > 0) V /= 2;
  if (EffectTable[kEffParalysed] > 0) V = 6;
  return ToInteger(std::max<long long>(V, 4));
}

Integer PlayerData::Shield() const {
  const Game& g = *game_;
  const Integer B = g.core.FakeStatsMode != 0 ? FakeSHEV : ShieldEV;
  // The skill's Derived1 works as a percentage on top: 50 turns a shield value of 10 into 15.
  const double base = (SkillOf(g, kSkillShield).Derived1 + 100.0) / 100.0 * B;
  long long V = RoundEven(base);
  // A negative readiness counts like the positive one of its size.
  const long long K = Blocks / 5;
  // Readiness counts by its square. Blocks 75 gives K = 15 and the full value; Blocks 40 gives K =
  // 8, 64 / 225, so 20 falls to 6.
  V = RoundEven(static_cast<double>(K * K) / 225.0 * static_cast<double>(V));
  if (GetEffect(kEffConfused) > 0) V = RoundEven(static_cast<double>(V) * 0.5);
  if (GetEffect(kEffParalysed) > 0 || GetEffect(kEffProne) > 0) V = 0;
  return ToInteger(V);
}

void PlayerData::ArmorPenalty(Integer Delta) {
  // The stored points are not held to the 0 to 20 range used below, so an equal change the other
  // way restores them even after they have passed its ends.
  ArmorPenaltyPoints = ToInteger(static_cast<long long>(ArmorPenaltyPoints) + Delta);
  // Points below 0 count as none (the logarithm needs P + 1 above 0).
  const double P = std::clamp<Integer>(ArmorPenaltyPoints, 0, 20);
  // Five points give 1 - 0.175 - 0.179, rounded to 0.65. At 20 points the formula reaches about
  // -0.0045, which rounds to 0, so the upper limit also keeps the factor from going negative.
  const double f = 1 - P * 0.035 - std::log(P + 1) * 0.1;
  ArmorFactor = static_cast<Single>(static_cast<double>(RoundEven(f * 100)) / 100);
}

// Power of an ability, from a book when Mode is not 0: then literacy and IN stand in for the
// ability's own skill and WI, its level weighs more, and 6 points come off.
Integer PlayerData::SpellPower(int Num, Byte Mode) const {
  const Game& g = *game_;
  const Ability& ab = AbilityOf(g, Num);
  const bool book = Mode != 0;
  const double K = book ? 2.5 : 2.0;
  // An ability that names no skill (0) reads level 0.
  const int skill = book ? kSkillLiteracy : ab.Skill;
  const double L = std::floor(static_cast<double>(SkillOf(g, skill).Level));
  const double A = Atr(book ? kAtrIN : kAtrWI, kAtrTotal);
  const double Lv = ab.Level;
  // Skill 10, ability level 2 and WI 30 give (12 - 4) * 0.2 * 30 = 48, and the next line adds 9. A
  // level too high for the skill makes this part negative.
  const long long P1 = RoundEven((L + 2 - Lv * K) * 0.2 * A);
  const long long P2 = RoundEven(L * 0.9 * std::sqrt(A / 30));
  const Integer V = ToInteger(P1 + P2);
  long long R = SoftCap(V, static_cast<Integer>(ab.Level + 22), static_cast<Integer>(ab.Level + 15), 20) + 7;
  if (book) R -= 6;
  return ToInteger(std::min<long long>(R, 100));
}

// A higher result goes with greater power, while lost HP, being surrounded and, outside books,
// ArmorFail pull it down; so the number measures success, in spite of the name.
Integer PlayerData::FailRate(int Num, Byte Mode) const {
  Game& g = *game_;
  const long long P = SpellPower(Num, Mode);
  const double Lv = AbilityOf(g, Num).Level;
  // Level 4 with power 50 gives 132 - 16 + 85 = 201 before the deductions.
  long long V = (132 - RoundEven(2 * std::pow(Lv, 1.5))) + RoundEven(static_cast<double>(P) * 1.7);
  V += SkillOf(g, kSkillConcentration).Derived2;
  if (Mode == 0) V -= ArmorFail;
  const Integer D = SkillOf(g, kSkillConcentration).Derived1;
  const Integer H = ToInteger(std::floor(HPLost * 1.1));
  V -= RollDamage(g, H, H, D);
  const double s = Surround;
  // Surround 2 gives 6.96 + 10, rounded to 17, as the size of the second deduction.
  const Integer W = ToInteger(static_cast<long long>(RoundEven(2 * std::pow(s, 1.8) + 5 * s)));
  V -= RollDamage(g, W, W, D);
  const Integer R = SoftCap(ToInteger(V), 135, 30, 15);
  // Confusion overrides the result only after both deductions have been rolled.
  if (EffectTable[kEffConfused] > 0) return 1;
  return std::clamp<Integer>(R, 1, 200);
}

void PlayerData::Weight(Long Delta) {
  Game& g = *game_;
  WeightValue = static_cast<Long>(std::clamp<long long>(static_cast<long long>(WeightValue) + Delta,
                                                        std::numeric_limits<Long>::min(),
                                                        std::numeric_limits<Long>::max()));
  const Long burdened = static_cast<Long>(std::floor(static_cast<double>(MaxWeight) * 0.66));
  // Both limits are exclusive: with MaxWeight 1000 a load of 660 is free, 661 to 1000 is stage 1,
  // and 1001 is stage 2.
  const Byte stage = WeightValue > MaxWeight ? 2 : WeightValue > burdened ? 1 : 0;
  // The old stage is limited to 2 because it is used as an index into the speed table.
  const Byte old = std::min<Byte>(BurdenValue, 2);
  // Applying the difference leaves exactly one stage's penalty in BonusSpeed: from stage 1 to 2 it
  // adds -25, from 2 back to 0 it adds 40.
  if (stage != old) Speed(static_cast<Integer>(kBurdenSpeed[stage] - kBurdenSpeed[old]));
  BurdenValue = stage;
  if (g.window) g.window->UpdateStatusBar();
}

// Changes the satiety and reacts to the band it lands in. Messages and speed changes depend on
// both Old and New, so staying inside a band does nothing more.
void PlayerData::Hunger(Long Delta) {
  Game& g = *game_;
  const Long Old = Satiety;
  const Long New = static_cast<Long>(std::clamp<long long>(static_cast<long long>(Old) + Delta,
                                                           std::numeric_limits<Long>::min(),
                                                           std::numeric_limits<Long>::max()));
  Satiety = New;
  if (g.window) g.window->UpdateStatusBar();
  if (Delta == 0) return;  // a redraw only

  // Leaving the satiated or stuffed bands gives their speed back.
  auto restore = [&] {
    // The stuffed band carries -12 and the satiated one -6. Going from 4000 to 6000 costs 6, on to
    // 7000 another 6, and a drop to 900 returns 12.
    if (Old > kStuffedAbove) Speed(12);
    else if (Old >= kSatiatedFrom) Speed(6);
  };
  if (New <= kStarvedDead) {
    ShowMessage(g, "Ты умер от голода...", kMsgMoreBefore | kMsgMoreAfter | kMsgBeep);
    g.core.InputState = kInputGameOver;
    const long long loss = -static_cast<long long>(Delta);
    // The size of this one change picks the cause: a loss of 201 or more is the sudden kind, 200
    // or less the ordinary one.
    g.core.DeathCause = loss >= kSuddenStarvation ? kDeathStarvedSuddenly : kDeathStarved;
  } else if (New <= 0) {
    ShowMessage(g, "Ты умираешь от голода!", kMsgBeep);
    restore();
  } else if (New <= kHungryFrom) {
    if (Old <= 0) ShowMessage(g, "Теперь ты только немного голоден.", 0);
    else if (Old > kHungryFrom) ShowMessage(g, "Ты проголодал\\с.", kMsgPlayerEndings | kMsgBeep);
    restore();
  } else if (New < kSatiatedFrom) {
    // Coming up from hunger there is no band penalty to return; coming down from above there may
    // be.
    if (Old <= kHungryFrom) ShowMessage(g, "Ты полностью утолил\\а голод.", kMsgPlayerEndings);
    else restore();
  } else if (New <= kStuffedAbove) {
    if (Old < kSatiatedFrom) {
      ShowMessage(g, "Ты наел\\с.", kMsgPlayerEndings);
      Speed(-6);
    } else if (Old > kStuffedAbove) {
      Speed(6);
    }
  } else {
    if (Old < kSatiatedFrom) {
      ShowMessage(g, "Ты наел\\с.", kMsgPlayerEndings);
      // A jump straight past the satiated band takes both steps of the penalty at once.
      Speed(-12);
    } else if (Old <= kStuffedAbove) {
      ShowMessage(g, "Ты окончательно наел\\с.", kMsgPlayerEndings);
      Speed(-6);
    }
  }
}

// Sums the gained and natural parts. Index 0 has neither and shows just the hard skin effect,
// which counts for each type except magic, holy and unholy.
Integer PlayerData::Res(int Index) const {
  if (Index < 0 || Index > kResTypes) return 0;
  const auto i = static_cast<std::size_t>(Index);
  long long v = 0;
  if (Index != 0) {
    v = Long{GainedRes[i]} + NaturalRes[i];
    if (game_->core.FakeStatsMode != 0) v -= HiddenRes[i];
  }
  if (Index != kResMagic && Index != kResHoly && Index != kResUnholy) v += EffectTable[kEffHardSkin];
  return ToInteger(v);
}

void PlayerData::Res(int Index, Integer Delta) {
  if (Index < 1 || Index > kResTypes) return;
  // Only the gained part changes here. The natural part stays separate because a change of TO
  // assigns it afresh.
  auto& v = GainedRes[static_cast<std::size_t>(Index)];
  v = ToInteger(static_cast<long long>(v) + Delta);
}

Integer PlayerData::ResSpc(int Index) const {
  if (Index < 1 || Index > kResSpcTypes) return 0;
  const auto i = static_cast<std::size_t>(Index);
  long long v = Long{GainedResSpc[i]} + NaturalResSpc[i];
  if (game_->core.FakeStatsMode != 0) v -= HiddenResSpc[i];
  return ToInteger(v);
}

void PlayerData::ResSpc(int Index, Integer Delta) {
  if (Index < 1 || Index > kResSpcTypes) return;
  auto& v = GainedResSpc[static_cast<std::size_t>(Index)];
  v = ToInteger(static_cast<long long>(v) + Delta);
}

void PlayerData::Luck(Integer Delta) {
  LuckValue = ToInteger(static_cast<long long>(LuckValue) + Delta);
  // Every weapon slot's critical rate follows luck; the slot an attack is
  // using stays current.
  const Byte cw = Weapon.CW;
  for (Byte slot : {kWeaponRightHand, kWeaponLeftHand, kWeaponLauncher}) {
    Weapon.CW = slot;
    Weapon.CritRate(Delta);
  }
  Weapon.CW = cw;
}

Integer PlayerData::GetEffect(int Index) const {
  if (Index < kFirstEffect || Index > kLastEffect) return 0;
  return EffectTable[static_cast<std::size_t>(Index)];
}

// Adds to an effect's value in spite of its name; an index outside the effect range is ignored.
void PlayerData::GetEffect(int Index, Integer Delta) {
  if (Index < kFirstEffect || Index > kLastEffect) return;
  auto& v = EffectTable[static_cast<std::size_t>(Index)];
  v = ToInteger(static_cast<long long>(v) + Delta);
}

Integer PlayerData::FTH() const {
  const Byte c = Weapon.CW;
  // Slot 3 (kicks, spells) has no item behind it, so nothing is hidden.
  if (c > kWeaponLauncher) return 0;
  // The hidden to-hit points are scaled by the slot's modifier before rounding: 5 at 1.5 gives
  // 7.5, so 8.
  return ToInteger(static_cast<long long>(RoundEven(static_cast<double>(HiddenToHit[c]) * Weapon.ToHitMod())));
}

// Gives the damage the player is shown for one damage row of the current slot. A slot or row
// outside the tables sets all three outputs to 0.
void PlayerData::FakeDamage(Byte Index, Integer& DMin, Integer& DMax, Byte& DType) const {
  const Byte c = Weapon.CW;
  if (c > kWeaponLauncher || Index > 3) {
    DMin = 0;
    DMax = 0;
    DType = 0;
    return;
  }
  DMin = ShownDMin[c][Index];
  DMax = ShownDMax[c][Index];
  DType = static_cast<Byte>(ShownDType[c][Index]);
  // Only row 0 of the hand slots takes FakeDE and the damage modifier: 4 shown, FakeDE 2 and a
  // modifier of 1.5 give 9. The launcher and the other rows show their stored numbers.
  if (Index == 0 && c <= kWeaponLeftHand) {
    const double m = Weapon.DmgMod();
    DMin = ToInteger(static_cast<long long>(RoundEven((static_cast<double>(FakeDE) + DMin) * m)));
    DMax = ToInteger(static_cast<long long>(RoundEven((static_cast<double>(FakeDE) + DMax) * m)));
  }
}

}  // namespace mv
