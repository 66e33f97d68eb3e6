#pragma once
// The player character: its public numbers, the attack object and the pack
// it owns, and the counters with their rules.  Every counter is a pair of
// members: the getter has the plain name, the setter of the same name takes
// a change and adds it (HP(-5) loses five hit points); only SP assigns.  A
// setter given 0 changes nothing and redraws the counter's label, which is
// how start-up and loading put the labels on the window.
#include <array>
#include <string>

#include "combat/destroyer.h"
#include "content/item_kinds.h"
#include "content/pile.h"
#include "content/records.h"
#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;
struct WornItem;
namespace test {
struct PlayerInternals;
}

// Attributes (AtrID) and the rows of the attribute table (AtrMode).
inline constexpr int kAtrST = 0;
inline constexpr int kAtrIN = 1;
inline constexpr int kAtrWI = 2;
inline constexpr int kAtrDX = 3;
inline constexpr int kAtrTO = 4;
inline constexpr int kAtrAG = 5;
inline constexpr int kAtrMA = 6;
inline constexpr int kAtrPE = 7;
inline constexpr int kAtrCount = 8;
inline constexpr int kAtrHidden = 0;     // what unidentified items add (not in the total)
inline constexpr int kAtrTotal = 1;      // modes 2..5 summed, at least 1
inline constexpr int kAtrBase = 2;
inline constexpr int kAtrEquipment = 3;
inline constexpr int kAtrMagic = 4;      // temporary effects
inline constexpr int kAtrLoss = 5;       // permanent loss, negative
inline constexpr int kAtrStart = 6;      // the starting base, written once
inline constexpr int kAtrExercise = 7;
inline constexpr int kAtrModes = 8;

// Equipment slots 1..15; the three that feed a weapon slot of the attack
// object: right hand 0, left hand 1, launcher and ammunition 2.
inline constexpr int kEquipSlots = 15;
inline constexpr int kEquipRightHand = 6;
inline constexpr int kEquipLeftHand = 7;
inline constexpr int kEquipLauncher = 13;
inline constexpr int kEquipAmmo = 14;

// Weapon slots of the player's attack object.
inline constexpr Byte kPlayerWeaponSlots = 4;
inline constexpr Byte kWeaponRightHand = 0;
inline constexpr Byte kWeaponLeftHand = 1;
inline constexpr Byte kWeaponLauncher = 2;
inline constexpr Byte kWeaponSpecial = 3;  // kicks, shield bashes, the fire aura, spells

// Resistances: damage types 1..10 (Res), special resistances 1..6 (ResSpc).
inline constexpr int kResTypes = 10;
inline constexpr int kResSpcTypes = 6;
inline constexpr int kResMagic = 4;
inline constexpr int kResHoly = 9;
inline constexpr int kResUnholy = 10;
inline constexpr int kResSpcDrain = 5;

inline constexpr Long kNewSatiety = 4500;
inline constexpr Integer kFullBlocks = 75;
inline constexpr Integer kMoneyKind = 117;

// Status effects, auras and skins: the EffectId codes (the first argument
// of Effect and GetEffect; the monsters share them).  14, 16, 17 and 25 are free.
namespace EffectId {
inline constexpr int EffDispel = 10;
inline constexpr int EffCurse = 11;
inline constexpr int EffHeal = 12;
inline constexpr int EffTeleport = 13;
inline constexpr int EffPoisoned = 15;
inline constexpr int EffParalysed = 18;
inline constexpr int EffProne = 19;
inline constexpr int EffSpeed = 20;
inline constexpr int EffWeakened = 21;
inline constexpr int EffBlinded = 22;
inline constexpr int EffConfused = 23;
inline constexpr int EffBrightHalo = 24;
inline constexpr int EffDarkHands = 26;
inline constexpr int EffFireAura = 27;
inline constexpr int EffRepelField = 28;
inline constexpr int EffHardSkin = 29;
inline constexpr int EffBlessed = 30;
inline constexpr int EffFairWind = 31;
inline constexpr int EffHurricaneShield = 32;
inline constexpr int EffElectricSphere = 33;
inline constexpr int EffForceField = 34;
inline constexpr int EffTempProtection = 35;
inline constexpr int EffCatGrace = 36;
inline constexpr int EffBearStrength = 37;
inline constexpr int EffWoodSkin = 38;
inline constexpr int EffEntangled = 39;
inline constexpr int EffElementProtection = 40;
inline constexpr int EffEvilProtection = 41;
inline constexpr int EffRebuke = 42;
inline constexpr int EffSummonTimer = 43;
}  // namespace EffectId

class PlayerData {
 public:
  explicit PlayerData(Game& game);
  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

