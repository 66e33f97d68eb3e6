#pragma once
// The members of AbilityControl: the combat techniques, recharging and the
// book's casting page, and the spells.  Each file registers its own in
// g.effects.Abilities; the driver (world/ability_use) calls them by name.
namespace mv {

struct Game;

// Registers every ability member built.
void RegisterAbilityOps(Game& g);

// Each file's own part of it.
void RegisterTechniques(Game& g);     // ShieldStrike, HeadShot, MegaStrike, RoundStrike, Podvipodvert, RoundStrike2
void RegisterTaming(Game& g);         // Tame
void RegisterRechargeBooks(Game& g);  // Recharge, BookCast
void RegisterAttackSpells(Game& g);   // PlayBall, Breath, Explosion, CrazyRay, ElTouch, FireHands, IceRing
void RegisterBanishSummon(Game& g);   // Banish, Summon
void RegisterEnchantments(Game& g);   // Buff, Heal
void RegisterUtilitySpells(Game& g);  // Blink, Brand, Entang, DetCurse

}  // namespace mv
