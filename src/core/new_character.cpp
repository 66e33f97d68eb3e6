/*
 * Turns the chosen class, race and list positions into a playable start state for the player and
 * the skill and ability tables. CreateCharacter drives it: common defaults first, then the class
 * section and the race section, then the class rules and the race rules, and last the lifting of
 * low values and the numbers derived from the attributes. The order matters, because the class
 * steps assign several values that the race steps then add to.
 */
#include "core/new_character.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "content/records.h"
#include "core/events.h"
#include "core/game.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

// Attributes by AtrID.
constexpr int kAtrModeTotal = 1;
constexpr int kAtrModeBase = 2;
constexpr int kAtrModeStart = 6;

// Skills the rules name.
constexpr int kSkillMace = 7;
constexpr int kSkillCrBow = 10;
constexpr int kSkillTwoWeapons = 17;
constexpr int kSkillLiter = 20;
constexpr int kSkillMatLore = 22;
constexpr int kSkillSword = 4;

constexpr int kClassNames = 100;  // string entry 100 + class
constexpr int kRaceNames = 120;   // string entry 120 + race

// The weapon skill of each weapon choice; an empty row for the classes whose
// weapon choice trains no skill of its own.
constexpr std::array<std::array<Byte, 5>, kClassCount + 1> kWeaponSkill = {{
    {},
    {4, 5, 6, kSkillMace, kSkillMace},
    {4, 5, 6, kSkillMace},
    {4, 5, 6, kSkillMace},
    {4, 5, kSkillMace},
    {},
    {},
}};

// The launcher skill of the archer's and the wanderer's second choice.
constexpr std::array<Byte, 4> kLauncherSkill = {0, 9, kSkillCrBow, 11};

// Row 0 is blank so that the 1-based choice indexes directly. The other ten rows are every pairing
// of the codes 26 to 30.
constexpr std::array<SchoolPair, 11> kMagicPairs = {{
    {0, 0},
    {26, 27},
    {26, 28},
    {26, 29},
    {26, 30},
    {27, 28},
    {27, 29},
    {27, 30},
    {28, 29},
    {28, 30},
    {29, 30},
}};

// The race rules' plain numbers.
struct RaceRule {
  bool Literacy;        // literacy, unless the class is the barbarian
  // The three deltas are added to the rates that stand after ClassRules, whereas ExpMod replaces
  // the player's value outright.
  Integer RegenDelta;
  Integer ManaDelta;
  Single HungerDelta;
  Single ExpMod;
  int ResType;          // 0 none
  Integer ResAmount;
  int ResSpcType;       // 0 none
  Integer ResSpcAmount;
};
constexpr std::array<RaceRule, kRaceCount + 1> kRaceRules = {{
    {false, 0, 0, 0.0f, 0.0f, 0, 0, 0, 0},
    {true, 0, 0, 0.0f, 0.9f, 0, 0, 0, 0},
    {false, -10, 10, 0.0f, 1.2f, 4, 5, 0, 0},
    {false, 10, 0, 0.0f, 1.0f, 0, 0, 1, 25},
    {true, 0, 0, 0.0f, 1.1f, 5, 5, 0, 0},
    {false, 200, 0, 0.8f, 1.5f, 0, 0, 0, 0},
}};

constexpr int kBarbarian = 4;
constexpr int kTroll = 5;

Skill& SkillOf(Game& g, int code) { return g.records.SkillTable[static_cast<std::size_t>(code)]; }

// Base += b, then the levels.
void RaiseSkill(Game& g, int code, Integer b, Single levels) {
  Skill& s = SkillOf(g, code);
  s.Base = IntegerOf(Long{s.Base} + b);
  g.player.ChSkill(code, levels);
}

// Moves Weapon.CW and leaves it there, so CreateCharacter holds a KeepSlot around every path that
// leads here.
void CritRateOfSlot(PlayerData& p, Byte slot, Integer delta) {
  p.Weapon.CW = slot;
  p.Weapon.CritRate(delta);
}

// Steps 7 and 8: one section's attributes, then its skills.  The class's
// section sets the growth and the skill bases, the race's adds to them.
void ApplySection(Game& g, int nameEntry, bool adds) {
  PlayerData& p = g.player;
  const ClassSection sec = ReadClassSection(g, g.strings.Get(nameEntry));
  for (int a = 0; a < 8; ++a) {
    const AttributeStart& s = sec.Attributes[static_cast<std::size_t>(a)];
    Byte& growth = g.core.AttributeGrowth[static_cast<std::size_t>(a)];
    // Byte arithmetic wraps modulo 256, which lets a negative race growth subtract: 10 plus -2 is
    // 10 + 254 = 264, kept as 8.
    growth = adds ? static_cast<Byte>(growth + static_cast<Byte>(s.Growth)) : static_cast<Byte>(s.Growth);
    const Single r = LuckRnd(g, 0);
    // With r = 0.5, Range 5 and Base 3 the amount is 2 + 3 = 5.
    p.Atr(a, kAtrModeBase, IntegerOf(static_cast<long long>(std::floor(double{r} * s.Range)) + s.Base));
  }
  for (const SkillStart& s : sec.Skills) {
    Skill& sk = SkillOf(g, s.Skill);
    sk.Base = adds ? IntegerOf(Long{sk.Base} + s.SkillBase) : s.SkillBase;
    p.ChSkill(s.Skill, s.Levels);
  }
}

