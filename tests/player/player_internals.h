/*
 * Flattens a player into a list of named numbers plus the attack object's serialized bytes, so
 * that two snapshots can be compared entry by entry. Read takes a snapshot in a fixed order, first
 * the stored fields, then what the getters return with FakeStatsMode off and on. SameFields walks
 * two snapshots side by side by position and lets a few named entries move. Read changes the mode
 * and the current weapon slot while it works and puts both back before it returns.
 */
#pragma once
// Every field of the player, public and private, and what its getters read
// plainly and under FakeStatsMode: the round-trip tests compare two of these.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/binio.h"
#include "player/player.h"

namespace mv::test {

struct PlayerFields {
  struct Field {
    std::string name;
    // A double holds every 32-bit integer and every float exactly, so one type can carry all kinds
    // of field without loss.
    double value;
    bool single;  // a Single: equal within one unit in the last place
  };
  // Order matters: SameFields pairs entries by index and takes the name from the first snapshot
  // only.
  std::vector<Field> fields;
  std::string record;  // the attack object's record

  void Add(std::string name, double v) { fields.push_back({std::move(name), v, false}); }
  void AddSingle(std::string name, Single v) { fields.push_back({std::move(name), v, true}); }
};

// Names that may differ after a round trip: the proportion rule of the
// maxima moves the current points.
inline bool MayDiffer(const std::string& name) {
  // The match is on the whole name, so getter entries, which carry a "plain " or "fake " prefix,
  // are not excused.
  return name == "HPValue" || name == "PPValue" || name == "HPLost" || name == "WasHit";
}

struct PlayerInternals {
  // Puts an item into an equipment slot as a loaded game would find it,
  // without the bonuses SetEquip moves: for tests that only read the slot.
  static void Wear(Game& g, int slot, const ItemRecord& item) {
    // The slot is a direct index with no range check, and entry 0 is one that Read skips.
    g.player.Equipment[static_cast<std::size_t>(slot)] = item;
  }

