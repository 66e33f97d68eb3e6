/*
 * Checks the item kind table from its text source to the look of an unidentified item. A small
 * TOML source is compiled into fixed 400-byte records, which are read by raw offset and then
 * through the game's own decoder, so a wrong layout cannot hide behind a matching reader. The
 * appearance tests fill the kinds and the string table by hand, because the draw picks its kinds
 * by number and takes words and tiles from numbered strings. The loading tests join the two: an
 * encoded file is read back and then drawn upon.
 */
#include "content/item_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../tools/record_compile.h"
#include "../../tools/tool_io.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

const std::string kFixtures = MORVOLT_FIXTURES;
const std::string kItemSchema = kFixtures + "/../../data/schemas/items.toml";

std::string Load(const std::string& path) {
  auto bytes = tools::ReadFile(path);
  EXPECT_TRUE(bytes) << path;
  return bytes ? *bytes : std::string();
}

std::string CompileSmall() {
  const std::string source = kFixtures + "/items/items_small.toml";
  const tools::Schema schema = tools::ParseSchema(Load(kItemSchema), kItemSchema);
  return tools::CompileRecords(schema, Load(source), source).bytes;
}

// Takes the bytes from the highest down, as the file is little-endian: 04 00 82 00 becomes
// 0x820004. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the
// bits above.
std::int32_t LongAt(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}
// Bytes 92 FF join to 0xFF92, which as a signed 16-bit number is -110.
std::int16_t IntegerAt(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// Copies the bits instead of converting the number: 0x40100000 becomes 2.25.
float SingleAt(const std::string& b, std::size_t at) {
  const auto bits = static_cast<std::uint32_t>(LongAt(b, at));
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Kind 1 of items_small.toml as the game must read it.
ItemKind SmallKind1() {
  // Fields not set here keep their defaults, and the comparison covers them as well, so the record
  // in the source must leave them at the same values.
  ItemKind k;
  k.ItemClass = 0;
  k.Tile = 301;
  k.UnidTile = 302;
  k.Identified = 1;
  k.Weight = 70;
  k.Speed = -110;
  k.Price = 123456;
  k.Level = 7;
  k.Frequency = 9;
  k.Skill = 4;
  k.WeightGrade = 5;
  k.Name1 = "длинный меч";
  k.Name5 = "длинных мечей";
  k.Name2 = "длинных меча";
  k.MessageName = "длинным мечом";
  k.UnidName1 = "меч";
  k.UnidName5 = "мечей";
  k.UnidName2 = "меча";
  k.BlessingWeights = {10, 70, 20};
  k.DefaultMaterial = 12;
  k.MaterialMin = 3;
  k.MaterialMax = 8;
  // This text field is 12 characters wide and is read with its blanks, unlike the names, which
  // lose theirs.
  k.UseHandler = "Spells      ";
  k.DMin = {2, 1, 0, 3};
  k.DMax = {9, 4, 0, 6};
  k.DType = {1, 5, 0, 7};
  k.EvasionMin = -2;
  k.EvasionMax = 4;
  k.CritEvasion = 11;
  k.Res[1] = 3;
  k.Res[10] = -7;
  k.ResSpc[1] = 5;
  k.ResSpc[6] = 6;
  k.Slot = 6;
  k.ChargeMin = -1;
  k.ChargeMax = 2;
  k.AtrBonus[0] = 1;
  k.AtrBonus[7] = -3;
  k.LuckBonus = -4;
  k.HPBonus = 15;
  k.ManaBonus = 16;
  k.Flags = 0x820004;
  // Index 0 is vacant in these three arrays: SpecValue 4, at index 4, is the fourth in the record,
  // at byte 344 + 4 * 3.
  k.SpecCode = {0, 3, 0, 0, 4};
  k.SpecValue = {0.0f, 1.5f, 0.0f, 0.0f, 2.25f};
  k.SpecAdd = {0, 5, 0, 0, -6};
  k.CountMin = 2;
  k.CountMax = 9;
  k.RecoveryValue = 40;
  k.StrengthFactor = 0.125f;
  k.HitEffect = 3;
  k.HitChance = 150;
  k.HitH1 = 21;
  k.HitH2 = 22;
  k.HitArg = 23;
  k.HitPow = 24;
  k.EvasionPenalty = -8;
  k.SpellFailure = 12;
  k.ReqAttr1 = 31;
  k.ReqAttr2 = 32;
  k.DisguiseKind = 283;
  k.TechniqueValue = 77;
  return k;
}

TEST(ItemKindFile, TheSchemaLaysOutTheFourHundredByteRecord) {
  const std::string b = CompileSmall();
  ASSERT_EQ(b.size(), 283u * 400u);  // every kind, the ones not given all zero
  const std::string r1 = b.substr(0, 400);
  // A few fields checked where the layout puts them, independent of the reader.
  EXPECT_EQ(IntegerAt(r1, 1), 301);
  EXPECT_EQ(IntegerAt(r1, 10), -110);
  EXPECT_EQ(LongAt(r1, 12), 123456);
  EXPECT_EQ(text::FromCp1251(r1.substr(20, 30)), text::PadRight("длинный меч", 30));
  EXPECT_EQ(static_cast<unsigned char>(r1[221]), 70u);  // BlessingWeights Uncursed
  EXPECT_EQ(r1[223], 12);                              // DefaultMaterial
  EXPECT_EQ(r1.substr(227, 12), "Spells      ");
  EXPECT_EQ(IntegerAt(r1, 277 + 2 * 9), -7);           // Res Unholy
  EXPECT_EQ(r1[309], 6);                               // Slot
  EXPECT_EQ(LongAt(r1, 336), 0x820004);
  EXPECT_EQ(SingleAt(r1, 344 + 4 * 3), 2.25f);         // SpecValue 4
  EXPECT_EQ(IntegerAt(r1, 368), 2);
  EXPECT_EQ(SingleAt(r1, 373), 0.125f);
  EXPECT_EQ(IntegerAt(r1, 397), 283);
  EXPECT_EQ(static_cast<unsigned char>(r1[399]), 77u);
  // Reserved bytes stay zero.
  EXPECT_EQ(r1[224], 0);
  EXPECT_EQ(r1.substr(239, 12), std::string(12, '\0'));
  EXPECT_EQ(IntegerAt(r1, 391), 0);
  // The defaults of a kind that gives only what it must.
  const std::string r2 = b.substr(400, 400);
  // Both counts are 1 without being given, and a missing name is filled with blanks, not zero
  // bytes. All-zero records are left to kinds that are missing altogether, here numbers 4 to 283.
  EXPECT_EQ(IntegerAt(r2, 368), 1);
  EXPECT_EQ(IntegerAt(r2, 370), 1);
  EXPECT_EQ(text::FromCp1251(r2.substr(130, 30)), std::string(30, ' '));
  EXPECT_EQ(b.substr(3 * 400), std::string(280u * 400u, '\0'));
}

TEST(ItemKindFile, TheReaderAgreesWithTheSchemaFieldByField) {
  const std::string b = CompileSmall();
  ASSERT_EQ(b.size(), 283u * 400u);
  EXPECT_EQ(DecodeItemKind(std::string_view(b).substr(0, 400)), SmallKind1());
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const std::string rec = b.substr(static_cast<std::size_t>(k - 1) * 400, 400);
    // Encoding what was decoded must give back the same 400 bytes, which shows up a field that the
    // reader or the writer drops.
    EXPECT_EQ(EncodeItemKind(DecodeItemKind(rec)), rec);
  }
  const ItemKind k3 = DecodeItemKind(std::string_view(b).substr(800, 400));
  EXPECT_EQ(k3.Name1, "ёёёёёёёёёёёёёёёёёёёёёёёёёёёёёё");  // 30 characters fill the field
  EXPECT_EQ(k3.Name2, "абвгдеёжзийклмнопрстуфхцчшщъыь");
}

TEST(ItemKindFile, TheSchemaRefusesKindsTheGameCouldNotUse) {
  const tools::Schema schema = tools::ParseSchema(Load(kItemSchema), kItemSchema);
  // DefaultMaterial is missing on purpose, so each line added below supplies it or shows its
  // absence. The added lines fall into the still open [kind.1] section.
  const std::string base =
      "[kind.1]\nItemClass = 4\nTile = 1\nNounGender = 2\nName1 = \"a\"\nName5 = \"b\"\nName2 = \"c\"\n";
  EXPECT_NO_THROW(tools::CompileRecords(schema, base + "DefaultMaterial = 57\n", "ok.toml"));
  const char* bad[] = {
      "DefaultMaterial = 0\n",                       // no material 0
      "DefaultMaterial = 58\n",                      // past the material table
      "",                                            // every kind needs one
      "DefaultMaterial = 1\nAppearance = 3\n",       // drawn at game start, never stored
      "DefaultMaterial = 1\nDisguiseKind = 284\n",   // no such kind
      "DefaultMaterial = 1\nNounGender = 4\n",
      "DefaultMaterial = 1\nUseHandler = \"ThirteenChars\"\n",
  };
  for (const char* extra : bad) {
    SCOPED_TRACE(extra);
    std::string source = base + extra;
    // The base already sets NounGender. Its 15 characters are taken out first, or the source could
    // be refused for the repeated key and not for the value 4.
    if (std::string(extra).find("NounGender") != std::string::npos)
      source.replace(source.find("NounGender = 2\n"), 15, "");
    EXPECT_THROW(tools::CompileRecords(schema, source, "bad.toml"), tools::Fault);
  }
}

// A string table with every appearance entry: nominatives "Nn" style
// adjectives per pool, genitives, tiles, and the scroll titles.
StringTable AppearanceStrings() {
  // Potions, amulets, rings and wands take three strings for each number: name, genitive plural
  // and tile. For potion 1 these are 1001, 1002 and 1003. Potion tiles serve two numbers each, as
  // 467 + (n + 1) / 2 gives 468 for both 1 and 2. Scrolls have only a title, at 1300 + n.
  StringTable st;
  for (int n = 1; n <= 50; ++n) {
    const std::string s = std::to_string(n);
    st.Set(998 + 3 * n, "зелёное" + s);
    st.Set(999 + 3 * n, "зелёных" + s);
    st.Set(1000 + 3 * n, std::to_string(467 + (n + 1) / 2));
    st.Set(1300 + n, "Свиток " + s);
    st.Set(1398 + 3 * n, "круглый" + s);
    st.Set(1399 + 3 * n, "круглых" + s);
    st.Set(1400 + 3 * n, std::to_string(407 + n));
    st.Set(1698 + 3 * n, "вычурное" + s);
    st.Set(1699 + 3 * n, "вычурных" + s);
    st.Set(1700 + 3 * n, std::to_string(345 + n));
    st.Set(1998 + 3 * n, "дубовый" + s);
    st.Set(1999 + 3 * n, "дубовых" + s);
    st.Set(2000 + 3 * n, std::to_string(263 + n));
  }
  st.Set(1344, "ьнед йынчародуеН ен отЭ");  // 23 characters
  // Replaces wand entry 50 (1998 + 150) by one with the same word for both forms; its tile at 2150
  // stays 313.
  st.Set(2148, "хитиновый");
  st.Set(2149, "хитиновый");
  return st;
}

// A table with the classes and slots the appearance kinds must have, and a
// potion, scroll and ring outside the lists with names of their own.
void FillKinds(Game& g) {
  // The tiles 7 and 8 and the numbered name are marks that show whether the draw touched a kind.
  for (int k = 1; k <= kItemKindCount; ++k) {
    ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    kind = ItemKind{};
    kind.Tile = 7;
    kind.UnidTile = 8;
    kind.UnidName1 = "своё" + std::to_string(k);
    kind.DefaultMaterial = 1;
    switch (PoolOfKind(k)) {
      case AppearancePool::Potion: kind.ItemClass = kClassPotion; break;
      case AppearancePool::Scroll: kind.ItemClass = kClassScroll; break;
      case AppearancePool::Amulet: kind.ItemClass = kClassJewel; kind.Slot = kSlotAmulet; break;
      case AppearancePool::Ring: kind.ItemClass = kClassJewel; kind.Slot = kSlotRing; break;
      case AppearancePool::Wand: kind.ItemClass = kClassWand; kind.Flags = kKindCharged; break;
      // Odd kinds become potions and even ones scrolls, so these classes also occur outside the
      // draw's lists and a draw by class would be caught.
      case AppearancePool::None: kind.ItemClass = static_cast<Byte>(k % 2 ? kClassPotion : kClassScroll); break;
    }
  }
}

std::string ItemsFile(Game& g) {
  std::string out;
  for (int k = 1; k <= kItemKindCount; ++k) out += EncodeItemKind(g.items.ItemKindTable[static_cast<std::size_t>(k)]);
  return out;
}

TEST(AppearanceDraw, EachPoolGivesDistinctAppearancesAndOnlyTheListedKindsGetOne) {
  test::TestGame t(AppearanceStrings());
  Game& g = t.g();
  FillKinds(g);
  g.rng.Seed(1234);
  DrawAppearances(g);
  std::map<AppearancePool, std::set<int>> seen;
  std::map<AppearancePool, int> counts;
  for (int k = 1; k <= kItemKindCount; ++k) {
    SCOPED_TRACE(k);
    const ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    const AppearancePool pool = PoolOfKind(k);
    if (pool == AppearancePool::None) {
      // Kinds of these classes outside the lists keep the file's look.
      EXPECT_EQ(kind.Appearance, 0);
      EXPECT_EQ(kind.UnidName1, "своё" + std::to_string(k));
      EXPECT_EQ(kind.Tile, 7);
      EXPECT_EQ(kind.UnidTile, 8);
      continue;
    }
    ASSERT_GE(kind.Appearance, 1);
    ASSERT_LE(kind.Appearance, 50);
    // insert reports false for a number already seen in the same pool; different pools may use the
    // same number.
    EXPECT_TRUE(seen[pool].insert(kind.Appearance).second) << "appearance " << int(kind.Appearance) << " twice";
    ++counts[pool];
  }
  EXPECT_EQ(counts[AppearancePool::Potion], 17);
  EXPECT_EQ(counts[AppearancePool::Scroll], 15);
  EXPECT_EQ(counts[AppearancePool::Amulet], 19);
  EXPECT_EQ(counts[AppearancePool::Ring], 17);
  EXPECT_EQ(counts[AppearancePool::Wand], 12);
  // 17 + 15 + 19 + 17 + 12 = 80: exactly one random number for each listed kind, with no second
  // try after a clash.
  EXPECT_EQ(g.rng.Draws(), 80u);
}

TEST(AppearanceDraw, TheSameSeedDrawsTheSameLooks) {
  test::TestGame a(AppearanceStrings()), b(AppearanceStrings());
  for (Game* g : {&a.g(), &b.g()}) {
    FillKinds(*g);
    g->rng.Seed(99);
    DrawAppearances(*g);
  }
  EXPECT_EQ(a.g().items.ItemKindTable, b.g().items.ItemKindTable);
}

TEST(AppearanceDraw, KindsDrawInAscendingNumberAcrossThePools) {
  test::TestGame t(AppearanceStrings());
  Game& g = t.g();
  FillKinds(g);
  // Kind 15 (a scroll) is the lowest listed kind, so the first draw is its:
  // the top of the scroll pool.  Every later draw takes the lowest left.
  std::vector<Single> script(80, 0.0f);
  script[0] = 0.9999f;
  for (Single v : script) g.rng.Script({v});
  DrawAppearances(g);
  const auto app = [&](int k) { return int(g.items.ItemKindTable[static_cast<std::size_t>(k)].Appearance); };
  EXPECT_EQ(app(15), 50);
  // With 50 already taken, a draw of 0 gives the lowest number left, so the second scroll has 1
  // and the third 2.
  EXPECT_EQ(app(49), 1);
  EXPECT_EQ(app(50), 2);
  EXPECT_EQ(app(29), 1);  // first potion
  // The last of the 17 potions, and so number 17 when each takes the lowest left.
  EXPECT_EQ(app(281), 17);
  EXPECT_EQ(app(31), 1);  // first amulet
  EXPECT_EQ(app(34), 1);  // first ring
  EXPECT_EQ(app(283), 12);
}

TEST(AppearanceDraw, NamesAndTilesFollowThePool) {
  test::TestGame t(AppearanceStrings());
  Game& g = t.g();
  FillKinds(g);
  // The tiles follow from the string table above: potion 2 gives 467 + 3 / 2 = 468 in whole
  // numbers, amulet 3 gives 407 + 3 = 410, ring 50 gives 345 + 50 = 395.
  struct Case {
    int kind;
    int n;
    const char *one, *five, *two;
    Integer tile;  // 7 when the pool leaves the tiles alone
  } cases[] = {
      {29, 2, "зелёное2 зелье", "зелёных2 зелий", "зелёных2 зелья", 468},
      {15, 7, "cвиток \"Свиток 7\"", "cвитков \"Свиток 7\"", "cвитка \"Свиток 7\"", 7},
      // Title 44 is 23 characters: every scroll name is cut to 30, losing the quote.
      {49, 44, "cвиток \"ьнед йынчародуеН ен от", "cвитков \"ьнед йынчародуеН ен о", "cвитка \"ьнед йынчародуеН ен от", 7},
      {31, 3, "круглый3 амулет", "круглых3 амулетов", "круглых3 амулета", 410},
      {34, 50, "вычурное50 кольцо", "вычурных50 колец", "вычурных50 кольца", 395},
      {78, 50, "хитиновый жезл", "хитиновый жезлов", "хитиновый жезла", 313},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ItemKind& k = g.items.ItemKindTable[static_cast<std::size_t>(c.kind)];
    k.Appearance = static_cast<Byte>(c.n);
    ApplyAppearance(g, c.kind);
    EXPECT_EQ(k.UnidName1, c.one);
    EXPECT_EQ(k.UnidName5, c.five);
    EXPECT_EQ(k.UnidName2, c.two);
    EXPECT_LE(text::Length(k.UnidName5), 30u);
    EXPECT_EQ(k.Tile, c.tile);
    // Tile 7 means a pool without tiles of its own: there UnidTile keeps its 8, otherwise both
    // tiles are the same.
    EXPECT_EQ(k.UnidTile, c.tile == 7 ? 8 : c.tile);
  }
  // The first letter of the scroll names is the Latin c.
  EXPECT_EQ(g.items.ItemKindTable[15].UnidName1[0], 'c');
}

TEST(AppearanceDraw, ALoadedAppearanceOutsideThePoolIsIgnored) {
  test::TestGame t(AppearanceStrings());
  Game& g = t.g();
  FillKinds(g);
  // The numbers lie on both sides of the valid 1 to 50, with 255 as the largest Byte; each must
  // leave name and tile alone.
  for (int n : {0, 51, 255}) {
    SCOPED_TRACE(n);
    ItemKind& k = g.items.ItemKindTable[29];
    k.Appearance = static_cast<Byte>(n);
    ApplyAppearance(g, 29);
    EXPECT_EQ(k.UnidName1, "своё29");
    EXPECT_EQ(k.Tile, 7);
  }
  ApplyAppearance(g, 0);    // numbers outside the table do nothing
  ApplyAppearance(g, 284);
}

TEST(LoadItemKinds, ReadsEveryRecordThenDraws) {
  test::TestGame t(AppearanceStrings());
  Game& g = t.g();
  FillKinds(g);
  g.items.ItemKindTable[1] = SmallKind1();
  const std::string file = ItemsFile(g);
  // Emptied after the encoding, so whatever the checks find must come from the file.
  for (auto& k : g.items.ItemKindTable) k = ItemKind{};
  ASSERT_TRUE(g.folder.WriteAtomic("ITEMS.DAT", file));  // names are found whatever their case
  ASSERT_TRUE(LoadItemKinds(g));
  EXPECT_TRUE(t.fe.Boxes().empty());
  EXPECT_EQ(g.items.ItemKindTable[1], SmallKind1());
  EXPECT_EQ(g.items.ItemKindTable[2].UnidName1, "своё2");
  EXPECT_GE(g.items.ItemKindTable[29].Appearance, 1);
  EXPECT_EQ(g.items.ItemKindTable[29].Tile, g.items.ItemKindTable[29].UnidTile);
  EXPECT_GE(g.items.ItemKindTable[29].Tile, 468);
}

TEST(LoadItemKinds, AMissingOrShortFileIsReportedAndChangesNothing) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present);
    test::TestGame t(AppearanceStrings());
    Game& g = t.g();
    FillKinds(g);
    if (present) {
      const std::string file = ItemsFile(g);
      // One byte short of 283 * 400: even the last record must be whole.
      ASSERT_TRUE(g.folder.WriteAtomic("Items.dat", file.substr(0, file.size() - 1)));
    }
    const ItemKindTableT before = g.items.ItemKindTable;
    EXPECT_FALSE(LoadItemKinds(g));
    ASSERT_EQ(t.fe.Boxes().size(), 1u);
    EXPECT_NE(t.fe.Boxes()[0].text.find("Items.dat"), std::string::npos);
    // The size has to be checked before the first kind is stored or drawn, or a refused file would
    // leave a table half replaced and the random sequence moved on.
    EXPECT_EQ(g.items.ItemKindTable, before);
    EXPECT_EQ(g.rng.Draws(), 0u);
  }
}

}  // namespace
}  // namespace mv