void ClassRules(Game& g, int cls, int race, Byte weapon, Byte missile) {
  PlayerData& p = g.player;
  // The choice is 0 for a class without a weapon list, and w is then 0. Otherwise the 1-based
  // choice picks the cell: class 1 with choice 4 takes cell 3, kSkillMace.
  const Byte w = weapon >= 1 ? kWeaponSkill[static_cast<std::size_t>(cls)][weapon - 1u] : Byte{0};
  switch (cls) {
    case 1:
      if (race != 3 && race != kTroll) p.ChSkill(kSkillLiter, 1.0f);
      RaiseSkill(g, w, 50, 0.9f);
      p.APMod = 0.67f;
      g.records.AbilityTable[1].State = 2;
      break;
    case 2:
      RaiseSkill(g, w, 50, 1.1f);
      RaiseSkill(g, kLauncherSkill[missile], 70, 0.66f);
      CritRateOfSlot(p, 2, 15);
      break;
    case 3:
      RaiseSkill(g, w, 50, 0.75f);
      RaiseSkill(g, kLauncherSkill[missile], 70, 2.0f);
      for (int t = 5; t <= 8; ++t) p.Res(t, 4);
      p.LearnTalent(13);
      g.records.AbilityTable[3].State = 2;
      break;
    case kBarbarian:
      RaiseSkill(g, w, 50, 1.25f);
      p.LearnTalent(10);
      // Replaces the common 1.0. RaceRules adds its delta afterwards, so a troll ends at 0.85 +
      // 0.8 = 1.65; with the race rules first, that 0.8 would be lost.
      p.HungerRate = 0.85f;
      // A troll barbarian's rule carries one point of satiety more.
      if (race == kTroll) p.Hunger(1);
      break;
    case 5:
      if (weapon == 3) p.ChSkill(kSkillTwoWeapons, 1.5f);
      p.APMod = 2.0f;
      CritRateOfSlot(p, 0, 15);
      CritRateOfSlot(p, 1, 15);
      break;
    case 6: {
      if (weapon == 2) {
        p.ChSkill(kSkillSword, 1.0f);
        SkillOf(g, kSkillSword).Base = IntegerOf(Long{SkillOf(g, kSkillSword).Base} + 30);
      }
      const SchoolPair pair = MagicPair(missile);
      RaiseSkill(g, pair.First, 50, 1.5f);
      RaiseSkill(g, pair.Second, 50, 1.5f);
      g.items.BookClassWeight = 7;
      p.ManaRate = 120;
      break;
    }
    default:
      break;
  }
  p.Image = PlayerImageFor(cls, race);
}

void RaceRules(Game& g, int cls, int race) {
  PlayerData& p = g.player;
  const RaceRule& r = kRaceRules[static_cast<std::size_t>(race)];
  if (r.Literacy && cls != kBarbarian) p.ChSkill(kSkillLiter, 1.0f);
  if (race == 1 && cls == 2) p.ChSkill(kSkillCrBow, 0.2f);
  p.RegenRate = IntegerOf(Long{p.RegenRate} + r.RegenDelta);
  p.ManaRate = IntegerOf(Long{p.ManaRate} + r.ManaDelta);
  p.HungerRate += r.HungerDelta;
  p.ExpMod = r.ExpMod;
  if (r.ResType != 0) p.Res(r.ResType, r.ResAmount);
  if (r.ResSpcType != 0) p.ResSpc(r.ResSpcType, r.ResSpcAmount);
}

}  // namespace

int WeaponListSize(int playerClass) {
  return playerClass >= 1 && playerClass <= kClassCount
             ? kClassChoiceCounts[static_cast<std::size_t>(playerClass - 1)].weapons
             : 0;
}

int SecondListSize(int playerClass) {
  return playerClass >= 1 && playerClass <= kClassCount
             ? kClassChoiceCounts[static_cast<std::size_t>(playerClass - 1)].seconds
             : 0;
}

Byte EffectiveWeaponChoice(int playerClass, Byte choice) {
  const int n = WeaponListSize(playerClass);
  if (n == 0) return 0;
  return choice >= 1 && choice <= n ? choice : Byte{1};
}

