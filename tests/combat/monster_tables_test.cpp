/*
 * Checks the binary tables of monsters and uniques, from single bytes up to the loader. Two TOML
 * fixtures are compiled through the game's schemas once and kept; the first tests read raw offsets
 * in those bytes and then the decoded records, holding layout and decoder to the same numbers. The
 * next test goes the other way and encodes what was decoded. The loader's tests build full-size
 * files from copies of the first record, alter them by decoding and encoding, and load them from a
 * test game's folder, so they rely on the codec working.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "../../tools/record_compile.h"
#include "../../tools/tool_io.h"
#include "combat/monster_kind.h"
#include "combat/monster_tables.h"
#include "support/test_game.h"

namespace mv {
namespace {

const std::string kFixtures = MORVOLT_FIXTURES;
// Strings at namespace scope are built from top to bottom within one source, so this has to stay
// below kFixtures, which it copies.
const std::string kSchemas = kFixtures + "/../../data/schemas/";

std::string Load(const std::string& path) {
  auto bytes = tools::ReadFile(path);
  // A missing fixture marks the test as failed and goes on with an empty string. ASSERT_TRUE
  // cannot stand here, as it returns without a value and needs a void function.
  EXPECT_TRUE(bytes) << path;
  return bytes ? *bytes : std::string();
}

// A fixture source compiled through the game's own schema, as the build
// compiles the real one (partial: the fixtures give two records each).
std::string Compile(const std::string& schema, const std::string& source) {
  const tools::Schema s = tools::ParseSchema(Load(kSchemas + schema), schema);
  // The last argument allows a partial source: records that are not given still take up their
  // place, as zero bytes, so the offsets of the others hold.
  return tools::CompileRecords(s, {{Load(kFixtures + "/monsters/" + source), source}}, true).bytes;
}
// Compiled at the first call and kept for the later ones. As a static inside the function it is
// built while a test is running, so a failure in Load is charged to that test.
const std::string& MonstersFile() {
  static const std::string bytes = Compile("monsters.toml", "monsters_small.toml");
  return bytes;
}
const std::string& UniquesFile() {
  static const std::string bytes = Compile("uniques.toml", "uniques_small.toml");
  return bytes;
}

// Two bytes, low one first. The casts to unsigned char stop a byte above 127 from being widened as
// a negative number and spoiling the other half. The last cast brings the sign back: F8 FF is
// 65528 and becomes -8.
Integer IntegerAt(const std::string& b, std::size_t at) {
  return static_cast<Integer>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

TEST(MonsterKindRecord, TheFixtureKindsLieAtTheirOffsetsAndDecode) {
  const std::string& file = MonstersFile();
  ASSERT_EQ(file.size(), 246456u);  // always all 108 records
  // The 108 records of 2282 bytes make 246456, so the last one begins at 107 × 2282 = 244174. The
  // assertion below ties the written number to kMonsterKindSize.
  const std::size_t last = 244174;  // record 108
  ASSERT_EQ(last, 107 * kMonsterKindSize);
  EXPECT_EQ(file.substr(last + 5, 6), "\xF2\xF0\xEE\xEB\xEB\xE8");  // "тролли", Windows-1251
  EXPECT_EQ(IntegerAt(file, last + 2228), 11);                      // Size
  EXPECT_EQ(file.substr(kMonsterKindSize, kMonsterKindSize), std::string(kMonsterKindSize, '\0'));  // kind 2 not given

  const std::string rec1 = file.substr(0, kMonsterKindSize);
  // Equipment(14, 2) is entry (14 - 1) + 20 × (2 - 1) = 33.
  const std::size_t e142 = 791 + 13 * 33;
  // An entry takes 13 bytes, so this one begins at 791 + 13 × 33 = 1220. The first index runs
  // fastest, which is why Equipment(1, 5) further down is entry 0 + 20 × 4 = 80.
  EXPECT_EQ(static_cast<unsigned char>(rec1[e142]), 100);  // Chance
  EXPECT_EQ(IntegerAt(rec1, e142 + 1), 283);                // Kind
  EXPECT_EQ(IntegerAt(rec1, e142 + 4), 12);                 // CountMin
  EXPECT_EQ(static_cast<unsigned char>(rec1[791 + 13 * 80 + 3]), 24);  // Equipment(1, 5).ClassCode
  // WeaponClassMods(skill, row) is element (skill - 1) + 13 × (row - 1).
  EXPECT_EQ(IntegerAt(rec1, 2091 + 2 * (3 + 13 * 1)), 2);   // (Sword, 2)
  // Skill 4 in row 4 is element 3 + 13 × 3 = 42, two bytes each, so it lies at 2091 + 84 = 2175.
  EXPECT_EQ(IntegerAt(rec1, 2091 + 2 * (3 + 13 * 3)), 4);   // (Sword, 4)
  EXPECT_EQ(IntegerAt(rec1, 2091 + 2 * (12 + 13 * 1)), 7);  // (Shield, 2)
  // Eight attacks of 72 bytes from 215 on end at 791, where the equipment starts, and its 100
  // entries of 13 bytes end at 2091, where the weapon modifiers start. A change in the size of one
  // part moves all that follow it.
  EXPECT_EQ(IntegerAt(rec1, 215 + 72 + 10), 800);           // Attacks(2).Speed

  // In the decoded record Attacks, Equipment, Res, ResSpc and WeaponClassMods are indexed from 1,
  // as in the file's own numbering, while Names, Atr and the small arrays inside an attack are
  // indexed from 0.
  const MonsterKind k = DecodeMonsterKind(rec1);
  EXPECT_EQ(k.Image, 300);
  EXPECT_EQ(k.Gender, 1);
  EXPECT_EQ(k.Names[0], "крыса");  // trailing blanks gone
  EXPECT_EQ(k.Names[4], "крысе");
  EXPECT_EQ(k.ClassBits, 2 | 256);
  EXPECT_EQ(k.TraitBits, 4 | 262144);
  EXPECT_EQ(k.Res[5], -20);
  EXPECT_EQ(k.Res[10], 5);
  EXPECT_EQ(k.ResSpc[6], 30);
  // 70000 does not fit in 16 bits, so a field read as two bytes would come out as 4464.
  EXPECT_EQ(k.XPValue, 70000);
  EXPECT_EQ(k.Atr[0], 3);
  EXPECT_EQ(k.Atr[7], 8);
  const MonsterAttack& a1 = k.Attacks[1];
  EXPECT_EQ(a1.ToHit, -5);
  EXPECT_EQ(a1.Speed, 1000);
  // Values of 200 and 255 would turn negative if these bytes were read as signed, whereas HPow
  // below has to keep its -7.
  EXPECT_EQ(a1.SaveValue, 255);
  EXPECT_EQ(a1.HEff[2], 19);
  EXPECT_EQ(a1.HCh[0], 200);
  EXPECT_EQ(a1.HPow[2], -7);
  EXPECT_EQ(a1.CondCode[0], 10);
  EXPECT_EQ(a1.CondBonus[2], -3);
  // The top bit alone makes a signed 32-bit Long negative, so the expected constant is cast to the
  // same type before comparing.
  EXPECT_EQ(a1.Flags, static_cast<Long>(0x80000000u));
  EXPECT_EQ(k.Attacks[2].SubTipe, 3);
  EXPECT_EQ(k.Attacks[3], MonsterAttack{});  // past the list
  const GearEntry& g = k.Equipment[14][2];
  EXPECT_EQ(g.Kind, 283);
  EXPECT_EQ(g.CountMax, 20);
  EXPECT_EQ(g.Prefix, 255);
  EXPECT_EQ(g.Suffix, 3);
  EXPECT_EQ(g.Material, 57);
  EXPECT_EQ(k.Equipment[14][1].ClassCode, 10);
  EXPECT_EQ(k.Equipment[14][1].CountMin, 1);  // the schema's default
  EXPECT_EQ(k.WeaponClassMods[4][3], 3);
  EXPECT_EQ(k.WeaponClassMods[13][2], 7);
  EXPECT_EQ(k.EvasionFactor[2], 0.5f);
  EXPECT_EQ(k.ArmourWord, 5);
  EXPECT_EQ(k.MoveEC, 90);
  EXPECT_EQ(k.AltFractionChance, 25);
  EXPECT_EQ(k.MountKind, 108);
  EXPECT_EQ(k.Behaviour[6], 40);
  // Unlike the names, this text keeps its trailing blanks, up to its full width of 12.
  EXPECT_EQ(k.TalkHandler, "NoAns       ");
  EXPECT_EQ(k.OverlayImage, 12767);

  const MonsterKind troll = DecodeMonsterKind(std::string_view(file).substr(last));
  EXPECT_EQ(troll.Names[3], "троллями");
  EXPECT_EQ(troll.EvasionFactor[1], 1.0f);  // left out: neutral
  EXPECT_EQ(troll.Attacks[1].Speed, 1200);
}

TEST(UniqueKindRecord, TheFixtureUniquesLieAtTheirOffsetsAndDecode) {
  const std::string& file = UniquesFile();
  // The file is 52 records of 357 bytes, and the last one starts at 51 × 357 = 18207.
  ASSERT_EQ(file.size(), 18564u);
  const std::size_t last = 18207;  // record 52
  ASSERT_EQ(last, 51 * kUniqueKindSize);
  EXPECT_EQ(file.substr(last + 10, 12), "LASTONE     ");
  EXPECT_EQ(IntegerAt(file, last + 24), 108);  // BaseKind
  EXPECT_EQ(IntegerAt(file, last + 30), 12767);

  const std::string rec1 = file.substr(0, kUniqueKindSize);
  EXPECT_EQ(IntegerAt(rec1, 40 + 2 * 11), 2);                           // Deltas(12), the PE
  // Ten item entries of 13 bytes from 130 on end at 260, where the special attack begins; its 72
  // bytes end at 332, where ReplaceAttack lies. The entry read here starts at 130 + 117 = 247,
  // with ClassCode 3 bytes further on.
  EXPECT_EQ(static_cast<unsigned char>(rec1[130 + 13 * 9 + 3]), 22);    // Items(10).ClassCode
  EXPECT_EQ(rec1[260], 3);                                              // SpecialAttack.Tipe
  EXPECT_EQ(rec1[260 + 14], 6);                                         // its Range
  EXPECT_EQ(rec1[332], 2);                                              // ReplaceAttack
  EXPECT_EQ(IntegerAt(rec1, 351), -8);                                  // HPow(1)

  const UniqueKind u = DecodeUniqueKind(rec1);
  EXPECT_EQ(u.SectionKey, "RATKING");
  EXPECT_EQ(u.FirstVariant, 2);
  EXPECT_EQ(u.VariantCount, 3);
  EXPECT_EQ(u.Flags, 1 | 8);
  EXPECT_EQ(u.Deltas[1], 20);
  EXPECT_EQ(u.Deltas[7], -10);
  // Deltas count from 0 once decoded, so this is Deltas(12), read above at 40 + 22 = 62.
  EXPECT_EQ(u.Deltas[11], 3);
  EXPECT_EQ(u.Res[6], 15);
  EXPECT_EQ(u.ResSpc[6], 100);
  EXPECT_EQ(u.Items[1].Kind, 12);
  EXPECT_EQ(u.Items[10].LevelMax, 9);
  EXPECT_EQ(u.SpecialAttack.DMax, 9);
  EXPECT_EQ(u.SpecialAttack.Speed, 1500);
  EXPECT_EQ(u.HEff[1], 22);
  EXPECT_EQ(u.H1[0], 1);
  EXPECT_EQ(u.HArg[1], 6);
}

// Encoding what was decoded gives back the very bytes: every record of the
// fixtures, and records of random bytes whose texts are blank-padded text.
TEST(MonsterKindRecord, DecodeThenEncodeGivesBackTheBytes) {
  // Counted from 0, records 0 and 107 are kinds 1 and 108, the two that the fixture gives; 0 and
  // 51 do the same for the uniques.
  for (const std::size_t n : {std::size_t{0}, std::size_t{107}}) {
    const std::string rec = MonstersFile().substr(n * kMonsterKindSize, kMonsterKindSize);
    EXPECT_TRUE(EncodeMonsterKind(DecodeMonsterKind(rec)) == rec) << "kind " << n + 1;
  }
  for (const std::size_t n : {std::size_t{0}, std::size_t{51}}) {
    const std::string rec = UniquesFile().substr(n * kUniqueKindSize, kUniqueKindSize);
    EXPECT_TRUE(EncodeUniqueKind(DecodeUniqueKind(rec)) == rec) << "unique " << n + 1;
  }
  // A fixed seed, with the generator's output used directly. The C++ standard fixes the numbers
  // mt19937 gives, so the same records are tested in every run.
  std::mt19937 rng(7);
  const auto random = [&](std::size_t size) {
    std::string b(size, '\0');
    for (char& c : b) c = static_cast<char>(rng() & 0xFF);
    return b;
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::string kind = random(kMonsterKindSize);
    // Names lose their trailing blanks on decoding and are padded again on encoding, so only text
    // padded with blanks can come back byte for byte. The five names of 30 bytes start at byte 5;
    // TalkHandler lies at 2266 and the unique's key at 10, both 12 wide.
    for (std::size_t f = 0; f < 5; ++f) kind.replace(5 + 30 * f, 30, "Name" + std::string(26, ' '));
    kind.replace(2266, 12, "Talk" + std::string(8, ' '));
    // Bytes are compared and not decoded records, because random bytes in a float field may form a
    // NaN, which is not equal even to itself.
    EXPECT_TRUE(EncodeMonsterKind(DecodeMonsterKind(kind)) == kind);
    std::string unique = random(kUniqueKindSize);
    unique.replace(10, 12, "KEY" + std::string(9, ' '));
    EXPECT_TRUE(EncodeUniqueKind(DecodeUniqueKind(unique)) == unique);
    EXPECT_EQ(EncodeMonsterAttack(DecodeMonsterAttack(kind.substr(215, 72))), kind.substr(215, 72));
    EXPECT_EQ(EncodeGearEntry(DecodeGearEntry(kind.substr(791, 13))), kind.substr(791, 13));
  }
}

// The loader's files: every record a copy of fixture record 1, which links
// only to kinds that exist.
struct Files {
  std::string kinds, uniques;
  Files() {
    // The counts must be full because the loader takes no other file size.
    for (int n = 0; n < kMonsterKindCount; ++n) kinds += MonstersFile().substr(0, kMonsterKindSize);
    for (int n = 0; n < kUniqueCount; ++n) uniques += UniquesFile().substr(0, kUniqueKindSize);
  }
  // Takes n from 1, as the loader's messages do. The record is decoded, changed and written back
  // over itself at the same length, so the records after it keep their offsets. The file must
  // still reach as far as record n.
  void EditKind(int n, const std::function<void(MonsterKind&)>& edit) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * kMonsterKindSize;
    MonsterKind k = DecodeMonsterKind(std::string_view(kinds).substr(at, kMonsterKindSize));
    edit(k);
    kinds.replace(at, kMonsterKindSize, EncodeMonsterKind(k));
  }
  void EditUnique(int n, const std::function<void(UniqueKind&)>& edit) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * kUniqueKindSize;
    UniqueKind u = DecodeUniqueKind(std::string_view(uniques).substr(at, kUniqueKindSize));
    edit(u);
    uniques.replace(at, kUniqueKindSize, EncodeUniqueKind(u));
  }
  // Into the game folder; an empty file is left out.
  void Write(Game& g) const {
    if (!kinds.empty()) {
      // A failed ASSERT_TRUE leaves only Write and not the test that called it, but the test is
      // still marked as failed.
      ASSERT_TRUE(g.folder.WriteAtomic(kMonstersFile, kinds));
    }
    if (!uniques.empty()) {
      ASSERT_TRUE(g.folder.WriteAtomic(kUniquesFile, uniques));
    }
  }
};

struct LoadMonsterTablesTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  Files files;
};

TEST_F(LoadMonsterTablesTest, FillsBothTablesFromSoundFiles) {
  // Altering the last record of each file shows that it arrives under its own number, and that the
  // loader did not fill the table with copies of the first.
  files.EditKind(108, [](MonsterKind& k) { k.Names[0] = "последний"; });
  files.EditUnique(52, [](UniqueKind& u) { u.SectionKey = "LAST"; });
  files.Write(g);
  ASSERT_TRUE(LoadMonsterTables(g));
  EXPECT_TRUE(tg.fe.Boxes().empty());
  // Kinds and uniques are looked up by their number from 1 on, so both tables have one entry more
  // than the files have records; entry 0 stays blank.
  ASSERT_EQ(g.content.MonsterKinds.kinds.size(), 109u);
  ASSERT_EQ(g.content.Uniques.uniques.size(), 53u);
  EXPECT_EQ(g.content.MonsterKinds[1], DecodeMonsterKind(MonstersFile().substr(0, kMonsterKindSize)));
  EXPECT_EQ(g.content.MonsterKinds[108].Names[0], "последний");
  EXPECT_EQ(g.content.MonsterKinds[109], MonsterKind{});  // outside: no kind
  EXPECT_EQ(g.content.Uniques[52].SectionKey, "LAST");
  EXPECT_EQ(g.content.Uniques[1].BaseKind, 1);
  EXPECT_EQ(g.content.Uniques[0], UniqueKind{});
}

TEST(LoadMonsterTables, RefusesWhatWouldIndexOutsideATableOrStallALoop) {
  // Each row spoils one thing in files that would otherwise load. A refusal must name the file and
  // then the fault: the size found and the size wanted, 246455 against 246456, or the record,
  // field, value and often the limits.
  const struct {
    const char* what;
    std::function<void(Files&)> damage;
    const char* file;     // named by the message; nullptr: the files load
    const char* message;  // what else the message says
  } cases[] = {
      {"Monsters.dat missing", [](auto& t) { t.kinds.clear(); }, "Monsters.dat", "не найден"},
      {"Monsters.dat a byte short", [](auto& t) { t.kinds.pop_back(); }, "Monsters.dat", "246455 байт"},
      {"Monsters.dat a byte long", [](auto& t) { t.kinds += 'x'; }, "Monsters.dat", "должно быть 246456"},
      {"Uniks.dat a byte short", [](auto& t) { t.uniques.pop_back(); }, "Uniks.dat", "должно быть 18564"},
      {"Uniks.dat a record long", [](auto& t) { t.uniques += t.uniques.substr(0, 357); }, "Uniks.dat", "18921 байт"},
      {"AltKind above 108", [](auto& t) { t.EditKind(5, [](auto& k) { k.AltKind = 109; }); }, "Monsters.dat",
       "запись 5, поле AltKind = 109 вне пределов 0..108"},
      {"FollowerKind below 0", [](auto& t) { t.EditKind(1, [](auto& k) { k.FollowerKind = -1; }); }, "Monsters.dat",
       "запись 1, поле FollowerKind = -1"},
      {"MountKind above 108", [](auto& t) { t.EditKind(108, [](auto& k) { k.MountKind = 200; }); }, "Monsters.dat",
       "запись 108, поле MountKind = 200"},
      {"Gender 4", [](auto& t) { t.EditKind(2, [](auto& k) { k.Gender = 4; }); }, "Monsters.dat", "поле Gender = 4"},
      {"ArmourWord 9", [](auto& t) { t.EditKind(2, [](auto& k) { k.ArmourWord = 9; }); }, "Monsters.dat",
       "поле ArmourWord = 9 вне пределов 0..8"},
      {"Image below 0", [](auto& t) { t.EditKind(3, [](auto& k) { k.Image = -1; }); }, "Monsters.dat",
       "поле Image = -1 вне пределов 0..12767"},
      {"Image past the sheet", [](auto& t) { t.EditKind(3, [](auto& k) { k.Image = 12768; }); }, "Monsters.dat",
       "поле Image = 12768"},
      {"MoveEC 0", [](auto& t) { t.EditKind(4, [](auto& k) { k.MoveEC = 0; }); }, "Monsters.dat", "поле MoveEC = 0"},
      {"MoveEC below 0", [](auto& t) { t.EditKind(4, [](auto& k) { k.MoveEC = -100; }); }, "Monsters.dat",
       "поле MoveEC = -100"},
      {"a choosable attack of Speed 0", [](auto& t) { t.EditKind(6, [](auto& k) { k.Attacks[2].Speed = 0; }); },
       "Monsters.dat", "запись 6, поле Attacks(2).Speed = 0"},
      {"a choosable attack of Speed below 0", [](auto& t) { t.EditKind(6, [](auto& k) { k.Attacks[1].Speed = -1; }); },
       "Monsters.dat", "поле Attacks(1).Speed = -1"},
      {"an item kind above 283",
       [](auto& t) { t.EditKind(7, [](auto& k) { k.Equipment[20][5].Kind = 284; }); }, "Monsters.dat",
       "поле Equipment(20, 5).Kind = 284 вне пределов 0..283"},
      {"an item kind below 0", [](auto& t) { t.EditKind(7, [](auto& k) { k.Equipment[1][1].Kind = -3; }); },
       "Monsters.dat", "поле Equipment(1, 1).Kind = -3"},
      {"ClassCode 25", [](auto& t) { t.EditKind(7, [](auto& k) { k.Equipment[14][2].ClassCode = 25; }); },
       "Monsters.dat", "поле Equipment(14, 2).ClassCode = 25 вне пределов 0..24"},
      {"BaseKind 0", [](auto& t) { t.EditUnique(9, [](auto& u) { u.BaseKind = 0; }); }, "Uniks.dat",
       "запись 9, поле BaseKind = 0 вне пределов 1..108"},
      {"BaseKind 109", [](auto& t) { t.EditUnique(52, [](auto& u) { u.BaseKind = 109; }); }, "Uniks.dat",
       "запись 52, поле BaseKind = 109"},
      {"ReplaceAttack 9", [](auto& t) { t.EditUnique(1, [](auto& u) { u.ReplaceAttack = 9; }); }, "Uniks.dat",
       "поле ReplaceAttack = 9 вне пределов 0..8"},
      {"a unique's Image", [](auto& t) { t.EditUnique(2, [](auto& u) { u.Image = 12768; }); }, "Uniks.dat",
       "поле Image = 12768"},
      {"a unique's item kind", [](auto& t) { t.EditUnique(2, [](auto& u) { u.Items[10].Kind = 300; }); }, "Uniks.dat",
       "поле Items(10).Kind = 300"},
      {"a unique's ClassCode", [](auto& t) { t.EditUnique(2, [](auto& u) { u.Items[1].ClassCode = 255; }); },
       "Uniks.dat", "поле Items(1).ClassCode = 255"},
      {"a special attack of Speed 0", [](auto& t) { t.EditUnique(3, [](auto& u) { u.SpecialAttack.Speed = 0; }); },
       "Uniks.dat", "поле SpecialAttack.Speed = 0"},
      // What is never chosen costs nothing, so it may be anything.
      {"an attack past the list's end",
       [](auto& t) {
         // A Weight of 0 ends the list of attacks. The third one is a copy of a good attack with
         // Speed 0, so only its place behind the end keeps it from being refused.
         t.EditKind(6, [](auto& k) {
           k.Attacks[2].Weight = 0;
           k.Attacks[3] = k.Attacks[1];
           k.Attacks[3].Speed = 0;
         });
       },
       nullptr, ""},
      {"an absent special attack",
       [](auto& t) { t.EditUnique(3, [](auto& u) { u.SpecialAttack = MonsterAttack{.Weight = 5}; }); }, nullptr, ""},
      {"the edges of every range",
       [](auto& t) {
         // Each field sits exactly on a limit that a row above oversteps, for instance Image 12767
         // against 12768 and MoveEC 1 against 0, so a comparison that is off by one fails here.
         t.EditKind(1, [](auto& k) {
           k.Gender = 3;
           k.ArmourWord = 8;
           k.Image = 12767;
           k.MoveEC = 1;
           k.AltKind = 0;
           k.Equipment[20][5].Kind = 283;
           k.Equipment[20][5].ClassCode = 24;
         });
         t.EditUnique(1, [](auto& u) {
           u.BaseKind = 108;
           u.ReplaceAttack = 8;
         });
       },
       nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own game, so the message boxes are counted from none and no file from the
    // row before is found in the folder.
    test::TestGame tg;
    Game& g = tg.g();
    // A table from before, which a refused file must leave alone.
    g.content.MonsterKinds.kinds.resize(3);
    g.content.MonsterKinds.kinds[2].Names[0] = "прежний";
    Files files;
    c.damage(files);
    files.Write(g);
    if (c.file == nullptr) {
      EXPECT_TRUE(LoadMonsterTables(g));
      EXPECT_TRUE(tg.fe.Boxes().empty());
      continue;
    }
    EXPECT_FALSE(LoadMonsterTables(g));
    ASSERT_EQ(tg.fe.Boxes().size(), 1u);
    const std::string& text = tg.fe.Boxes()[0].text;
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the file's name.
    EXPECT_EQ(text.rfind(std::string("Файл ") + c.file + " ", 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    // Nothing of the files reached the tables.
    EXPECT_EQ(g.content.MonsterKinds.kinds.size(), 3u);
    EXPECT_EQ(g.content.MonsterKinds[2].Names[0], "прежний");
    // Neither table may change when either file is refused. In the Uniks.dat rows the monsters are
    // sound, yet the old three kinds must still be there, so both files have to pass before one is
    // taken over.
    EXPECT_EQ(g.content.Uniques.uniques.size(), 1u);
  }
}

}  // namespace
}  // namespace mv