  // Public variables, in their stored order.  A new object holds 0 in each
  // but Blocks; character creation fills them.
  Integer Image = 0;
  Integer X = 0;
  Integer Y = 0;
  Integer MoveEC = 0;
  Integer BasicEC = 0;
  Integer RemEnergy = 0;
  std::string Name;
  Byte Class = 0;
  Byte Race = 0;
  Byte Gender = 0;
  Byte BurdenValue = 0;
  Long MaxWeight = 0;
  Integer Expa = 0;
  Single ExpMod = 0.0f;
  Byte Level = 0;
  Integer SPPerLevel = 0;
  Byte IN_Notele = 0;
  Byte IN_Repel = 0;
  Byte IN_Vampir = 0;
  Byte IN_ProtSummon = 0;
  Byte IN_Reduction = 0;
  Byte IN_ExpGain = 0;
  Single HungerRate = 0.0f;
  Integer RegenRate = 0;
  Integer ManaRate = 0;
  Single APMod = 0.0f;
  Integer zHP = 0;
  Integer zPP = 0;
  Integer HPIncrement = 0;
  Integer PPIncrement = 0;
  Integer FakeDE = 0;
  Integer Blocks = kFullBlocks;
  Integer ShieldEV = 0;
  Integer FakeSHEV = 0;
  Single ExpFromAlly = 0.0f;
  Integer CritEV = 0;
  Byte Surround = 0;
  Integer SpellCap = 0;
  Integer Spells = 0;
  Integer SCSkill = 0;
  Integer ArmorFail = 0;
  Integer HPLost = 0;
  bool WasHit = false;
  Integer Summons = 0;
  Byte MoveType = 0;

  // The attack object (4 weapon slots) and the pack; the player keeps the
  // carried weight and the money right from the pack's events.
  Destroyer Weapon;
  PileClass Pack;

  // --- Placement and vital counters ---------------------------------------
  // Moves the player to (X, Y) of the current level and redraws around it;
  // checks nothing and spends no time.
  void Place(Integer X, Integer Y);
  // The sight radius: 2 while blinded, 3 on the world map, else SightBase.
  Integer LOS() const;
  Long Money() const { return MoneyValue; }
  void Money(Long Delta);
  Integer SP() const { return SPValue; }
  void SP(Integer NV) { SPValue = NV; }
  Integer HP() const { return HPValue; }
  void HP(Integer Delta);
  Integer PP() const { return PPValue; }
  void PP(Integer Delta);
  Integer HPMax() const { return HPMaxValue; }
  void HPMax(Integer Delta);
  Integer PPMax() const { return PPMaxValue; }
  void PPMax(Integer Delta);
  Integer HPDrain() const { return HPDrainValue; }
  void HPDrain(Integer Delta);
  Integer PPDrain() const { return PPDrainValue; }
  void PPDrain(Integer Delta);

  // --- Experience, levels and attributes ----------------------------------
  // (experience.cpp, attributes.cpp)
  // Experience gained (positive) or lost (negative); one gain may give
  // several levels, a loss never takes one.
  void XP(Integer Delta);
  // One cell of the attribute table; the total (mode 1) less its hidden part
  // while FakeStatsMode is set.  0 outside the table.
  Integer Atr(int AtrID, int AtrMode) const;
  // Adds Delta to one cell and applies what follows from it.
  void Atr(int AtrID, int AtrMode, Integer Delta);

  // --- Skills and talents --------------------------------------------------
  // (skills.cpp)
  // Raises skill SkID (1..32) by Delta levels.
  void ChSkill(int SkID, Single Delta);
  // Adds practice points; 1000 of them raise the skill once by its learning rate.
  void TrainSkill(int SkID, Integer i);
  // 1 when talent i (1..14) is learned already or both its requirements are met.
  Byte CanLearnTalent(int i) const;
  // Learns talent i, its cost already paid; a talent learned before gives
  // the payment back instead.
  void LearnTalent(int i);
  // The skill-point cost of talent i.
  Integer TalCost(int i) const;

  // --- Derived statistics, burden and hunger ------------------------------
  // (derived.cpp)
  Integer Speed() const;
  void Speed(Integer Delta);
  Integer Evasion() const;
  void Evasion(Integer Delta);
  Integer Shield() const;
  Integer ArmorPenalty() const { return ArmorPenaltyPoints; }
  void ArmorPenalty(Integer Delta);
  Integer SpellPower(int Num, Byte Mode) const;
  Integer FailRate(int Num, Byte Mode) const;
  Long Weight() const { return WeightValue; }
  void Weight(Long Delta);
  Long Hunger() const { return Satiety; }
  void Hunger(Long Delta);
  Integer Res(int Index) const;
  void Res(int Index, Integer Delta);
  Integer ResSpc(int Index) const;
  void ResSpc(int Index, Integer Delta);
  Integer Luck() const { return LuckValue; }
  void Luck(Integer Delta);
  // Effects: 15..42 are the player's.
  static constexpr int kFirstEffect = 15;
  static constexpr int kLastEffect = 42;
  static constexpr int kSpeedEffect = 20;
  Integer GetEffect(int Index) const;
  void GetEffect(int Index, Integer Delta);
  Integer FTH() const;
  void FakeDamage(Byte Index, Integer& DMin, Integer& DMax, Byte& DType) const;

