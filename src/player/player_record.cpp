// The player record of the save file: the player's fields at fixed offsets,
// the progress of the skill, talent and ability tables, then the attack
// object's record and the pack's.
#include <cmath>
#include <string>
#include <type_traits>

#include "core/game.h"
#include "platform/binio.h"
#include "player/player.h"

namespace mv {

// Saves, checks and loads the player's state through one shared field walk. WalkRecord hands the
// fields to a visitor in a fixed order, and RecordWriter, RecordChecker and RecordReader are its
// visitors, so writing, checking and reading cannot drift apart; moving, adding or retyping a
// field changes the format for all three. Some of the values belong to the Game object, so a load
// overwrites those too. The weapon and the pack follow with their own Save and Load. Load first
// runs CheckRecord over the whole data and changes the player only once that has passed.
template <class Self, class V>
void PlayerData::WalkRecord(Self& p, V& v) {
  v(p.Image);
  v(p.X);
  v(p.Y);
  v(p.SightBase);
  v(p.MoveEC);
  v(p.BasicEC);
  v(p.RemEnergy);
  v(p.Class);
  v(p.Race);
  v(p.Gender);
  v(p.BurdenValue);
  v(p.MaxWeight);
  v(p.Expa);
  v(p.ExpMod);
  v(p.Level);
  v(p.SPValue);
  v(p.SPPerLevel);
  v(p.IN_Notele);
  v(p.IN_Repel);
  v(p.IN_Vampir);
  v(p.IN_Reduction);
  v(p.IN_ProtSummon);
  v(p.IN_ExpGain);
  v(p.HungerRate);
  v(p.RegenRate);
  v(p.APMod);
  v(p.ManaRate);
  v(p.zHP);
  v(p.zPP);
  v(p.HPIncrement);
  v(p.PPIncrement);
  v(p.Blocks);
  v(p.ShieldEV);
  v(p.FakeSHEV);
  for (auto& mode : p.AtrTable)
    for (auto& cell : mode) v(cell);
  for (int e = kFirstEffect; e <= kLastEffect; ++e) v(p.EffectTable[static_cast<std::size_t>(e)]);
  v(p.MoneyValue);
  v(p.HPValue);
  v(p.HPMaxValue);
  v(p.HPDrainValue);
  v(p.PPValue);
  v(p.PPMaxValue);
  v(p.PPDrainValue);
  v(p.WeightValue);
  v(p.BaseSpeed);
  v(p.BonusSpeed);
  v(p.AgiEvasion);
  v(p.EvasionMod);
  v(p.HiddenEvasion);
  // Resistances are walked from index 1, so element 0 is not in the file and keeps its value on
  // load.
  for (auto* res : {&p.NaturalRes, &p.GainedRes, &p.HiddenRes})
    for (int i = 1; i <= kResTypes; ++i) v((*res)[static_cast<std::size_t>(i)]);
  for (auto* res : {&p.NaturalResSpc, &p.GainedResSpc, &p.HiddenResSpc})
    for (int i = 1; i <= kResSpcTypes; ++i) v((*res)[static_cast<std::size_t>(i)]);
  v(p.LauncherBonus);
  v(p.Satiety);
  v(p.LuckValue);
  for (int s = 1; s <= kEquipSlots; ++s) v(p.Equipment[static_cast<std::size_t>(s)]);
  v(p.Summons);
  for (auto* shown : {&p.ShownDMin, &p.ShownDMax, &p.ShownDType})
    for (auto& slot : *shown)
      for (auto& component : slot) v(component);
  v(p.FakeDE);
  for (auto& h : p.HiddenToHit) v(h);
  v(p.ArmorPenaltyPoints);
  v(p.ArmorFactor);
  v(p.CritEV);
  v(p.ExpFromAlly);
  v(p.Surround);
  v(p.SpellCap);
  v(p.Spells);
  v(p.SCSkill);
  v(p.ArmorFail);
  v(p.HPLost);
  v(p.MoveType);
  // game_ is a pointer, so the Game stays writable even when p is const; the visitors used by Save
  // and CheckRecord therefore take their argument as const.
  Game& g = *p.game_;
  v(g.items.BookClassWeight);
  for (int k = 1; k <= kSkillCount; ++k) {
    Skill& s = g.records.SkillTable[static_cast<std::size_t>(k)];
    v(s.Level);
    v(s.Practice);
    v(s.Cap);
    v(s.Base);
    v(s.Derived1);
    v(s.Derived2);
  }
  // Only this one field of a talent or ability is stored; a load leaves the rest of the row as it
  // was.
  for (int k = 1; k <= kTalentCount; ++k) v(g.records.TalentTable[static_cast<std::size_t>(k)].Learned);
  for (int k = 1; k <= kAbilityCount; ++k) v(g.records.AbilityTable[static_cast<std::size_t>(k)].State);
}

namespace {

// The declared type of a field alone picks the width written. The match is exact, so a field of a
// type not named here falls through to the item branch.
struct RecordWriter {
  BinWriter& w;
  template <class T>
  void operator()(const T& x) {
    if constexpr (std::is_same_v<T, Byte>)
      w.WriteByte(x);
    else if constexpr (std::is_same_v<T, Integer>)
      w.WriteInteger(x);
    else if constexpr (std::is_same_v<T, Long>)
      w.WriteLong(x);
    else if constexpr (std::is_same_v<T, Single>)
      w.WriteSingle(x);
    else
      WriteItemRecord(w, x);
  }
};

// Must keep the same type branches as RecordWriter. It assigns without asking whether the read
// succeeded, which is why Load runs it only over bytes CheckRecord has accepted.
struct RecordReader {
  BinReader& r;
  template <class T>
  void operator()(T& x) {
    if constexpr (std::is_same_v<T, Byte>)
      x = r.ReadByte();
    else if constexpr (std::is_same_v<T, Integer>)
      x = r.ReadInteger();
    else if constexpr (std::is_same_v<T, Long>)
      x = r.ReadLong();
    else if constexpr (std::is_same_v<T, Single>)
      x = r.ReadSingle();
    else
      x = ReadItemRecord(r);
  }
};

// Reads the record without keeping it, and notes the first value no game
// could have written: a number that is no number, an item naming a row that
// does not exist or a stack of no pieces.
struct RecordChecker {
  BinReader& r;
  // Reader position of the record's first byte; the offsets in fault count from here, not from the
  // start of the file.
  std::size_t start;
  std::string fault;
  int item = 0;
  template <class T>
  void operator()(const T&) {
    const std::size_t at = r.Tell() - start;
    if constexpr (std::is_same_v<T, Byte>) {
      r.ReadByte();
    } else if constexpr (std::is_same_v<T, Integer>) {
      r.ReadInteger();
    } else if constexpr (std::is_same_v<T, Long>) {
      r.ReadLong();
    } else if constexpr (std::is_same_v<T, Single>) {
      const Single v = r.ReadSingle();
      // Infinities are refused along with NaN. The Ok test keeps a read past the end from being
      // reported as a bad number. The walk goes on after a fault, but only the first is kept.
      if (r.Ok() && !std::isfinite(v) && fault.empty()) fault = "не число на байте " + std::to_string(at);
    } else {
      ++item;
      const ItemRecord it = ReadItemRecord(r);
      // A reader that failed without running out of data has refused the item itself. Running out
      // leaves fault as it is, so CheckRecord can report the cut instead.
      if (!r.Ok() && !r.Truncated() && fault.empty()) {
        fault = "предмет в ячейке снаряжения " + std::to_string(item);
      } else if (r.Ok() && it.Kind != 0 && it.Count < 1 && fault.empty()) {
        // Kind 0 marks an empty cell, whose Count is not judged; any other Kind needs a Count of
        // at least 1.
        fault = "предмет в ячейке снаряжения " + std::to_string(item) + " без единой штуки";
      }
    }
  }
};

// A null why drops the text; the caller still has the returned verdict.
void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

std::string CutShort(const BinReader& r) { return "файл обрывается на байте " + std::to_string(r.Size()); }

}  // namespace

void PlayerData::Save(BinWriter& w) const {
  RecordWriter v{w};
  WalkRecord(*this, v);
  Weapon.Save(w);
  Pack.Save(w);
}

// Fills only scratch objects, so the player is unchanged whatever the result. The caller's r does
// move: after success it stands just behind the pack.
bool PlayerData::CheckRecord(BinReader& r, std::string* why) const {
  const BinReader atStart = r;
  RecordChecker c{r, r.Tell(), {}};
  WalkRecord(*this, c);
  if (!c.fault.empty()) {
    Say(why, "запись персонажа: " + c.fault);
    return false;
  }
  if (!r.Ok()) {
    Say(why, CutShort(atStart));
    return false;
  }
  // The fields that index the class and race tables and the experience curve.
  BinReader fields = atStart;
  // The 14 bytes are the seven fields from Image to RemEnergy, and the 12 skipped below are the
  // five from Gender to ExpMod. A change to those fields in WalkRecord must be matched here, or
  // class, race and level are read from the wrong bytes.
  fields.Skip(14);
  const Byte cls = fields.ReadByte();
  const Byte race = fields.ReadByte();
  fields.Skip(12);
  const Byte level = fields.ReadByte();
  if (cls < 1 || cls > 6) {
    Say(why, "запись персонажа: класс " + std::to_string(cls));
    return false;
  }
  if (race < 1 || race > 5) {
    Say(why, "запись персонажа: раса " + std::to_string(race));
    return false;
  }
  if (level == 0) {
    Say(why, "запись персонажа: уровень 0");
    return false;
  }

  // The trial weapon takes over the Weapons() value, and the trial pack below the capacity, of the
  // real ones, so both are loaded under the player's own settings.
  Destroyer weapon(*game_);
  weapon.Weapons(Weapon.Weapons());
  if (!weapon.Load(r)) {
    Say(why, r.Truncated() ? CutShort(r) : "оружие персонажа: запись повреждена");
    return false;
  }
  PileClass pack;
  pack.SetCapacity(Pack.Capacity());
  if (!pack.Load(*game_, r, StoreRecord::Pack)) {
    Say(why, r.Truncated() ? CutShort(r) : "рюкзак персонажа: запись повреждена");
    return false;
  }
  return true;
}

bool PlayerData::Load(BinReader& r, std::string* why) {
  // A copy of the reader keeps the starting position, since CheckRecord moves r to the end of the
  // record.
  BinReader again = r;
  if (!CheckRecord(r, why)) return false;
  // Checked whole: read it once more, now into the player.
  RecordReader v{again};
  WalkRecord(*this, v);
  // The results of this Load and the pack's are not tested: the same bytes have just passed the
  // trial loads in CheckRecord.
  Weapon.Load(again);
  Pack.Clear();
  Pack.Load(*game_, again, StoreRecord::Pack);
  return true;
}

}  // namespace mv