Byte EffectiveMissileChoice(int playerClass, Byte choice) {
  const int n = SecondListSize(playerClass);
  if (n == 0) return 0;
  return choice >= 1 && choice <= n ? choice : Byte{1};
}

SchoolPair MagicPair(Byte choice) { return choice >= 1 && choice <= 10 ? kMagicPairs[choice] : SchoolPair{}; }

void CreateCharacter(Game& g) {
  PlayerData& p = g.player;
  const int cls = p.Class;
  const int race = p.Race;
  if (cls < 1 || cls > kClassCount || race < 1 || race > kRaceCount) return;
  const Byte weapon = EffectiveWeaponChoice(cls, g.settings.WeaponChoice);
  const Byte missile = EffectiveMissileChoice(cls, g.settings.MissileChoice);

  AddEvent(g, "Regen", 40, 0, 0, 0, 0, 0);
  AddEvent(g, "MonGen", 100, 0, 0, 0, 0, 0);
  AddEvent(g, "ShopReload", 18000, 0, 0, 0, 0, 0);

  // Stays at -1 until the last statement clears it, so a return added in between would have to
  // clear it too.
  g.core.QuietProgress = -1;
  g.core.LastRaisedAttribute = 100;
  g.core.QuestState[16] = 3;

  p.MoveType = 1;
  g.items.BookClassWeight = 5;

  for (int s = 1; s <= kSkillCount; ++s) {
    // A skill that the class section does not list keeps 1000, and the race section and RaiseSkill
    // add to that.
    SkillOf(g, s).Base = 1000;
    SkillOf(g, s).Level = 0.0f;
    p.ChSkill(s, 0.0f);
  }

  {
    // The attack object's current slot is the combat rules' to choose.
    const KeepSlot keep(p.Weapon);
    for (Byte slot = 0; slot <= 2; ++slot) CritRateOfSlot(p, slot, 9);
  }

  p.SP(0);
  p.Level = 1;
  p.APMod = 1.0f;
  p.ArmorPenalty(0);
  p.MoveEC = 1000;
  p.BasicEC = 1000;
  p.RegenRate = 100;
  p.HungerRate = 1.0f;
  p.Hunger(490);
  p.ManaRate = 100;
  p.ExpFromAlly = 0.5f;
  // Must follow the loop above, which would reset it to 1000, and precede the class section, which
  // may assign its own base.
  SkillOf(g, kSkillMatLore).Base = 1500;

  ApplySection(g, kClassNames + cls, false);
  ApplySection(g, kRaceNames + race, true);

  {
    const KeepSlot keep(p.Weapon);
    ClassRules(g, cls, race, weapon, missile);
  }
  RaceRules(g, cls, race);

  // The level is cut to a whole number, so 0.9 still counts as none. Running after both rule sets
  // keeps the raise from those already literate, and a barbarian can gain it here.
  if (static_cast<int>(SkillOf(g, kSkillLiter).Level) == 0 && p.Atr(kAtrIN, kAtrModeTotal) > 24)
    p.ChSkill(kSkillLiter, 1.0f);

  for (int a = 0; a < 8; ++a) {
    const Integer base = p.Atr(a, kAtrModeBase);
    // Moves a base below 20 halfway up to it, rounding down, and passes the change rather than the
    // new value: 15 gives floor(17.5) - 15 = 2, while 19 gives 0.
    if (base < 20) p.Atr(a, kAtrModeBase, static_cast<Integer>(std::floor((base + 20) / 2.0) - base));
    p.Atr(a, kAtrModeStart, p.Atr(a, kAtrModeBase));
  }

  for (int s = 1; s <= kSkillCount; ++s) {
    Skill& sk = SkillOf(g, s);
    // Same halving toward 600, but assigned directly: 300 becomes 450, and 599 stays 599.
    if (sk.Base < 600) sk.Base = static_cast<Integer>(std::floor((sk.Base + 600) / 2.0));
  }

  // Read once the bases are final. A total of 25 gives 0.3 x 25 = 7.5, floored to 7, so 18 - 7 =
  // 11 is passed.
  p.HPMax(static_cast<Integer>(18 - static_cast<int>(std::floor(0.3 * p.Atr(kAtrTO, kAtrModeTotal)))));
  p.PPMax(static_cast<Integer>(-static_cast<int>(std::floor(0.2 * p.Atr(kAtrMA, kAtrModeTotal))) - 12));

  // lrint rounds to the nearest whole number and, in the default mode, sends ties to even: 0.9
  // gives 117.9 and so 118, 1.5 gives 196.5 and so 196.
  p.Expa = IntegerOf(std::lrint(double{p.ExpMod} * 131.0));
  p.XP(0);

  g.core.QuietProgress = 0;
}

}  // namespace mv
