// Skills rise by practice; talents are bought with skill points.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/formulas.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr Byte kAbilityReady = 2;
constexpr int kTwoWeapons = 17;
constexpr int kAthletics = 16;
constexpr Byte kBarbarian = 4;
constexpr Byte kAxeSkill = 5;
constexpr Byte kMaceSkill = 7;

// Equipment slots whose weapon slots a weapon skill feeds.
constexpr int kWeaponSkillSlots[] = {6, 7, 14};

bool IsWeaponSkill(int s) { return s >= 1 && s <= 12; }

Integer Rounded(double v) { return IntegerOf(RoundEven(v)); }

// The whole part of a skill level.  Levels stay within 0..Cap by the rules;
// a damaged one is read within the Integer range rather than converted out of it.
Long WholeLevel(double level) {
  if (!(level >= -32768.0)) return level > 0 ? 32767 : -32768;
  return IntFloor(std::min(level, 32767.0));
}

// Learning a talent: the words it is announced with and the ability it readies.
struct TalentEffect {
  int Talent;
  const char* Message;  // nullptr: learned silently
  int Ability;          // 0: none
};

constexpr TalentEffect kTalentEffects[] = {
    {5, "|cТы научился делать сильный удар.", 4},
    {6, "|cТы научился делать круговой удар.", 5},
    {7, "|cТы научился делать веерную атаку.", 7},
    {11, nullptr, 74},
};

}  // namespace

Skill* PlayerData::SkillAt(int SkID) const {
  if (SkID < 1 || SkID > kSkillCount) return nullptr;
  return &game_->records.SkillTable[static_cast<std::size_t>(SkID)];
}

void PlayerData::TrainSkill(int SkID, Integer i) {
  Skill* s = SkillAt(SkID);
  if (s == nullptr) {
    ReportBug(*game_, "TrainSkill: нет навыка " + std::to_string(SkID));
    return;
  }
  const KeepSlot keep(Weapon);
  s->Practice = IntegerOf(Long{s->Practice} + i);
  if (s->Practice >= 1000) {
    ChSkill(SkID, SkillRate(*game_, static_cast<Integer>(SkID)));
    s->Practice = IntegerOf(Long{s->Practice} - 1000);
  }
}

void PlayerData::ChSkill(int SkID, Single Delta) {
  Skill* s = SkillAt(SkID);
  if (s == nullptr) {
    ReportBug(*game_, "ChSkill: нет навыка " + std::to_string(SkID));
    return;
  }
  const KeepSlot keep(Weapon);
  const Single level = s->Level;
  const Long L0 = WholeLevel(level);
  // A raise past the next whole level counts half from there on; one that
  // lands exactly on it is a crossing as well.
  const bool past = static_cast<Single>(L0 + 1) - level < Delta;
  const bool crossing = past || WholeLevel(level + Delta) > L0;
  // The creation's raise by 0 crosses no level; it sets the values of level
  // 0, or an untrained skill (a weight class, a launcher, the shield) would
  // fight better than one trained to level 1.  Athletics adds its hit points
  // only for levels it has.
  const bool levelZero = Delta == 0 && L0 == 0 && SkID != kAthletics;
  const bool weapon = IsWeaponSkill(SkID) && (crossing || levelZero);
  if (weapon)
    for (int slot : kWeaponSkillSlots) ApplyWeaponSlot(slot, -1);
  if (crossing && game_->core.QuietProgress == 0)
    ShowMessage(*game_, "|yНавык |m\"" + s->Name + "\"|y увеличился!|q", kMsgMoreAfter);
  s->Level = past ? static_cast<Single>(L0 + 1) + Delta * 0.5f : level + Delta;
  if (s->Level > s->Cap) s->Level = s->Cap;
  // The creation's raise by 0 still sets the two-weapon multipliers.
  if (crossing || levelZero || (SkID == kTwoWeapons && Delta == 0)) SkillDerived(SkID);
  if (weapon)
    for (int slot : kWeaponSkillSlots) ApplyWeaponSlot(slot, +1);
}

