// The monster record of the level file and of the travelling-monster file.
#include <type_traits>

#include "combat/monster.h"
#include "core/game.h"
#include "core/item_stats.h"
#include "platform/binio.h"

namespace mv {

namespace {

// A scalar goes out as an Integer tag followed by its payload. An empty one is the tag alone, so
// ReadScalar must consume nothing after kAIOEmpty.
void WriteScalar(BinWriter& w, const AIOScalar& v) {
  if (std::holds_alternative<Integer>(v)) {
    w.WriteInteger(kAIOInteger);
    w.WriteInteger(std::get<Integer>(v));
  } else if (std::holds_alternative<Long>(v)) {
    w.WriteInteger(kAIOLong);
    w.WriteLong(std::get<Long>(v));
  } else {
    w.WriteInteger(kAIOEmpty);
  }
}

// A list is laid out as tag, number of dimensions (1), element count, lower bound, then the
// elements. The elements of a tagged list each carry their own tag; those of an integer list are
// bare numbers.
void WriteAIO(BinWriter& w, const AIOValue& v) {
  if (const auto* list = std::get_if<AIOList>(&v)) {
    w.WriteInteger(list->Tagged ? kAIOTaggedList : kAIOIntegerList);
    w.WriteInteger(1);
    w.WriteLong(static_cast<Long>(list->Items.size()));
    w.WriteLong(list->LowerBound);
    for (const AIOScalar& item : list->Items) {
      if (list->Tagged) {
        WriteScalar(w, item);
      } else {
        // A bare list has no place for a tag, so an element that is not an Integer goes out as 0.
        // Skipping it would leave fewer elements than the count already written.
        const Integer* i = std::get_if<Integer>(&item);
        w.WriteInteger(i != nullptr ? *i : Integer{0});
      }
    }
  } else if (std::holds_alternative<Integer>(v)) {
    WriteScalar(w, std::get<Integer>(v));
  } else if (std::holds_alternative<Long>(v)) {
    WriteScalar(w, std::get<Long>(v));
  } else {
    WriteScalar(w, AIOScalar{});
  }
}

// A scalar of the given tag; false for any other tag.
bool ReadScalar(BinReader& r, Integer tag, AIOScalar& out) {
  // On an unknown tag nothing more is read and out stays as it was. The length of the payload is
  // then unknown, so the caller has to give up the record.
  switch (tag) {
    case kAIOEmpty: out = std::monostate{}; return true;
    case kAIOInteger: out = r.ReadInteger(); return true;
    case kAIOLong: out = r.ReadLong(); return true;
    default: return false;
  }
}

// Only the five tags, lists of one dimension and at most kAIOMaxItems
// elements, and no list inside a list.
bool ReadAIO(BinReader& r, AIOValue& out) {
  const Integer tag = r.ReadInteger();
  if (tag == kAIOIntegerList || tag == kAIOTaggedList) {
    AIOList list;
    list.Tagged = tag == kAIOTaggedList;
    const Integer dims = r.ReadInteger();
    const Long n = r.ReadLong();
    list.LowerBound = r.ReadLong();
    // Checked before the loop, so a damaged count cannot start a long run of reads. A count of 0
    // gives an empty list, and kAIOMaxItems itself is still accepted.
    if (!r.Ok() || dims != 1 || n < 0 || n > kAIOMaxItems) return false;
    for (Long i = 0; i < n; ++i) {
      AIOScalar item;
      if (list.Tagged) {
        // The list tags fall into ReadScalar's default case, which is how a list inside a list is
        // refused.
        if (!ReadScalar(r, r.ReadInteger(), item)) return false;
      } else {
        item = r.ReadInteger();
      }
      list.Items.push_back(item);
    }
    out = std::move(list);
    // Elements are not checked one by one, so data that ends inside the list is noticed only here,
    // after out is already set. The result must be tested before out is used.
    return r.Ok();
  }
  AIOScalar s;
  if (!ReadScalar(r, tag, s)) return false;
  if (std::holds_alternative<Integer>(s))
    out = std::get<Integer>(s);
  else if (std::holds_alternative<Long>(s))
    out = std::get<Long>(s);
  else
    out = std::monostate{};
  return r.Ok();
}

template <class T>
void WriteNum(BinWriter& w, T v) {
  if constexpr (std::is_same_v<T, Byte>)
    w.WriteByte(v);
  else if constexpr (std::is_same_v<T, Integer>)
    w.WriteInteger(v);
  else
    w.WriteLong(v);
}
// The width read follows the type of the field. Changing a Monster field from Byte to Integer
// would therefore shift everything after it, while Save picks its widths by hand and has to be
// changed along with it.
template <class T>
void ReadNum(BinReader& r, T& v) {
  if constexpr (std::is_same_v<T, Byte>)
    v = r.ReadByte();
  else if constexpr (std::is_same_v<T, Integer>)
    v = r.ReadInteger();
  else
    v = r.ReadLong();
}
}  // namespace

// The order of the writes is the format itself: there are no field names or sizes between them,
// and Load repeats the same sequence. Ind goes first so that Load can compare the record with the
// slot it is read into.
void Monster::Save(BinWriter& w) const {
  for (Integer v : {Ind, X, Y, Image, Tip, UnikTip, RegenRate, Elk, IN_Notele, IN_Vampir, MoveEC}) w.WriteInteger(v);
  w.WriteLong(Energy);
  w.WriteByte(Fraction);
  for (Integer v : {zHP, CritEV, ShieldEV, Blocks}) w.WriteInteger(v);
  w.WriteByte(AI);
  w.WriteByte(AIState);
  WriteAIO(w, AIO);
  w.WriteByte(wX);
  w.WriteByte(wY);
  w.WriteInteger(wI);
  w.WriteInteger(wP);
  w.WriteByte(RouteStep);
  for (int i = kFirstEffect; i <= kLastEffect; ++i) w.WriteInteger(EffectCounters[static_cast<std::size_t>(i)]);
  // The width of 20 must equal the one Load passes to ReadString, or all later fields move.
  for (const std::string& n : UniqueNames) w.WriteString(n, 20);
  for (Integer a : Atrs) w.WriteInteger(a);
  for (int s = 1; s <= kMonsterItemSlots; ++s) WriteItemRecord(w, Slots[static_cast<std::size_t>(s)]);
  // Resist, ResistSpc and AttackCooldowns are numbered from 1, so their unused element 0 is not
  // written.
  for (int i = 1; i <= 10; ++i) w.WriteInteger(Resist[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 6; ++i) w.WriteInteger(ResistSpc[static_cast<std::size_t>(i)]);
  for (Integer v : {HPNow, HPMaxValue, SpeedBase, SpeedBonus, EvasionBase, EvasionBonus, ToHitBase, ToHitBonus}) w.WriteInteger(v);
  for (int i = 1; i <= 8; ++i) w.WriteInteger(AttackCooldowns[static_cast<std::size_t>(i)]);
  w.WriteByte(Blinker);
  w.WriteInteger(Ride);
  Weapon.Save(w);
}

// Without a map the limits are -1, and no X can be both at least 0 and at most -1, so every record
// is refused.
bool Monster::Load(BinReader& r) {
  const WorldState& w = game_->world;
  return w.MapCells.empty() ? Load(r, -1, -1) : Load(r, w.MapMaxX, w.MapMaxY);
}

// Reads the fields in Save's order, checks them together, and only then moves the result over this
// monster. MaxX and MaxY are inclusive limits.
bool Monster::Load(BinReader& r, int MaxX, int MaxY) {
  Game& g = *game_;
  // Read into a fresh object, so that a refused record leaves the slot free.
  Monster m(g, Ind);
  // The stored number goes into a local, since m.Ind already holds the slot and the two are
  // compared below.
  Integer ind = 0;
  ReadNum(r, ind);
  for (Integer* v : {&m.X, &m.Y, &m.Image, &m.Tip, &m.UnikTip, &m.RegenRate, &m.Elk, &m.IN_Notele, &m.IN_Vampir, &m.MoveEC}) ReadNum(r, *v);
  ReadNum(r, m.Energy);
  ReadNum(r, m.Fraction);
  for (Integer* v : {&m.zHP, &m.CritEV, &m.ShieldEV, &m.Blocks}) ReadNum(r, *v);
  ReadNum(r, m.AI);
  ReadNum(r, m.AIState);
  bool ok = ReadAIO(r, m.AIO);
  // After a refused AIO the start of the next field is unknown, so the rest of the record is not
  // read at all.
  if (ok) {
    ReadNum(r, m.wX);
    ReadNum(r, m.wY);
    ReadNum(r, m.wI);
    ReadNum(r, m.wP);
    ReadNum(r, m.RouteStep);
    for (int i = kFirstEffect; i <= kLastEffect; ++i) ReadNum(r, m.EffectCounters[static_cast<std::size_t>(i)]);
    for (std::string& n : m.UniqueNames) n = r.ReadString(20);
    for (Integer& a : m.Atrs) ReadNum(r, a);
    for (int s = 1; s <= kMonsterItemSlots; ++s) m.Slots[static_cast<std::size_t>(s)] = ReadItemRecord(r);
    for (int i = 1; i <= 10; ++i) ReadNum(r, m.Resist[static_cast<std::size_t>(i)]);
    for (int i = 1; i <= 6; ++i) ReadNum(r, m.ResistSpc[static_cast<std::size_t>(i)]);
    for (Integer* v : {&m.HPNow, &m.HPMaxValue, &m.SpeedBase, &m.SpeedBonus, &m.EvasionBase, &m.EvasionBonus, &m.ToHitBase, &m.ToHitBonus})
      ReadNum(r, *v);
    for (int i = 1; i <= 8; ++i) ReadNum(r, m.AttackCooldowns[static_cast<std::size_t>(i)]);
    ReadNum(r, m.Blinker);
    ReadNum(r, m.Ride);
    ok = r.Ok() && m.Weapon.Load(r);
  }
  // Tip and UnikTip index the content tables below. Tip 0 marks a free slot and is refused, while
  // UnikTip 0 is an ordinary monster. Ride may be negative, down to -kMonsterSlots.
  ok = ok && r.Ok() && ind == Ind && m.Tip >= 1 && m.Tip <= kMonsterKindCount && m.UnikTip >= 0 && m.UnikTip <= kUniqueCount &&
       m.X >= 0 && m.Y >= 0 && m.X <= MaxX && m.Y <= MaxY && m.Ride >= -kMonsterSlots && m.Ride <= kMonsterSlots;
  for (int s = 1; ok && s <= kMonsterItemSlots; ++s) {
    const ItemRecord& it = m.Slots[static_cast<std::size_t>(s)];
    // Kind 0 is an empty slot, whose count does not matter; an item that is present needs a count
    // of at least 1.
    ok = it.Kind == 0 || it.Count >= 1;
  }
  if (!ok) {
    *this = Monster(g, Ind);
    return false;
  }

  // The record keeps no saving throws: slots 0 and 1 take them from the kind
  // again (or from the unique's own attack where it replaced one).
  const MonsterKind& kind = g.content.MonsterKinds[m.Tip];
  const UniqueKind& unique = g.content.Uniques[m.UnikTip];
  // Weapon slots 0 and 1 correspond to the kind's attacks 1 and 2. With ReplaceAttack 2, slot 0
  // keeps the kind's first attack and slot 1 takes the unique's SpecialAttack.
  for (Byte cw = 0; cw <= 1; ++cw) {
    const MonsterAttack* a = &KindAttack(kind, cw + 1);
    if (m.UnikTip > 0 && unique.SpecialAttack.Tipe > 0 && unique.ReplaceAttack == cw + 1) a = &unique.SpecialAttack;
    // SavingThrow is given no slot number, so CW has to be set before the call.
    m.Weapon.CW = cw;
    // Only the low byte of SaveValue is passed on: 300 would arrive as 44.
    m.Weapon.SavingThrow(a->SaveAtr, static_cast<Byte>(a->SaveValue & 0xFF));
  }
  m.Weapon.CW = 0;
  *this = std::move(m);
  // What the worn armour adds to a step, to be taken off as it went on.
  for (int s = 1; s <= kMonsterWornSlots; ++s) ArmourMoveCost[static_cast<std::size_t>(s)] = ArmourPenalty(s);
  return true;
}

}  // namespace mv
