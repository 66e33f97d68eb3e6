/*
 * Converts monster attacks, gear entries, monster kinds and unique kinds between byte records and
 * structs. Decode wraps the bytes in an In and Encode starts an empty Out; both hand it to the
 * Fields overload for the type, which calls Num, Text, Raw or Each member by member. Larger
 * records call the Fields of the records nested in them, so a change to MonsterAttack or GearEntry
 * also shifts the layout of the kinds that contain it. The sequence of calls is the format itself:
 * reordering one moves the data in both directions.
 */
#include "combat/monster_kind.h"

#include "platform/binio.h"

namespace mv {
namespace {

// One list of the fields in file order serves both directions: a reader
// fills the record, a writer writes a copy of it.
struct In {
  BinReader r;
  // The declared type of a member picks the overload and with it the width read, so retyping a
  // struct field changes the record layout.
  void Num(Byte& v) { v = r.ReadByte(); }
  void Num(Integer& v) { v = r.ReadInteger(); }
  void Num(Long& v) { v = r.ReadLong(); }
  void Num(Single& v) { v = r.ReadSingle(); }
  void Text(std::string& s, std::size_t width, bool trimmed) {
    s = trimmed ? r.ReadStringTrimmed(width) : r.ReadString(width);
  }
  void Raw(std::string& s, std::size_t n) {
    s = r.ReadBytes(n);
    s.resize(n, '\0');  // past the end of a short view
  }
};

struct Out {
  BinWriter w;
  void Num(Byte v) { w.WriteByte(v); }
  void Num(Integer v) { w.WriteInteger(v); }
  void Num(Long v) { w.WriteLong(v); }
  void Num(Single v) { w.WriteSingle(v); }
  // Trimming matters only when reading; the flag is accepted here so that Fields can make the same
  // call on both sides.
  void Text(const std::string& s, std::size_t width, bool) { w.WriteString(s, width); }
  void Raw(std::string s, std::size_t n) {
    // Pads or cuts to exactly n bytes, keeping later fields at their offsets.
    s.resize(n, '\0');
    w.WriteBytes(s);
  }
};

// Passing 1 for from skips element 0, which is then neither read nor written, for arrays that
// count from 1.
template <class IO, class T, std::size_t N>
void Each(IO& io, std::array<T, N>& a, std::size_t from = 0) {
  for (std::size_t i = from; i < N; ++i) io.Num(a[i]);
}

template <class IO>
void Fields(IO& io, MonsterAttack& a) {
  io.Num(a.Tipe);
  io.Num(a.SubTipe);
  io.Num(a.DMin);
  io.Num(a.DMax);
  io.Num(a.DType);
  io.Num(a.ToHit);
  io.Num(a.Weight);
  io.Num(a.Speed);
  io.Num(a.Cooldown);
  io.Num(a.Range);
  io.Num(a.CritRate);
  io.Num(a.SaveAtr);
  io.Num(a.SaveValue);
  // Each array is stored whole before the next, so the values of one effect are spread over six
  // runs and not kept side by side.
  Each(io, a.HEff);
  Each(io, a.HCh);
  Each(io, a.H1);
  Each(io, a.H2);
  Each(io, a.HArg);
  Each(io, a.HPow);
  Each(io, a.CondCode);
  Each(io, a.CondTest);
  Each(io, a.CondValue);
  Each(io, a.CondBonus);
  io.Num(a.Flags);
}

template <class IO>
void Fields(IO& io, GearEntry& e) {
  io.Num(e.Chance);
  io.Num(e.Kind);
  io.Num(e.ClassCode);
  io.Num(e.CountMin);
  io.Num(e.CountMax);
  io.Num(e.LevelMin);
  io.Num(e.LevelMax);
  io.Num(e.Prefix);
  io.Num(e.Suffix);
  io.Num(e.Material);
}

template <class IO>
void Fields(IO& io, MonsterKind& k) {
  io.Num(k.Image);
  io.Num(k.Gender);
  io.Num(k.Level);
  io.Num(k.Frequency);
  for (std::string& name : k.Names) io.Text(name, kMonsterNameWidth, true);
  io.Num(k.ClassBits);
  io.Num(k.TraitBits);
  Each(io, k.Res, 1);
  Each(io, k.ResSpc, 1);
  io.Num(k.XPValue);
  Each(io, k.Atr);
  for (int a = 1; a <= 8; ++a) Fields(io, k.Attacks[static_cast<std::size_t>(a)]);
  // Two-dimensional arrays: the first index fastest.
  for (std::size_t a = 1; a <= kGearAlternatives; ++a) {
    for (std::size_t s = 1; s <= kGearSlots; ++s) Fields(io, k.Equipment[s][a]);
  }
  for (std::size_t row = 1; row <= 4; ++row) {
    // Same order here: 13 skills for row 1, then 13 for row 2, 52 values in all.
    for (std::size_t skill = 1; skill <= 13; ++skill) io.Num(k.WeaponClassMods[skill][row]);
  }
  io.Num(k.HPBase);
  io.Num(k.HPRandom);
  io.Num(k.EvasionBase);
  io.Num(k.EvasionRandom);
  Each(io, k.EvasionFactor, 1);
  io.Num(k.ToHitBase);
  io.Num(k.ToHitRandom);
  io.Num(k.SpeedBase);
  io.Num(k.SpeedRandom);
  io.Num(k.ArmourWord);
  io.Num(k.MoveEC);
  io.Num(k.Reserved);
  io.Num(k.Size);
  io.Num(k.DefaultFraction);
  io.Num(k.AltFractionChance);
  io.Num(k.RegenRate);
  io.Num(k.AltKind);
  io.Num(k.FollowerKind);
  io.Num(k.CritEV);
  Each(io, k.Behaviour);
  // Read untrimmed, unlike the names above.
  io.Text(k.TalkHandler, 12, false);
  io.Num(k.OverlayImage);
  io.Num(k.MountKind);
}

template <class IO>
void Fields(IO& io, UniqueKind& u) {
  // Reserved fields are carried through so that decoding and encoding again keeps their contents
  // and the offsets after them.
  io.Raw(u.Reserved1, 10);
  io.Text(u.SectionKey, 12, true);
  io.Num(u.FirstVariant);
  io.Num(u.VariantCount);
  io.Num(u.BaseKind);
  io.Num(u.Level);
  io.Num(u.Weight);
  io.Num(u.XPValue);
  io.Num(u.Image);
  io.Num(u.Flags);
  io.Num(u.Reserved2);
  Each(io, u.Deltas, 1);
  Each(io, u.Res, 1);
  Each(io, u.ResSpc, 1);
  for (std::size_t i = 1; i <= 10; ++i) Fields(io, u.Items[i]);
  // A complete attack record is embedded here, followed by effect arrays that belong to the unique
  // kind itself.
  Fields(io, u.SpecialAttack);
  io.Num(u.ReplaceAttack);
  Each(io, u.HEff);
  Each(io, u.HCh);
  Each(io, u.H1);
  Each(io, u.H2);
  Each(io, u.HArg);
  Each(io, u.HPow);
  io.Num(u.Reserved3);
}

template <class T>
T Decode(std::string_view bytes) {
  In in{BinReader(bytes)};
  // Elements that Fields skips, such as index 0 of the arrays counted from 1, get nothing from the
  // bytes.
  T t;
  Fields(in, t);
  return t;
}

template <class T>
std::string Encode(const T& t) {
  Out out;
  // Fields takes a mutable reference because In assigns through it, so a const record has to be
  // copied before it can be written.
  T copy = t;
  Fields(out, copy);
  return out.w.Take();
}

}  // namespace

MonsterAttack DecodeMonsterAttack(std::string_view b) { return Decode<MonsterAttack>(b); }
std::string EncodeMonsterAttack(const MonsterAttack& a) { return Encode(a); }
GearEntry DecodeGearEntry(std::string_view b) { return Decode<GearEntry>(b); }
std::string EncodeGearEntry(const GearEntry& e) { return Encode(e); }
MonsterKind DecodeMonsterKind(std::string_view b) { return Decode<MonsterKind>(b); }
std::string EncodeMonsterKind(const MonsterKind& k) { return Encode(k); }
UniqueKind DecodeUniqueKind(std::string_view b) { return Decode<UniqueKind>(b); }
std::string EncodeUniqueKind(const UniqueKind& u) { return Encode(u); }

}  // namespace mv
