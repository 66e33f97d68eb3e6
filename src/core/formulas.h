#pragma once
// Small rules shared by the combat and character code: the damage roll with
// armour, critical hits by damage type, the verb of a natural attack and the
// learning rate of a skill.
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

// DamageType codes with a rule of their own; 4..10 take the default.
inline constexpr Byte kDamageSlash = 1;
inline constexpr Byte kDamagePierce = 2;
inline constexpr Byte kDamageCrush = 3;

// HitFlags bits.
inline constexpr Long kHitCritical = 1;
inline constexpr Long kHitArmourIgnored = 2;

// One roll of DMin..DMax lowered by armour (raised by negative armour); never below 0.
// Draws once, and only when DMax differs from DMin.
Integer RollDamage(Game& g, Integer DMin, Integer DMax, Integer Armour);

// The armour curve alone, for a roll d already made.
Integer ArmourReduce(Long d, Integer Armour);

// Applies a critical hit of damage type DType to the caller's multiplier, armour and flags.
void CriticalMod(Game& g, Byte DType, Single& Mult, Integer& Armour, Long& HitFlags);

// The verb phrase of a monster's natural attack on Target, with the creature-ending
// markers left for the actor text.  Types with a choice of wording draw once.
std::string AttackVerb(Game& g, const std::string& Target, Integer AttackType);

// What SkillRate reads of a skill record.
struct SkillLearning {
  Byte Attr1 = 0;
  Byte Weight1 = 0;
  Byte Attr2 = 0;
  Byte Weight2 = 0;
  Integer Base = 1000;
  Single Level = 0.0f;
};

// The first and last of the seven magic schools among the skill codes.
inline constexpr Byte kFirstMagicSkill = 26;
inline constexpr Byte kLastMagicSkill = 32;

// How much one completed cycle of practice raises skill `Skill` (code 1..32) whose
// record is `rec`, for attribute totals A1 and A2 of its two governing attributes.
Single SkillRate(const SkillLearning& rec, Integer A1, Integer A2, Byte Skill);
// The same with the player's current attribute totals.
Single SkillRate(Game& g, const SkillLearning& rec, Byte Skill);
// The rate of skill `Skill` (code 1..32) of the skill table; 0 for any other code.
Single SkillRate(Game& g, Integer Skill);

}  // namespace mv
