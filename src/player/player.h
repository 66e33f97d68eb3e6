#pragma once
// The player character.  This first version holds the fields the game core
// reads and writes; the rules behind the counters (caps, death, level-ups,
// effects) arrive with the player's own code.
#include <array>
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

class PlayerData {
 public:
  explicit PlayerData(Game& game) : game_(&game) {}

  // Public variables, in their stored order.
  Integer Image = 0;
  Integer X = 0;
  Integer Y = 0;
  Integer MoveEC = 1000;
  Integer BasicEC = 1000;
  Integer RemEnergy = 0;
  std::string Name;
  Byte Class = 1;
  Byte Race = 0;
  Byte Gender = 0;
  Byte BurdenValue = 0;
  Long MaxWeight = 0;
  Integer Expa = 0;
  Single ExpMod = 1.0f;
  Byte Level = 1;
  Integer SPPerLevel = 0;
  Byte IN_Notele = 0;
  Byte IN_Repel = 0;
  Byte IN_Vampir = 0;
  Byte IN_ProtSummon = 0;
  Byte IN_Reduction = 0;
  Byte IN_ExpGain = 0;
  Single HungerRate = 1.0f;
  Integer RegenRate = 0;
  Integer ManaRate = 0;
  Single APMod = 1.0f;
  Integer zHP = 0;
  Integer zPP = 0;
  Integer HPIncrement = 0;
  Integer PPIncrement = 0;
  Integer FakeDE = 0;
  Integer Blocks = 0;
  Integer ShieldEV = 0;
  Integer FakeSHEV = 0;
  Single ExpFromAlly = 0.5f;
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

  // Effects: 15..42 are the player's.
  static constexpr int kFirstEffect = 15;
  static constexpr int kLastEffect = 42;
  static constexpr int kSpeedEffect = 20;
  Integer GetEffect(int id) const;
  // Stand-in for the effect rules: adds Duration to the counter, never below 0
  // (the speed effect, 20, is signed: below 0 the player is slowed).
  void Effect(int id, Integer duration, Integer arg1, Integer arg2);

  // Attributes: AtrTable(mode, attribute).
  Integer Atr(int attribute, int mode) const;
  void SetAtr(int attribute, int mode, Integer value);

  Integer Speed() const { return BaseSpeed + BonusSpeed; }
  void SetBaseSpeed(Integer v) { BaseSpeed = v; }
  Integer Luck() const { return LuckValue; }
  void SetLuck(Integer v) { LuckValue = v; }
  // The sight radius: 2 while blinded, 3 on the world map, else the character's own.
  Integer LOS() const;
  // The satiety counter behind the hunger stages.
  Long Hunger() const { return Satiety; }
  void SetSatiety(Long v) { Satiety = v; }
  void SetSightBase(Integer v) { SightBase = v; }

 private:
  Game* game_;
  std::array<std::array<Integer, 8>, 8> AtrTable{};
  std::array<Integer, kLastEffect + 1> EffectTable{};
  Integer BaseSpeed = 100;
  Integer BonusSpeed = 0;
  Integer LuckValue = 0;
  Integer SightBase = 5;
  Long Satiety = 4500;
};

// The player's picture on the monster sheet for a class (1..6) and race
// (1..5); 0 outside the table.
Integer PlayerImageFor(int playerClass, int race);

}  // namespace mv
