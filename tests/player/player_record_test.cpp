// The player record: its offsets, a bit-exact round trip, and the records it refuses.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "core/game.h"
#include "platform/binio.h"
#include "support/test_game.h"

namespace mv {
namespace {

// A player sequence written byte by byte: the 1309-byte record, then the
// attack object's and the pack's records.
struct Sequence {
  // Full length from the start, since the writers below overwrite bytes in place and check no
  // bounds.
  std::string record = std::string(PlayerData::kRecordBytes, '\0');
  std::string weapon;
  std::string pack;
  std::string Bytes() const { return record + weapon + pack; }

  // Writes the low n bytes, lowest first. For example I(2, -7) turns -7 into 0xFFF9 and puts F9 at
  // byte 2 and FF at byte 3.
  void Put(std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) record[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  void B(std::size_t at, Byte v) { Put(at, v, 1); }
  void I(std::size_t at, Integer v) { Put(at, static_cast<std::uint16_t>(v), 2); }
  void L(std::size_t at, Long v) { Put(at, static_cast<std::uint32_t>(v), 4); }
  void S(std::size_t at, Single v) { Put(at, std::bit_cast<std::uint32_t>(v), 4); }
  // Takes raw bits, for a NaN or a denormal with a chosen pattern. An int argument would be
  // ambiguous between the two overloads, hence the u suffix at the calls.
  void S(std::size_t at, std::uint32_t bits) { Put(at, bits, 4); }
};

// An item record takes 21 bytes, so fifteen slots run from 383 to 697 and Summons follows at 383 +
// 15 * 21 = 698.
constexpr std::size_t kEquipAt = 383;
// Each of the 32 skills takes 13 bytes, Level first: 805 + 32 * 13 = 1221, where the 14 talent
// bytes start. The 74 ability bytes follow at 1235 and end the 1309-byte record.
constexpr std::size_t kSkillsAt = 805;
// Where floats sit outside the skill table. Random bits there could form a NaN or an infinity,
// which Load refuses.
constexpr std::size_t kSinglesAt[] = {24, 39, 45, 782, 788};

std::string ItemBytes(const ItemRecord& it) {
  BinWriter w;
  WriteItemRecord(w, it);
  return w.Take();
}

// Count is 1 because Load refuses an item that has a kind but no pieces.
ItemRecord Dagger() {
  ItemRecord it;
  it.Kind = 5;
  it.Material = 1;
  it.Count = 1;
  it.Known = 31;
  return it;
}

struct PlayerRecordTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override { g.player.Pack.SetCapacity(kPackCapacity); }

  std::string Saved() {
    BinWriter w;
    g.player.Save(w);
    return w.Take();
  }

  // Every byte drawn at a fixed seed, then made a record a game could write:
  // class, race and level in their ranges, numbers in the Singles, items
  // that exist; one dagger in the pack.
  Sequence Scrambled() {
    Sequence s;
    std::mt19937 gen(1234);
    // With random filler, a byte that is dropped, swapped or tidied on the way shows up in the
    // comparison. The steps after this overwrite only chosen places.
    for (char& c : s.record) c = static_cast<char>(gen() & 0xFF);
    s.B(14, 3);
    s.B(15, 2);
    s.B(28, 7);
    // Multiples of 1/8 from -100 to 149.875, so each is an ordinary finite float.
    for (std::size_t at : kSinglesAt) s.S(at, static_cast<Single>(gen() % 2000) / 8.0f - 100.0f);
    s.S(24, 0x80000000u);  // -0 stays -0
    s.S(39, 0x00000001u);  // so does a denormal
    // Skill k + 1 gets -2.5 * k, down to -77.5 for the last; the first gets -0, since -2.5f times
    // zero keeps the sign. The other nine bytes of each entry stay random.
    for (int k = 0; k < 32; ++k) s.S(kSkillsAt + 13 * static_cast<std::size_t>(k), -2.5f * k);
    for (int slot = 0; slot < kEquipSlots; ++slot) {
      ItemRecord it;
      // Indexes 1, 5, 9 and 13 get an item, which are equipment slots 2, 6, 10 and 14; the rest
      // get an empty record over the random bytes.
      if (slot % 4 == 1) {
        it = Dagger();
        it.Count = static_cast<Long>(slot);
        it.Charges = -3;
        it.ValueB = -32768;
      }
      // The replacement must be 21 bytes long too, or every later offset would shift.
      s.record.replace(kEquipAt + 21 * static_cast<std::size_t>(slot), 21, ItemBytes(it));
    }
    Destroyer weapon(g);
    weapon.Weapons(kPlayerWeaponSlots);
    weapon.CW = 1;
    weapon.SetDamage(0, -4, 9, 3);
    weapon.Summoned = 1;
    BinWriter w;
    weapon.Save(w);
    s.weapon = w.Take();
    BinWriter p;
    // The first Integer is the first item's slot, which Load puts in FIP; the second is the slot
    // of the item record that follows. kMainPile closes the list.
    p.WriteInteger(1);
    p.WriteInteger(1);
    WriteItemRecord(p, Dagger());
    p.WriteInteger(0);
    p.WriteInteger(0);
    p.WriteInteger(kMainPile);
    s.pack = p.Take();
    return s;
  }