  // --- Equipment ------------------------------------------------------------
  bool TwoWeapons() const;
  bool CanShoot() const;
  // A copy of the item in equipment slot 1..15 (an empty record outside).
  ItemRecord GetEquip(int Slot) const;
  // Replaces the item of a slot, moving the weight and the bonuses of the
  // old and the new item; an empty record clears the slot.
  void SetEquip(int Slot, const ItemRecord& Item);

  // --- Equipment and weapon slots --------------------------------------------
  // (equipment.cpp, weapon_slots.cpp)
  // Whether the player parries a blow of to-hit TH: a sword in the right
  // hand and the Parry talent; then one plain draw.
  bool CanParry(Integer TH);
  // The hand a shield bash strikes with (equipment.cpp): the shield's, the
  // left one unless only the right holds a shield.
  int ShieldHand() const;

  // --- Status effects, auras and skins ---------------------------------------
  // (effects.cpp, auras.cpp)
  // Applies, strengthens, shortens or ends effect i (an EffectId) with its
  // messages and timers.  Ef: a duration, amount or speed change (negative
  // shortens or ends); Pow: the strength tested against the defences, or an
  // amount (-1 from an expiring timer); Arg: effect-specific.  Leaves
  // Weapon.CW as it found it; ids without a rule do nothing.
  void Effect(int i, Integer Ef, Integer Pow, Integer Arg);

 private:
  friend class EffectRules;

 public:
  // --- End of status effects, auras and skins ----------------------------------
  // Weight of Count pieces of an item: the piece rounded first (the burden
  // and the inventory window's weight column).
  Long ItemWeight(const ItemRecord& item, Long count) const;

  // Attack reports
  // The handlers of Weapon's events (attack_reports.cpp, spell_reports.cpp):
  // the sentences, practice and reactions of the player's attacks.
  void Weapon_AtkEnd(Integer X, Integer Y);
  void Weapon_Hit(Integer i, Byte Tip, Byte SubTip, Integer Damage, Long f);
  void Weapon_Kill(Integer i, Byte Tip, Byte SubTip);
  void Weapon_Miss(Integer i, Byte Tip, Byte SubTip, Long Flags);
  // Slot 3's sentences and ability practice of a hit; slot 3's miss sentences.
  void SpellHit(Integer i, Integer Damage, Long f);
  void SpellMiss(Integer i, Long Flags);

  // --- Pack events ----------------------------------------------------------
  void Pack_Adding(Integer ItAdr, Long Quantity);
  void Pack_Removing(Integer ItAdr, Long Quantity);

  // --- The player record (player_record.cpp) ---------------------------------
  // The fixed record of the save file, then the attack object's record and
  // the pack's.  Besides the player's own fields it carries the progress
  // kept in the skill, talent and ability tables and BookClassWeight.
  static constexpr std::size_t kRecordBytes = 1309;
  void Save(BinWriter& w) const;
  // Reads what Save wrote.  The whole sequence is checked before anything
  // is changed: a refused one leaves the player, the tables and the pack as
  // they were and gives false with the reason in `why`.  Accepted, every
  // stored value comes back as it was (no rule runs; the pack is emptied
  // first), and r stands after the pack's record.
  bool Load(BinReader& r, std::string* why = nullptr);
  // The check alone: r moved past the sequence; false and the reason when
  // it would be refused.
  bool CheckRecord(BinReader& r, std::string* why = nullptr) const;

 private:
  // --- Equipment and weapon slots (private) ----------------------------------
  // Everything the item in a slot gives, added (+1) or taken off (-1); and
  // the weapon slot a wielded item, the launcher or the ammunition sets up,
  // left current.
  void ApplyItemBonus(int Slot, int Sign);
  void ApplyWeaponSlot(int Slot, int Sign);
  // The slaying bonuses of a kind's special properties on the current slot.
  void ApplySlaying(const ItemKind& Kind, int B, int Sign);
  // An item's on-hit entry and its affixes' on the current slot.
  void PutOnHit(const ItemRecord& Item, const WornItem& W, Byte Entry);
  // The weapon slot an equipment slot feeds; -1 for none.
  static int WeaponSlotOf(int Slot);
  // The round-trip tests compare every private field.
  friend struct test::PlayerInternals;
  // Visits every field of the record in its stored order.
  template <class Self, class V>
  static void WalkRecord(Self& p, V& v);