  static PlayerFields Read(Game& g) {
    PlayerData& p = g.player;
    PlayerFields f;
    const auto arr = [&f](const std::string& n, const auto& a) {
      for (std::size_t i = 0; i < a.size(); ++i) f.Add(n + "[" + std::to_string(i) + "]", a[i]);
    };
    // Public variables.
    f.Add("Image", p.Image);
    f.Add("X", p.X);
    f.Add("Y", p.Y);
    f.Add("MoveEC", p.MoveEC);
    f.Add("BasicEC", p.BasicEC);
    f.Add("RemEnergy", p.RemEnergy);
    f.Add("BurdenValue", p.BurdenValue);
    f.Add("MaxWeight", p.MaxWeight);
    f.Add("Expa", p.Expa);
    f.AddSingle("ExpMod", p.ExpMod);
    f.Add("Level", p.Level);
    f.Add("SPPerLevel", p.SPPerLevel);
    f.Add("IN_Notele", p.IN_Notele);
    f.Add("IN_Repel", p.IN_Repel);
    f.Add("IN_Vampir", p.IN_Vampir);
    f.Add("IN_ProtSummon", p.IN_ProtSummon);
    f.Add("IN_Reduction", p.IN_Reduction);
    f.Add("IN_ExpGain", p.IN_ExpGain);
    f.AddSingle("HungerRate", p.HungerRate);
    f.Add("RegenRate", p.RegenRate);
    f.Add("ManaRate", p.ManaRate);
    f.AddSingle("APMod", p.APMod);
    f.Add("zHP", p.zHP);
    f.Add("zPP", p.zPP);
    f.Add("HPIncrement", p.HPIncrement);
    f.Add("PPIncrement", p.PPIncrement);
    f.Add("FakeDE", p.FakeDE);
    f.Add("Blocks", p.Blocks);
    f.Add("ShieldEV", p.ShieldEV);
    f.Add("FakeSHEV", p.FakeSHEV);
    f.AddSingle("ExpFromAlly", p.ExpFromAlly);
    f.Add("CritEV", p.CritEV);
    f.Add("Surround", p.Surround);
    f.Add("SpellCap", p.SpellCap);
    f.Add("Spells", p.Spells);
    f.Add("SCSkill", p.SCSkill);
    f.Add("ArmorFail", p.ArmorFail);
    f.Add("HPLost", p.HPLost);
    f.Add("WasHit", p.WasHit);
    f.Add("Summons", p.Summons);
    f.Add("MoveType", p.MoveType);
    f.Add("Weapon.CW", p.Weapon.CW);
    // Private fields.
    for (std::size_t m = 0; m < p.AtrTable.size(); ++m) arr("AtrTable[" + std::to_string(m) + "]", p.AtrTable[m]);
    arr("EffectTable", p.EffectTable);
    f.Add("MoneyValue", p.MoneyValue);
    f.Add("HPValue", p.HPValue);
    f.Add("HPMaxValue", p.HPMaxValue);
    f.Add("HPDrainValue", p.HPDrainValue);
    f.Add("PPValue", p.PPValue);
    f.Add("PPMaxValue", p.PPMaxValue);
    f.Add("PPDrainValue", p.PPDrainValue);
    f.Add("WeightValue", p.WeightValue);
    f.Add("BaseSpeed", p.BaseSpeed);
    f.Add("BonusSpeed", p.BonusSpeed);
    f.Add("AgiEvasion", p.AgiEvasion);
    f.Add("EvasionMod", p.EvasionMod);
    arr("NaturalRes", p.NaturalRes);
    arr("GainedRes", p.GainedRes);
    arr("NaturalResSpc", p.NaturalResSpc);
    arr("GainedResSpc", p.GainedResSpc);
    f.Add("LauncherBonus", p.LauncherBonus);
    f.Add("Satiety", p.Satiety);
    // Counting starts at 1, and only the item's Kind is taken: a change in its Count or Charges
    // does not show in this list.
    for (std::size_t s = 1; s < p.Equipment.size(); ++s) f.Add("Equipment[" + std::to_string(s) + "].Kind", p.Equipment[s].Kind);
    f.Add("LuckValue", p.LuckValue);
    f.Add("SPValue", p.SPValue);
    arr("HiddenRes", p.HiddenRes);
    arr("HiddenResSpc", p.HiddenResSpc);
    for (std::size_t s = 0; s < 3; ++s) {
      arr("ShownDMin[" + std::to_string(s) + "]", p.ShownDMin[s]);
      arr("ShownDMax[" + std::to_string(s) + "]", p.ShownDMax[s]);
      arr("ShownDType[" + std::to_string(s) + "]", p.ShownDType[s]);
    }
    arr("HiddenToHit", p.HiddenToHit);
    f.Add("HiddenEvasion", p.HiddenEvasion);
    f.Add("ArmorPenaltyPoints", p.ArmorPenaltyPoints);
    f.AddSingle("ArmorFactor", p.ArmorFactor);
    f.Add("SightBase", p.SightBase);
    f.Add("LastAttackSpecial", p.LastAttackSpecial);
    // The getters, as the character sheet reads them in both modes.
    const Byte fake = g.core.FakeStatsMode;
    for (Byte mode : {Byte{0}, Byte{1}}) {
      g.core.FakeStatsMode = mode;
      const std::string m = mode ? "fake " : "plain ";
      f.Add(m + "Speed", p.Speed());
      f.Add(m + "Evasion", p.Evasion());
      f.Add(m + "Shield", p.Shield());
      for (int i = 0; i <= kResTypes; ++i) f.Add(m + "Res " + std::to_string(i), p.Res(i));
      for (int i = 1; i <= kResSpcTypes; ++i) f.Add(m + "ResSpc " + std::to_string(i), p.ResSpc(i));
      for (int a = 0; a < kAtrCount; ++a) f.Add(m + "Atr " + std::to_string(a), p.Atr(a, kAtrTotal));
      // FTH and FakeDamage are read for slots 0 to 2 by moving CW. The value saved here goes back
      // before the next mode and before the weapon is serialized below.
      const Byte cw = p.Weapon.CW;
      for (Byte s = 0; s < 3; ++s) {
        p.Weapon.CW = s;
        f.Add(m + "FTH " + std::to_string(s), p.FTH());
        for (Byte c = 0; c < 4; ++c) {
          // Zeroed so the list holds defined values even if the call leaves one of them alone.
          Integer lo = 0, hi = 0;
          Byte t = 0;
          p.FakeDamage(c, lo, hi, t);
          const std::string n = m + "FakeDamage " + std::to_string(s) + "/" + std::to_string(c);
          f.Add(n + " min", lo);
          f.Add(n + " max", hi);
          f.Add(n + " type", t);
        }
      }
      p.Weapon.CW = cw;
    }
    // The loop ends with the mode at 1, so the caller's value has to be put back by hand.
    g.core.FakeStatsMode = fake;
    BinWriter w;
    p.Weapon.Save(w);
    f.record = w.Take();
    return f;
  }
};

// Every field equal but the ones the round trip may move; the first
// differences named.
inline ::testing::AssertionResult SameFields(const PlayerFields& before, const PlayerFields& after) {
  // With unequal lengths the pairing by index means nothing and could run past the end of the
  // second list.
  if (before.fields.size() != after.fields.size()) return ::testing::AssertionFailure() << "field lists differ";
  std::string diff;
  int n = 0;
  for (std::size_t i = 0; i < before.fields.size(); ++i) {
    const auto& a = before.fields[i];
    const auto& b = after.fields[i];
    // Plain equality takes -0 and 0 as equal, and a NaN as different even from itself.
    if (MayDiffer(a.name) || a.value == b.value) continue;
    if (a.single) {
      const auto fa = static_cast<float>(a.value);
      const auto fb = static_cast<float>(b.value);
      // nextafter moves fa one representable step towards fb, so only neighbours pass: 1.0f and
      // the next float above it do, two steps apart do not.
      if (std::nextafter(fa, fb) == fb) continue;
    }
    // n counts every difference, but only the first eight are spelled out, which keeps the message
    // short.
    if (n++ < 8) diff += " " + a.name + ": " + std::to_string(a.value) + " -> " + std::to_string(b.value) + ";";
  }
  if (before.record != after.record) {
    // Stops at the first differing byte. If one record is just a longer copy of the other, no byte
    // is named, yet the difference still counts below.
    for (std::size_t i = 0; i < before.record.size() && i < after.record.size(); ++i) {
      if (before.record[i] != after.record[i]) {
        diff += " record byte " + std::to_string(i) + " differs;";
        break;
      }
    }
    // The record adds one to the count, however many of its bytes differ.
    ++n;
  }
  if (n == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << n << " differences:" << diff;
}

}  // namespace mv::test