void PlayerData::SkillDerived(int SkID) {
  Skill& s = *SkillAt(SkID);
  const Long Li = WholeLevel(s.Level);
  const double L = static_cast<double>(Li);
  const auto pos = [](double x) { return x > 0 ? 1 : 0; };
  if (SkID >= 1 && SkID <= 3) {
    s.Derived1 = Rounded(std::pow(0.125 * L, 2) + 2.5 * L - 6 + pos(L - 1) - pos(L - 9));
    s.Derived2 = IntegerOf((Li - 1) / 2);
  } else if (SkID >= 4 && SkID <= 8) {
    s.Derived1 = IntegerOf(2 * Li - pos(L - 2) * (Li - 2));
    s.Derived2 = IntegerOf(pos(L - 2) * RoundEven(std::pow(0.25 * L, 1.7) + 2.95 * L - 4));
  } else if (SkID >= 9 && SkID <= 12) {
    const int sign = L > 1 ? 1 : (L < 1 ? -1 : 0);
    s.Derived1 = Rounded(std::pow(0.15 * L, 2) + 3 * L - 4 + sign);
    s.Derived2 = IntegerOf(pos(L - 2) * RoundEven(std::pow(0.46 * L, 1.7) + 4.2 * L - 2));
  } else if (SkID == 13) {
    s.Derived1 = Rounded(std::sqrt(std::max(L, 0.0)) * 10 + 5 * L - 20);
  } else if (SkID == 15) {
    s.Derived1 = IntegerOf(IntFloor(std::pow(0.25 * L, 2) + 4 * L));
  } else if (SkID == kAthletics) {
    HPMax(IntegerOf(2 * Li + 2 - pos(L - 5) - pos(L - 10)));
    const double ag = AtrCell(kAtrTotal, kAtrAG);
    BaseSpeed = Rounded(std::floor(ag / 4 + 94) + static_cast<double>(Li) / 2);
  } else if (SkID == kTwoWeapons) {
    for (int slot : {6, 7}) ApplyWeaponSlot(slot, -1);
    s.Derived1 = IntegerOf(5 * Li + 150);
    for (int slot : {6, 7}) ApplyWeaponSlot(slot, +1);
  } else if (SkID == 23) {
    s.Derived1 = IntegerOf(RoundEven(std::pow(std::max(L, 0.0), 1.5) + 4 * L) + pos(L));
    s.Derived2 = IntegerOf(3 * Li);
  } else if (SkID >= kFirstMagicSkill && SkID <= kLastMagicSkill) {
    Single sum = 0;
    for (int m = kFirstMagicSkill; m <= kLastMagicSkill; ++m) sum += SkillAt(m)->Level;
    SCSkill = IntegerOf(WholeLevel(0.35 * static_cast<double>(sum)));
  }
}

bool PlayerData::TalentRequirement(Integer Code, Integer Value) const {
  const Game& g = *game_;
  if (Code >= 0 && Code <= 7) return Atr(Code, kAtrTotal) >= Value;
  if (Code == kReqCharLevel) return Level >= Value;
  if (Code > kReqSkillBase && Code < kReqSkillBase + 100) {
    const Skill* s = SkillAt(Code - kReqSkillBase);
    return s != nullptr && WholeLevel(s->Level) >= Value;
  }
  if (Code > kReqTalentBase && Code < kReqTalentBase + 100) {
    const int t = Code - kReqTalentBase;
    return t >= 1 && t <= kTalentCount && g.records.TalentTable[static_cast<std::size_t>(t)].Learned == 1;
  }
  return true;  // -1 and any other code set no condition
}

Byte PlayerData::CanLearnTalent(int i) const {
  if (i < 1 || i > kTalentCount) return 0;
  const Talent& t = game_->records.TalentTable[static_cast<std::size_t>(i)];
  if (t.Learned == 1) return 1;
  const bool first = TalentRequirement(t.ReqCode1, t.ReqValue1);
  const bool second = TalentRequirement(t.ReqCode2, t.ReqValue2);
  return first && second ? 1 : 0;
}

Integer PlayerData::TalCost(int i) const {
  if (i < 1 || i > kTalentCount) return 0;
  const Talent& t = game_->records.TalentTable[static_cast<std::size_t>(i)];
  const double A = Atr(t.KeyAttribute, kAtrTotal);
  const Long cost = RoundEven((t.KeyWeight * 0.001 * (30 - A) + 1) * t.BaseCost);
  return IntegerOf(std::max<Long>(cost, t.BaseCost / 3));
}

void PlayerData::LearnTalent(int i) {
  if (i < 1 || i > kTalentCount) {
    ReportBug(*game_, "LearnTalent: нет таланта " + std::to_string(i));
    return;
  }
  Game& g = *game_;
  Talent& t = g.records.TalentTable[static_cast<std::size_t>(i)];
  if (t.Learned == 1) {
    SP(IntegerOf(Long{SP()} + TalCost(i)));
    return;
  }
  const KeepSlot keep(Weapon);
  const TalentEffect* effect = nullptr;
  for (const TalentEffect& e : kTalentEffects)
    if (e.Talent == i) effect = &e;
  if (effect != nullptr && effect->Message != nullptr && g.core.QuietProgress == 0)
    ShowMessage(g, effect->Message, kMsgMoreAfter);
  t.Learned = 1;
  if (effect != nullptr && effect->Ability != 0)
    g.records.AbilityTable[static_cast<std::size_t>(effect->Ability)].State = kAbilityReady;

  const ItemRecord hand = GetEquip(kEquipRightHand);
  const ItemKind& kind = g.items.Kind(hand.Kind);
  switch (i) {
    case 1:  // Cleave
      if (hand.Kind != 0 && kind.Skill == kAxeSkill) {
        Weapon.CW = 0;
        Weapon.SetEffect(2, 1, 30, 0, 0, kind.TechniqueValue / 2, kind.TechniqueValue);
      }
      break;
    case 3:  // Knock
      if (hand.Kind != 0 && kind.Skill == kMaceSkill) {
        Weapon.CW = 0;
        const Integer power = IntegerOf(kind.TechniqueValue + AtrCell(kAtrTotal, kAtrST) / 4);
        Weapon.SetEffect(2, 19, 28, 0, power, 1, 4);
      }
      break;
    case 10:  // FastRun: cheaper steps, whatever armour already adds to them
      MoveEC = IntegerOf(Long{MoveEC} - (Class == kBarbarian ? 200 : 150));
      break;
    case 13:
      ExpFromAlly = 0.75f;
      break;
    case 14:
      ExpFromAlly = 1.0f;
      break;
    default:
      break;
  }
}

}  // namespace mv