  void ShowHP();
  void ShowPP();
  void ShowHPDrain();
  void ShowPPDrain();
  // The drain-resistance factor, 1 with no resistance, never below 0.
  double DrainFactor() const;

  // --- Experience, levels and attributes (private) -------------------------
  Integer& AtrCell(int mode, int id) { return AtrTable[static_cast<std::size_t>(mode)][static_cast<std::size_t>(id)]; }
  Integer AtrCell(int mode, int id) const {
    return AtrTable[static_cast<std::size_t>(mode)][static_cast<std::size_t>(id)];
  }
  // The move-cost penalty of the worn armour whose toughness requirement
  // exceeds TO.
  Long ArmourShortfall(Integer TO) const;
  // The statistics an attribute's total drives, after a change of Delta.
  void RecomputeAttribute(int AtrID, Long Delta);
  void LevelUp();
  // The attribute question of a level-up; false when the wait ended without
  // an answer.
  bool AskAttribute(int& P);
  void RaiseChosenAttribute(int P);
  void ShowExperience(Long Need);

  // --- Skills and talents (private) -----------------------------------------
  // The skill of code SkID, or nullptr outside 1..32.
  Skill* SkillAt(int SkID) const;
  // The derived values of a skill at its whole level.
  void SkillDerived(int SkID);
  bool TalentRequirement(Integer Code, Integer Value) const;

  Game* game_;

  // Private fields, in their stored order.
  std::array<std::array<Integer, kAtrCount>, kAtrModes> AtrTable{};  // [mode][attribute]
  std::array<Integer, kLastEffect + 1> EffectTable{};                // 15..42 used
  Long MoneyValue = 0;
  Integer HPValue = 0;
  Integer HPMaxValue = 0;
  Integer HPDrainValue = 0;
  Integer PPValue = 0;
  Integer PPMaxValue = 0;
  Integer PPDrainValue = 0;
  Long WeightValue = 0;
  Integer BaseSpeed = 0;
  Integer BonusSpeed = 0;
  Integer AgiEvasion = 0;
  Integer EvasionMod = 0;
  std::array<Integer, kResTypes + 1> NaturalRes{};    // 1..10
  std::array<Integer, kResTypes + 1> GainedRes{};     // 1..10
  std::array<Integer, kResSpcTypes + 1> NaturalResSpc{};  // 1..6
  std::array<Integer, kResSpcTypes + 1> GainedResSpc{};   // 1..6
  Integer LauncherBonus = 0;
  Long Satiety = kNewSatiety;
  std::array<ItemRecord, kEquipSlots + 1> Equipment{};  // 1..15
  Integer LuckValue = 0;
  Integer SPValue = 0;
  std::array<Integer, kResTypes + 1> HiddenRes{};   // 1..10
  std::array<Integer, kResSpcTypes + 1> HiddenResSpc{};  // 1..6
  std::array<std::array<Integer, 4>, 3> ShownDMin{};    // [weapon slot][component]
  std::array<std::array<Integer, 4>, 3> ShownDMax{};
  std::array<std::array<Integer, 4>, 3> ShownDType{};
  std::array<Integer, 3> HiddenToHit{};  // weapon slots 0..2
  Integer HiddenEvasion = 0;
  Integer ArmorPenaltyPoints = 0;
  Single ArmorFactor = 0.0f;
  Integer SightBase = 0;
  Byte LastAttackSpecial = 0;
};

// Keeps the attack object's current slot across an operation that selects
// slots of its own, so that an attack in progress goes on with its slot.
class KeepSlot {
 public:
  explicit KeepSlot(Destroyer& d) : d_(d), cw_(d.CW) {}
  ~KeepSlot() { d_.CW = cw_; }
  KeepSlot(const KeepSlot&) = delete;
  KeepSlot& operator=(const KeepSlot&) = delete;

 private:
  Destroyer& d_;
  Byte cw_;
};

// The experience needed from level L to the next: at least 1 (a curve of 0
// would level up for ever), at most 32767.
Integer ExperienceNeed(int L, Single ExpMod);

// The attributes' codes: the Latin code and the letters of the level-up question.
struct AttributeCodes {
  const char* code;
  const char* letters;
};
inline constexpr std::array<AttributeCodes, kAtrCount> kAttributeCodes{{
    {"ST", "СЛ"}, {"IN", "УМ"}, {"WI", "ВЛ"}, {"DX", "ЛВ"}, {"TO", "ВН"}, {"AG", "БС"}, {"MA", "МА"}, {"PE", "ВС"},
}};
// The attribute an answer to the level-up question names: its code, its
// letters or its digit, exactly.  False for anything else.
bool AttributeCode(const std::string& answer, int& id);

// The player's picture on the monster sheet for a class (1..6) and race
// (1..5); 0 outside the table.
Integer PlayerImageFor(int playerClass, int race);

}  // namespace mv