  bool Load(const std::string& bytes, std::string* why = nullptr) {
    BinReader r(bytes);
    return g.player.Load(r, why);
  }
};

TEST_F(PlayerRecordTest, ANewPlayerWritesItsCreationValues) {
  const std::string b = Saved();
  ASSERT_EQ(b.size(), PlayerData::kRecordBytes + Destroyer::RecordSize(kPlayerWeaponSlots) + 4);
  BinReader r(b);
  r.Seek(59);
  EXPECT_EQ(r.ReadInteger(), kFullBlocks);
  r.Seek(377);
  EXPECT_EQ(r.ReadLong(), kNewSatiety);
  // The empty pack: no first item, then the end marker.
  r.Seek(b.size() - 4);
  EXPECT_EQ(r.ReadInteger(), 0);
  EXPECT_EQ(r.ReadInteger(), kMainPile);
}

// Starts from random bytes rather than zeros, so that a field read from the wrong place is
// unlikely to look right.
TEST_F(PlayerRecordTest, FieldsSitAtTheirOffsets) {
  Sequence s = Scrambled();
  s.I(0, 4);             // Image
  s.I(2, -7);            // X
  s.L(18, -123456);      // MaxWeight
  s.S(24, -0.75f);       // ExpMod
  s.I(29, -2);           // SPValue
  s.S(39, 0.85f);        // HungerRate
  s.I(65 + 2 * (kAtrBase * 8 + kAtrDX), -13);
  // The table starts at effect 15 with two bytes each, so effect 23 is at 193 + 16 = 209.
  s.I(193 + 2 * (23 - 15), 321);  // EffectTable(23)
  s.L(249, -5);          // MoneyValue
  s.I(253, -11);         // HPValue
  s.L(265, 77777);       // WeightValue
  s.L(377, 4321);        // Satiety
  s.I(381, -7);          // LuckValue
  s.I(698, 3);           // Summons
  s.I(780, 12);          // ArmorPenaltyPoints
  s.S(788, 2.5f);        // ExpFromAlly
  s.B(792, 6);           // Surround
  s.B(803, 1);           // MoveType
  s.B(804, 5);           // BookClassWeight
  s.S(kSkillsAt + 13 * 31, 12.25f);  // skill 32's Level
  s.I(kSkillsAt + 13 * 31 + 4, -40);  // its Practice
  s.B(1221 + 13, 1);     // talent 14
  s.B(1235 + 73, 2);     // ability 74
  ASSERT_TRUE(Load(s.Bytes()));
  const PlayerData& p = g.player;
  EXPECT_EQ(p.Image, 4);
  EXPECT_EQ(p.X, -7);
  EXPECT_EQ(p.Class, 3);
  EXPECT_EQ(p.Race, 2);
  EXPECT_EQ(p.Level, 7);
  EXPECT_EQ(p.MaxWeight, -123456);
  EXPECT_EQ(p.ExpMod, -0.75f);
  EXPECT_EQ(p.SP(), -2);
  EXPECT_EQ(p.HungerRate, 0.85f);
  EXPECT_EQ(p.Atr(kAtrDX, kAtrBase), -13);
  EXPECT_EQ(p.GetEffect(23), 321);
  EXPECT_EQ(p.Money(), -5);
  EXPECT_EQ(p.HP(), -11);
  EXPECT_EQ(p.Weight(), 77777);
  EXPECT_EQ(p.Hunger(), 4321);
  EXPECT_EQ(p.Luck(), -7);
  EXPECT_EQ(p.Summons, 3);
  EXPECT_EQ(p.ArmorPenalty(), 12);
  EXPECT_EQ(p.ExpFromAlly, 2.5f);
  EXPECT_EQ(p.Surround, 6);
  EXPECT_EQ(p.MoveType, 1);
  // The record also covers state kept outside PlayerData: these values land in the game's items
  // and records.
  EXPECT_EQ(g.items.BookClassWeight, 5);
  EXPECT_EQ(g.records.SkillTable[32].Level, 12.25f);
  EXPECT_EQ(g.records.SkillTable[32].Practice, -40);
  EXPECT_EQ(g.records.TalentTable[14].Learned, 1);
  EXPECT_EQ(g.records.AbilityTable[74].State, 2);
  ItemRecord second = Dagger();
  // Scrambled sets Count from the zero-based index, so slot 2 holds 1.
  second.Count = 1;
  second.Charges = -3;
  second.ValueB = -32768;
  EXPECT_EQ(p.GetEquip(2), second);
  EXPECT_EQ(p.GetEquip(1).Kind, 0);
  EXPECT_EQ(p.Pack.FIP, 1);
  EXPECT_EQ(p.Pack.Slot(1), Dagger());
  EXPECT_EQ(p.Weapon.Summoned, 1);
}

TEST_F(PlayerRecordTest, SaveAfterLoadGivesBackEveryByte) {
  const Sequence s = Scrambled();
  ASSERT_TRUE(Load(s.Bytes()));
  EXPECT_EQ(Saved(), s.Bytes());
  // A second player loads the same bytes into its own, still filled, pack.
  ASSERT_TRUE(Load(s.Bytes()));
  EXPECT_EQ(Saved(), s.Bytes());
}

TEST_F(PlayerRecordTest, DamagedRecordsAreRefusedAndChangeNothing) {
  const Sequence good = Scrambled();
  const std::size_t weaponAt = PlayerData::kRecordBytes;
  const std::size_t packAt = weaponAt + good.weapon.size();
  struct Case {
    const char* what;
    // Receives its own copy, so each case damages an intact sequence.
    std::function<std::string(Sequence)> damage;
    // A part of the text Load must give. Offsets in it count from the start of the record: the NaN
    // in the second skill's Level is reported at 805 + 13 = 818.
    const char* reason;
  };
  const Integer badDamageType = 11;
  const Case cases[] = {
      {"class 0", [](Sequence s) { s.B(14, 0); return s.Bytes(); }, "запись персонажа: класс 0"},
      {"class 7", [](Sequence s) { s.B(14, 7); return s.Bytes(); }, "запись персонажа: класс 7"},
      {"race 0", [](Sequence s) { s.B(15, 0); return s.Bytes(); }, "запись персонажа: раса 0"},
      {"race 6", [](Sequence s) { s.B(15, 6); return s.Bytes(); }, "запись персонажа: раса 6"},
      {"level 0", [](Sequence s) { s.B(28, 0); return s.Bytes(); }, "запись персонажа: уровень 0"},
      {"ExpMod NaN", [](Sequence s) { s.S(24, 0x7FC00000u); return s.Bytes(); }, "не число на байте 24"},
      {"ArmorFactor infinite", [](Sequence s) { s.S(782, std::numeric_limits<Single>::infinity()); return s.Bytes(); },
       "не число на байте 782"},
      {"skill level NaN", [](Sequence s) { s.S(kSkillsAt + 13, 0xFFC00000u); return s.Bytes(); },
       "не число на байте 818"},
      {"item kind 284",
       [](Sequence s) {
         ItemRecord it = Dagger();
         it.Kind = 284;
         s.record.replace(kEquipAt, 21, ItemBytes(it));
         return s.Bytes();
       },
       "снаряжения 1"},
      {"item of no pieces",
       [](Sequence s) {
         ItemRecord it = Dagger();
         it.Count = 0;
         s.record.replace(kEquipAt + 21 * 14, 21, ItemBytes(it));
         return s.Bytes();
       },
       "снаряжения 15 без единой штуки"},
      {"cut in the record", [](Sequence s) { return s.Bytes().substr(0, 1308); }, "файл обрывается на байте 1308"},
      {"cut in the weapon", [&](Sequence s) { return s.Bytes().substr(0, weaponAt + 100); }, "обрывается"},
      {"cut before the pack's end", [&](Sequence s) { std::string b = s.Bytes(); return b.substr(0, b.size() - 1); },
       "обрывается"},
      {"weapon damage type 11",
       [&](Sequence s) {
         // Patched after joining, because Put reaches only the player record.
         std::string b = s.Bytes();
         b[weaponAt + 65] = static_cast<char>(badDamageType);
         return b;
       },
       "оружие персонажа"},
      {"pack slot outside the store",
       [&](Sequence s) {
         std::string b = s.Bytes();
         // Low byte first: 0x59 + 2 * 256 = 89 + 512 = 601.
         b[packAt + 2] = static_cast<char>(0x59);
         b[packAt + 3] = static_cast<char>(0x02);  // slot 601
         return b;
       },
       "рюкзак персонажа"},
  };
  // A filled player must be in place first: a Load that emptied the pack before refusing would
  // then show in Saved().
  ASSERT_TRUE(Load(good.Bytes()));
  const std::string before = Saved();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(Load(c.damage(good), &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(Saved(), before);
  }
}

}  // namespace
}  // namespace mv
