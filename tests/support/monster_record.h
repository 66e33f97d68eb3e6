#pragma once
// Monsters for tests, made the way a level file brings them in: a monster
// record written field by field in the file's layout, read by Monster::Load.
// Only what a test sets differs from a fresh slot.
#include <array>
#include <string>

#include "core/game.h"
#include "platform/binio.h"

namespace mv::test {

struct MonsterFields {
  Integer X = 0, Y = 0, Image = 0, Tip = 1, UnikTip = 0, RegenRate = 0, Elk = 0, IN_Notele = 0, IN_Vampir = 0,
          MoveEC = 100;
  Long Energy = 0;
  Byte Fraction = 0;
  Integer zHP = 0, CritEV = 0, ShieldEV = 0, Blocks = 0;
  Byte AI = 0, AIState = 0;
  Byte wX = 0, wY = 0;
  Integer wI = 0, wP = 0;
  Byte RouteStep = 0;
  std::array<Integer, 44> Effects{};  // 15..43
  std::array<std::string, 4> UniqueNames{};
  std::array<Integer, 8> Atrs{};
  std::array<Integer, 11> Resist{};  // 1..10
  std::array<Integer, 7> ResistSpc{};  // 1..6
  Integer HPNow = 10, HPMaxValue = 10, SpeedBase = 100, SpeedBonus = 0, EvasionBase = 0, EvasionBonus = 0,
          ToHitBase = 0, ToHitBonus = 0;
  Byte Blinker = 0;
  Integer Ride = 0;
};

// The record of slot `slot` with these fields, AIO empty and no items, and a
// fresh attack object of three slots.
inline std::string MonsterRecordBytes(Game& g, int slot, const MonsterFields& f) {
  BinWriter w;
  for (Integer v : {static_cast<Integer>(slot), f.X, f.Y, f.Image, f.Tip, f.UnikTip, f.RegenRate, f.Elk, f.IN_Notele,
                    f.IN_Vampir, f.MoveEC})
    w.WriteInteger(v);
  w.WriteLong(f.Energy);
  w.WriteByte(f.Fraction);
  for (Integer v : {f.zHP, f.CritEV, f.ShieldEV, f.Blocks}) w.WriteInteger(v);
  w.WriteByte(f.AI);
  w.WriteByte(f.AIState);
  w.WriteInteger(0);  // AIO: nothing
  w.WriteByte(f.wX);
  w.WriteByte(f.wY);
  w.WriteInteger(f.wI);
  w.WriteInteger(f.wP);
  w.WriteByte(f.RouteStep);
  for (int i = 15; i <= 43; ++i) w.WriteInteger(f.Effects[static_cast<std::size_t>(i)]);
  for (const std::string& n : f.UniqueNames) w.WriteString(n, 20);
  for (Integer a : f.Atrs) w.WriteInteger(a);
  w.WriteZeros(20 * kItemRecordSize);
  for (int i = 1; i <= 10; ++i) w.WriteInteger(f.Resist[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 6; ++i) w.WriteInteger(f.ResistSpc[static_cast<std::size_t>(i)]);
  for (Integer v : {f.HPNow, f.HPMaxValue, f.SpeedBase, f.SpeedBonus, f.EvasionBase, f.EvasionBonus, f.ToHitBase,
                    f.ToHitBonus})
    w.WriteInteger(v);
  w.WriteZeros(8 * 2);  // attack cooldowns
  w.WriteByte(f.Blinker);
  w.WriteInteger(f.Ride);
  Destroyer fresh(g);
  fresh.Weapons(3);
  fresh.Save(w);
  return w.Take();
}

// Slot `slot` loaded with these fields; the test fails when Load refuses them.
inline Monster& LoadMonster(Game& g, int slot, const MonsterFields& f) {
  const std::string bytes = MonsterRecordBytes(g, slot, f);
  BinReader r(bytes);
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  if (!m.Load(r)) ADD_FAILURE() << "monster record of slot " << slot << " refused";
  return m;
}

}  // namespace mv::test
