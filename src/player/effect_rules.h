#pragma once
// What the player's effect rules share between effects.cpp and auras.cpp:
// the defence tests, the timers and the table writes.  Internal to the
// player's code.
#include <string>

#include "player/player.h"

namespace mv {

class EffectRules {
 public:
  explicit EffectRules(PlayerData& p) : p_(p), g_(*p.game_) {}

  // The rules of the control effects (effects.cpp).
  void Dispel(Integer Pow, Integer Arg);
  void Curse(Integer Pow);
  void Heal(Integer Ef, Integer Arg);
  void Teleport(Integer Ef, Integer Pow, Integer Arg);
  void Poison(Integer Ef);
  void Paralysis(Integer Ef);
  void Prone(Integer Ef, Integer Pow);
  void SpeedChange(Integer Ef, Integer Pow, Integer Arg);
  void Weakness(Integer Ef, Integer Pow, Integer Arg);
  void BlindOrConfused(int id, Integer Ef, Integer Pow);
  void Roots(Integer Ef, Integer Pow, Integer Arg);

  // The auras and skins (auras.cpp); false for an id that is none of them.
  bool Aura(int id, Integer Ef, Integer Pow, Integer Arg);

  // The effect gets through a special resistance of kind k (draws once).
  bool PassesSpecial(int k);
  // Pow against V: the share Pow^2 / (Pow^2 + V^2), and a draw of
  // LuckRnd(5).  0 against 0 counts as resisted both ways.
  bool ContestWon(Integer Pow, Integer V);
  bool ContestResisted(Integer Pow, Integer V);
  // RoundEven((100 - ResSpc(k)) x 0.01 x base), kept in the Integer range.
  Integer Scaled(int k, long long base) const;

  // The running "PutEffect" timer of effect id in the global queue; 0 none.
  Integer Timer(int id);
  TimedEvent& Event(Integer index);
  void AddTimer(std::string_view name, long long time, Integer arg1, long long arg2, long long arg3);
  // Lengthens an event's time by delta, within the Long range.
  void Lengthen(Integer index, long long delta);

  Integer Value(int id) const { return p_.GetEffect(id); }
  void SetValue(int id, long long v);
  void Noticed() { g_.core.EffectNoticed = 1; }
  void Say(const std::string& text, Long flags);
  // String-table text first + Int(r x count), r a fresh plain draw.
  void SayOneOf(int first, int count, Long flags);
  void Refresh();

  // Slot-wise changes of the attack object; CW is put back by Effect.
  void ToHitMod(int slot, Single factor);
  void ToHit(int slot, long long delta);
  void ExtraDmg(int slot, long long delta);

  PlayerData& p_;
  Game& g_;
};

// Cut into the Integer range.
Integer ClampToInteger(long long v);

}  // namespace mv
