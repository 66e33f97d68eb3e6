// The monster checks of mv-validate on a content of the test's own: 108
// kinds and 52 uniques made to keep every rule, with the game's own items,
// affixes and texts, their name sections, descriptions and a sheet with
// every picture drawn.  Each case breaks one rule and looks for its fault at
// the record or line that holds it.  (Once the real content is built, the
// same table can start from it instead of from MakeContent.)
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/text_compile.h"
#include "../../tools/validate/checks.h"
#include "combat/monster_kind.h"
#include "combat/monster_tables.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "platform/surface.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

const fs::path kData = fs::path(MORVOLT_FIXTURES) / ".." / ".." / "data";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What the fixture takes from the game's own content, read once.
struct GameContent {
  std::string items, affixes;
  std::vector<tools::TextSource> texts;
};
const GameContent& Game() {
  static const GameContent g = [] {
    GameContent c;
    const auto entries = ReadDataArchive(ReadAll(MORVOLT_DATA_ARCHIVE));
    if (entries) {
      for (const auto& e : *entries) {
        if (e.name == "Items.dat") c.items = e.bytes;
        if (e.name == "Affixes.dat") c.affixes = e.bytes;
      }
    }
    c.texts = tools::ReadTextFolder(kData / "texts");
    return c;
  }();
  return g;
}

// Kinds the fixture gives a part to play.
constexpr int kShooter = 50, kRider = 51, kMount = 52, kHealer = 53;
// The uniques' base kinds: the speakers' kinds, and the kinds of the ghost,
// the demon mage and the witch.
constexpr struct {
  int unique, kind;
  const char* talk;
  const char* name;
} kSpeakers[] = {{17, 100, "Shopkeeper", "торговец"}, {15, 101, "Starosta", "староста"}, {19, 102, "Fermer", "фермер"},
                 {33, 103, "Dedok", "старик"},        {18, 104, "Shopkeeper", "торговец"}, {36, 105, "Priest", "жрец"},
                 {37, 95, "Wayfarer", "путник"},      {38, 96, "Balbes", "помещик"},      {20, 32, "Ohotnik", "охотник"},
                 {21, 33, "Lekar", "лекарь"}};
constexpr int kGhostKind = 85, kMageKind = 86, kWitchKind = 87;

struct StoryUnique {
  int unique;
  const char* line;
};
constexpr StoryUnique kStory[] = {
    {17, "Тазар, Тазара, Тазару, Тазаром"},         {15, "Браннус, Браннуса, Браннусу, Браннусом"},
    {19, "Негиф, Негифа, Негифу, Негифом"},         {33, "Чупакабра, Чупакабру, Чупакабре, Чупакаброй"},
    {20, "Каргуд, Каргуда, Каргуду, Каргудом"},     {21, "Дарон, Дарона, Дарону, Дароном"},
    {16, "Чазор, Чазора, Чазору, Чазором"},         {29, "Аракус, Аракуса, Аракусу, Аракусом"},
    {38, "Кычкыдум, Кычкыдума, Кычкыдуму, Кычкыдумом"},
    {43, "Джозеф Корвин, Джозефа Корвина, Джозефу Корвину, Джозефом Корвиным"}};
constexpr int kPlaced[] = {15, 16, 17, 18, 19, 20, 21, 25, 29, 33, 35, 36, 37, 38, 43};

bool IsPlaced(int u) { return std::find(std::begin(kPlaced), std::end(kPlaced), u) != std::end(kPlaced); }

// The content as the test writes it out.
struct Content {
  std::vector<MonsterKind> kinds = std::vector<MonsterKind>(kMonsterKindCount + 1);
  std::vector<UniqueKind> uniques = std::vector<UniqueKind>(kUniqueCount + 1);
  std::vector<std::string> nameLines = std::vector<std::string>(kUniqueCount + 1);  // the first variant's
  std::string moninfo;
  std::set<int> undrawn;        // pictures left off the sheet
  std::set<int> shortSections;  // name sections written a line short
  MonsterKind& K(int n) { return kinds[static_cast<std::size_t>(n)]; }
  UniqueKind& U(int n) { return uniques[static_cast<std::size_t>(n)]; }
};

MonsterKind PlainKind(int n) {
  MonsterKind k;
  k.Image = static_cast<Integer>(400 + 2 * n);
  k.Level = static_cast<Byte>(1 + n % 6);
  k.Frequency = 10;
  k.Names = {"зверь", "зверя", "зверю", "зверем", "звере"};
  k.XPValue = 40 + n;
  k.Atr = {10, 10, 10, 10, 10, 10, 10, 10};
  MonsterAttack& bite = k.Attacks[1];
  bite.Tipe = 1;
  bite.DMin = 1;
  bite.DMax = 3;
  bite.DType = 1;
  bite.Weight = 10;
  bite.Speed = 1000;
  k.HPBase = 5;
  k.EvasionFactor = {0.0f, 1.0f, 1.0f, 1.0f};
  k.MoveEC = 1000;
  k.Size = 5;
  k.DefaultFraction = 4;
  k.TalkHandler = "NoAns";
  return k;
}

GearEntry Fixed(int kind, int count = 1) {
  GearEntry e;
  e.Chance = 100;
  e.Kind = static_cast<Integer>(kind);
  e.CountMin = e.CountMax = static_cast<Integer>(count);
  return e;
}

Content MakeContent() {
  Content c;
  for (int n = 1; n <= kMonsterKindCount; ++n) c.K(n) = PlainKind(n);
  for (int n : {18, 27, 32, 33, 63, 81, 107}) {
    c.K(n).Level = 200;
    c.K(n).Frequency = 0;
  }
  for (int n : {8, 9, 24}) c.K(n).TalkHandler = "Chukcha";
  c.K(8).DefaultFraction = 6;
  c.K(41).TalkHandler = "Gobagoba";
  c.K(36).TalkHandler = "Kvaa";
  c.K(27).TalkHandler = "Muzhik";
  c.K(27).DefaultFraction = c.K(63).DefaultFraction = 2;
  c.K(11).TraitBits = 0x800;
  c.K(106).TraitBits = 65536;
  for (int n : {35, 55, 78, 79, 93}) {
    c.K(n).ClassBits = 8;
    c.K(n).DefaultFraction = 9;
  }
  for (const auto& s : kSpeakers) {
    MonsterKind& k = c.K(s.kind);
    k.Level = 200;
    k.Frequency = 0;
    k.TalkHandler = s.talk;
    k.DefaultFraction = 2;
    k.Names = {s.name, s.name, s.name, s.name, s.name};
    k.ClassBits = 1;
  }
  c.K(kGhostKind).Names[0] = "призрак";
  c.K(kGhostKind).DefaultFraction = 7;
  c.K(kMageKind).ClassBits = 1;
  c.K(kMageKind).DefaultFraction = 6;
  c.K(kWitchKind).DefaultFraction = 7;
  // An archer: a bow, arrows to shoot, armour, a sword and potions carried.
  MonsterKind& archer = c.K(kShooter);
  archer.ClassBits = 1;
  archer.Equipment[13][1] = Fixed(96);
  archer.Equipment[14][1] = Fixed(99, 10);
  archer.Equipment[14][1].CountMax = 20;
  archer.Equipment[3][1] = Fixed(111);
  archer.Equipment[3][1].Chance = 40;
  archer.Equipment[6][1] = Fixed(12);
  archer.Equipment[16][1] = GearEntry{30, 0, 5, 1, 2, 1, 3, 0, 0, 0};
  archer.Attacks[2] = archer.Attacks[1];
  archer.Attacks[2].Tipe = 2;
  archer.Attacks[2].Range = 8;
  // A rider with its mount, and a healer with a bolt.
  c.K(kRider).MountKind = kMount;
  c.K(kRider).OverlayImage = 900;
  MonsterKind& healer = c.K(kHealer);
  MonsterAttack& heal = healer.Attacks[2];
  heal.Tipe = 4;
  heal.SubTipe = 1;
  heal.Weight = 3;
  heal.Speed = 1000;
  heal.HEff[0] = 12;
  heal.HCh[0] = 200;
  heal.CondCode[0] = 10;
  heal.CondTest[0] = 3;
  heal.CondValue[0] = 50;
  heal.CondBonus[0] = 20;
  MonsterAttack& bolt = healer.Attacks[3];
  bolt = healer.Attacks[1];
  bolt.Tipe = 3;
  bolt.DType = 5;
  bolt.Range = 6;

  int randomIndex = 0;
  for (int u = 1; u <= kUniqueCount; ++u) {
    UniqueKind& q = c.U(u);
    q.SectionKey = "U" + std::to_string(u);
    q.FirstVariant = 1;
    q.BaseKind = static_cast<Integer>(2 + u % 5);
    q.XPValue = static_cast<Integer>(100 + u);
    q.Image = static_cast<Integer>(700 + 2 * u);
    if (IsPlaced(u)) {
      q.Level = 200;
      q.VariantCount = 1;
    } else {
      q.Level = static_cast<Byte>(1 + randomIndex++ % 7);
      q.Weight = 5;
      q.VariantCount = 2;
    }
    c.nameLines[static_cast<std::size_t>(u)] = "Клык, Клыка, Клыку, Клыком";
  }
  for (const auto& s : kSpeakers) c.U(s.unique).BaseKind = static_cast<Integer>(s.kind);
  for (const StoryUnique& s : kStory) c.nameLines[static_cast<std::size_t>(s.unique)] = s.line;
  c.U(16).BaseKind = kGhostKind;
  c.U(16).Flags = 1;
  c.U(29).BaseKind = kMageKind;
  c.U(35).BaseKind = kWitchKind;
  c.U(43).BaseKind = 81;
  c.U(25).BaseKind = 41;
  c.U(25).Deltas[11] = 3;  // the chief and his guards
  for (int n = 1; n <= kMonsterKindCount; ++n) c.moninfo += "[" + std::to_string(n) + "]\nОписание.\n#\n";
  return c;
}

struct MonsterChecks : ::testing::Test {
  test::TempDir dir;
  std::string items, affixes;
  Content c = MakeContent();

  fs::path Folder() const { return dir.path() / "content"; }

  void SetUp() override {
    items = Game().items;
    affixes = Game().affixes;
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(affixes.empty());
    fs::create_directories(Folder());
  }

  // Writes a file of the content folder, unless it holds that already (the
  // cases change one file at a time).
  std::map<fs::path, std::string> written;
  void Put(const fs::path& path, const std::string& bytes) {
    std::string& last = written[path];
    if (last == bytes && fs::exists(path)) return;
    std::ofstream(path, std::ios::binary) << bytes;
    last = bytes;
  }

  // A record file with a line map of one line per record: "<source>:<n>".
  template <class T, class Encode>
  void Records(const std::string& name, const std::string& source, const std::vector<T>& rows, Encode encode) {
    std::string bytes, map;
    for (std::size_t n = 1; n < rows.size(); ++n) {
      bytes += encode(rows[n]);
      map += source + ":" + std::to_string(n) + "\n";
    }
    Put(Folder() / name, bytes);
    Put(Folder() / (name + ".map"), map);
  }

  void Texts(const std::string& name, std::vector<tools::TextSource> sources) {
    const tools::CompiledText out = tools::CompileTexts(sources);
    Put(Folder() / name, out.bytes);
    Put(Folder() / (name + ".map"), out.map);
  }

  // The sheet: every picture's mask covers a pixel, but for the undrawn.
  std::string Sheet() const {
    std::set<int> tiles;
    for (std::size_t n = 1; n < c.kinds.size(); ++n) {
      tiles.insert(c.kinds[n].Image);
      if (c.kinds[n].OverlayImage) tiles.insert(c.kinds[n].OverlayImage);
    }
    for (std::size_t n = 1; n < c.uniques.size(); ++n) tiles.insert(c.uniques[n].Image);
    Surface s(960, 32 * 31, 0xFFFFFF);
    for (int t : tiles) {
      if (t < 0 || t % 2 != 0 || c.undrawn.count(t)) continue;
      const int mask = t + 1;
      s.FillRect(mask % 30 * 32 + 8, mask / 30 * 32 + 8, 16, 16, 0);
    }
    const std::vector<std::uint8_t> bmp = WriteBmp(s);
    return std::string(bmp.begin(), bmp.end());
  }

  std::string UniqueSections() const {
    std::string s;
    for (int u = 1; u <= kUniqueCount; ++u) {
      const UniqueKind& q = c.uniques[static_cast<std::size_t>(u)];
      s += "[U" + std::to_string(u) + "]\n";
      const int lines = q.FirstVariant + q.VariantCount - 1 - (c.shortSections.count(u) ? 1 : 0);
      for (int i = 0; i < lines; ++i) s += c.nameLines[static_cast<std::size_t>(u)] + "\n";
    }
    return s;
  }

  void Write() {
    Put(Folder() / "Items.dat", items);
    Put(Folder() / "Affixes.dat", affixes);
    std::string itemsMap, affixMap;
    for (std::size_t n = 1; n <= static_cast<std::size_t>(kItemKindCount); ++n) itemsMap += "items.toml:" + std::to_string(n) + "\n";
    for (std::size_t n = 1; n <= affixes.size() / 117; ++n) affixMap += "affixes.toml:" + std::to_string(n) + "\n";
    Put(Folder() / "Items.dat.map", itemsMap);
    Put(Folder() / "Affixes.dat.map", affixMap);
    Records("Monsters.dat", "monsters.toml", c.kinds, EncodeMonsterKind);
    Records("Uniks.dat", "uniques.toml", c.uniques, EncodeUniqueKind);
    std::vector<tools::TextSource> texts = Game().texts;
    texts.push_back({"80-uniques.txt", UniqueSections()});
    Texts("Texts.dat", texts);
    Texts("MonInfo.dat", {{"moninfo/fixture.txt", c.moninfo}});
    Put(Folder() / "Monsters.bmp", Sheet());
  }

  std::vector<std::string> Check(bool required = true) {
    Write();
    Validator v({Folder(), kData / "handlers.tsv", kData / "strings.tsv"});
    v.LoadHandlers();
    CheckMonsters(v, required);
    return v.Errors();
  }
};

void Replace(std::string& s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

std::string All(const std::vector<std::string>& errors) {
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  return all;
}

TEST_F(MonsterChecks, TheFixtureKeepsEveryRuleAndTheGameLoadsIt) {
  const auto errors = Check();
  EXPECT_TRUE(errors.empty()) << All(errors);
  // Nothing the checks let through is refused by the game's loader.
  test::TestGame tg;
  ASSERT_TRUE(tg.g().folder.WriteAtomic(kMonstersFile, ReadAll(Folder() / "Monsters.dat")));
  ASSERT_TRUE(tg.g().folder.WriteAtomic(kUniquesFile, ReadAll(Folder() / "Uniks.dat")));
  EXPECT_TRUE(LoadMonsterTables(tg.g()));
  EXPECT_TRUE(tg.fe.Boxes().empty());
}

TEST_F(MonsterChecks, WhileTheContentIsAbsentOnlyTheRequiredSwitchAsksForIt) {
  Validator quiet({Folder(), kData / "handlers.tsv", kData / "strings.tsv"});
  CheckMonsters(quiet, false);
  EXPECT_TRUE(quiet.Errors().empty()) << All(quiet.Errors());
  Validator strict({Folder(), kData / "handlers.tsv", kData / "strings.tsv"});
  CheckMonsters(strict, true);
  const std::string all = All(strict.Errors());
  for (const char* file : {"Monsters.dat: is not built", "Uniks.dat: is not built", "MonInfo.dat: is not built"})
    EXPECT_NE(all.find(file), std::string::npos) << all;
}

TEST_F(MonsterChecks, EachBrokenRuleIsReportedAtItsRecord) {
  const struct {
    const char* what;
    const char* where;  // the start of the fault: "source:line:"
    std::function<void(Content&)> breakIt;
    const char* says;
  } cases[] = {
      // Shape.
      {"an empty name form", "monsters.toml:5:", [](Content& c) { c.K(5).Names[4] = ""; }, "name form 5 is empty"},
      {"a gender past plural", "monsters.toml:5:", [](Content& c) { c.K(5).Gender = 4; }, "Gender 4"},
      {"a kind on the player's side", "monsters.toml:5:", [](Content& c) { c.K(5).DefaultFraction = 1; },
       "DefaultFraction 1"},
      {"an unknown talk handler", "monsters.toml:5:", [](Content& c) { c.K(5).TalkHandler = "Boltun"; }, "\"Boltun\""},
      {"experience past the sort's bound", "monsters.toml:5:", [](Content& c) { c.K(5).XPValue = 10000; },
       "XPValue 10000"},
      {"a unique's experience too", "uniques.toml:3:", [](Content& c) { c.U(3).XPValue = 12000; }, "XPValue 12000"},
      // Nothing stalls or divides by 0.
      {"a free step", "monsters.toml:6:", [](Content& c) { c.K(6).MoveEC = 0; }, "MoveEC 0"},
      {"no hit points", "monsters.toml:6:",
       [](Content& c) {
         c.K(6).HPBase = -40;
       },
       "HPBase + 4 x TO"},
      {"blind", "monsters.toml:6:", [](Content& c) { c.K(6).Atr[7] = 0; }, "PE 0"},
      {"a free attack", "monsters.toml:6:", [](Content& c) { c.K(6).Attacks[1].Speed = 0; }, "costs no energy"},
      {"a free step after a unique's delta", "uniques.toml:4:", [](Content& c) { c.U(4).Deltas[7] = -1000; },
       "MoveEC with its delta"},
      {"no hit points after a unique's delta", "uniques.toml:4:", [](Content& c) { c.U(4).Deltas[1] = -100; },
       "HPMax delta is below 1"},
      {"blind after a unique's delta", "uniques.toml:4:", [](Content& c) { c.U(4).Deltas[12] = -10; },
       "PE with its delta"},
      {"a random group of one", "uniques.toml:4:", [](Content& c) { c.U(4).Flags = 8; }, "at least 2"},
      {"a free special attack", "uniques.toml:4:",
       [](Content& c) {
         c.U(4).SpecialAttack = c.K(1).Attacks[1];
         c.U(4).SpecialAttack.Speed = 0;
         c.U(4).ReplaceAttack = 3;
       },
       "the special attack (code 100) costs no energy"},
      // Attacks.
      {"an unknown code", "monsters.toml:7:", [](Content& c) { c.K(7).Attacks[1].SubTipe = 15; }, "code 115"},
      {"a summons of a group that is none", "monsters.toml:7:",
       [](Content& c) {
         c.K(7).Attacks[1].Tipe = 6;
         c.K(7).Attacks[1].SubTipe = 5;
       },
       "code 605"},
      {"a bolt drawn as the cursor", "monsters.toml:53:", [](Content& c) { c.K(kHealer).Attacks[3].DType = 2; },
       "damage type 2"},
      {"a breath of no word", "monsters.toml:7:",
       [](Content& c) {
         c.K(7).Attacks[1].Tipe = 2;
         c.K(7).Attacks[1].SubTipe = 2;
         c.K(7).Attacks[1].DType = 1;
       },
       "damage type 1"},
      {"a shot without ammunition", "monsters.toml:7:", [](Content& c) { c.K(7).Attacks[1].Tipe = 2; },
       "total 0 %"},
      {"ammunition not always there", "monsters.toml:50:",
       [](Content& c) { c.K(kShooter).Equipment[14][1].Chance = 60; }, "total 60 %"},
      {"bolts for a bow", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[14][1].Kind = 104; },
       "cannot fire"},
      {"arrows thrown by hand", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[13][1].Chance = 50; },
       "is no thrown kind"},
      {"a heal that cannot find its friend", "monsters.toml:53:",
       [](Content& c) { c.K(kHealer).Attacks[2].CondCode[0] = 11; }, "needs such a term"},
      {"a condition past the codes", "monsters.toml:53:",
       [](Content& c) { c.K(kHealer).Attacks[2].CondCode[1] = 16; }, "condition 2 has code 16"},
      {"a condition past the tests", "monsters.toml:53:",
       [](Content& c) { c.K(kHealer).Attacks[2].CondTest[2] = 4; }, "condition 3 has test 4"},
      {"an effect condition on no counter", "monsters.toml:53:",
       [](Content& c) {
         c.K(kHealer).Attacks[2].CondCode[1] = 5;
         c.K(kHealer).Attacks[2].CondValue[1] = 12;
       },
       "asks for effect 12"},
      {"an on-hit id a strike does not know", "monsters.toml:7:", [](Content& c) { c.K(7).Attacks[1].HEff[1] = 7; },
       "on-hit effect 1 is id 7"},
      {"a self effect the monster does not know", "monsters.toml:53:",
       [](Content& c) {
         c.K(kHealer).Attacks[2].SubTipe = 0;
         c.K(kHealer).Attacks[2].HEff[0] = 30;
       },
       "which the monster's Effect does not know"},
      {"an effect on a foe nobody knows", "monsters.toml:53:",
       [](Content& c) {
         c.K(kHealer).Attacks[2].SubTipe = 2;
         c.K(kHealer).Attacks[2].HEff[0] = 16;
       },
       "which the target's Effect does not know"},
      // Equipment.
      {"chances above 100 %", "monsters.toml:50:",
       [](Content& c) {
         c.K(kShooter).Equipment[3][2] = Fixed(111);
       },
       "slot 3 total 140 %"},
      {"a ClassCode past the table", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[16][1].ClassCode = 25; },
       "ClassCode 25"},
      {"no count", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[16][1].CountMin = 0; },
       "1 <= CountMin <= CountMax"},
      {"a worn stack", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[3][1].CountMax = 2; },
       "worn slot 3: its count must be 1"},
      {"a helmet worn as armour", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[3][1].Kind = 113; },
       "which slot 3 cannot hold"},
      {"a random class with nothing in its window", "monsters.toml:50:",
       [](Content& c) {
         c.K(kShooter).Equipment[16][1].LevelMin = 200;
         c.K(kShooter).Equipment[16][1].LevelMax = 210;
       },
       "would take another class"},
      {"a random draw of any class into a worn slot", "monsters.toml:50:",
       [](Content& c) { c.K(kShooter).Equipment[5][1] = GearEntry{10, 0, 0, 1, 1, 1, 5, 0, 0, 0}; },
       "draws an item of any class"},
      {"a random draw that may not fit", "monsters.toml:50:",
       [](Content& c) { c.K(kShooter).Equipment[12][1] = GearEntry{10, 0, 2, 1, 1, 1, 5, 0, 0, 0}; },
       "which slot 12 cannot hold"},
      {"no such material", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[6][1].Material = 58; },
       "Material 58"},
      {"a prefix off its list", "monsters.toml:50:", [](Content& c) { c.K(kShooter).Equipment[6][1].Prefix = 201; },
       "Prefix 201 is not on its list"},
      {"a two-handed weapon and a shield", "monsters.toml:50:",
       [](Content& c) {
         c.K(kShooter).Equipment[6][1] = Fixed(73);
         c.K(kShooter).Equipment[7][1] = Fixed(25);
       },
       "two-handed weapon while slot 7"},
      {"a unique's worn stack", "uniques.toml:5:",
       [](Content& c) {
         c.U(5).Items[1] = Fixed(111, 2);
       },
       "worn slot 3: its count must be 1"},
      // Uniques.
      {"a base kind past the table", "uniques.toml:5:", [](Content& c) { c.U(5).BaseKind = 109; }, "BaseKind 109"},
      {"a special attack replacing nothing", "uniques.toml:5:",
       [](Content& c) {
         c.U(5).SpecialAttack = c.K(1).Attacks[1];
         c.U(5).ReplaceAttack = 0;
       },
       "ReplaceAttack must name"},
      {"ReplaceAttack without an attack", "uniques.toml:5:", [](Content& c) { c.U(5).ReplaceAttack = 3; },
       "ReplaceAttack must be 0"},
      {"a special attack over the extra effects", "uniques.toml:5:",
       [](Content& c) {
         c.U(5).SpecialAttack = c.K(1).Attacks[1];
         c.U(5).ReplaceAttack = 1;
         c.U(5).HEff[0] = 15;
         c.U(5).HCh[0] = 50;
       },
       "would wipe them"},
      {"a special attack past the kind's list", "uniques.toml:5:",
       [](Content& c) {
         c.U(5).SpecialAttack = c.K(1).Attacks[1];
         c.U(5).ReplaceAttack = 8;
       },
       "never used"},
      {"an extra effect a strike does not know", "uniques.toml:5:", [](Content& c) { c.U(5).HEff[1] = 9; },
       "extra on-hit effect 1 is id 9"},
      {"a section with too few lines", "80-uniques.txt:", [](Content& c) { c.shortSections.insert(6); },
       "holds 1 name lines; unique 6 reads 2"},
      {"a name line of three forms", "80-uniques.txt:",
       [](Content& c) { c.nameLines[6] = "Клык, Клыка, Клыку"; }, "not 3"},
      {"a name form too long", "80-uniques.txt:",
       [](Content& c) { c.nameLines[6] = "Клык, Клыка, Клыку, Клыкоооооооооооооооооом"; }, "at most 20 fit"},
      {"a name section nobody wrote", "uniques.toml:6:", [](Content& c) { c.U(6).SectionKey = "NOSUCH"; },
       "no section [NOSUCH]"},
      // Links.
      {"a follower past the table", "monsters.toml:9:", [](Content& c) { c.K(9).FollowerKind = 109; },
       "FollowerKind 109"},
      {"a summoned kind only a script makes", "monsters.toml:98:",
       [](Content& c) {
         c.K(98).Level = 200;
         c.K(98).Frequency = 0;
         c.U(36).BaseKind = 98;
       },
       "is called by spell 53"},
      {"a scripted alternative", "monsters.toml:9:", [](Content& c) { c.K(9).AltKind = 18; },
       "AltKind 18 is a kind only a script makes"},
      {"a rider without its picture", "monsters.toml:51:", [](Content& c) { c.K(kRider).OverlayImage = 0; },
       "no riding picture"},
      // Pictures and descriptions.
      {"a picture on a mask", "monsters.toml:10:", [](Content& c) { c.K(10).Image = 421; }, "must be an even tile"},
      {"a picture on the player's", "monsters.toml:10:", [](Content& c) { c.K(10).Image = 228; },
       "on the player's pictures"},
      {"a picture nobody drew", "uniques.toml:7:", [](Content& c) { c.undrawn.insert(c.U(7).Image); },
       "has no picture drawn"},
      {"a description without its end", "moninfo/fixture.txt:19:",
       [](Content& c) { Replace(c.moninfo, "[7]\nОписание.\n#\n", "[7]\nОписание.\n"); }, "is not ended by \"#\""},
      {"an empty description", "moninfo/fixture.txt:19:",
       [](Content& c) { Replace(c.moninfo, "[7]\nОписание.\n", "[7]\n\n"); }, "describes nothing"},
      {"a section of no kind", "moninfo/fixture.txt:22:", [](Content& c) { Replace(c.moninfo, "[8]", "[08]"); },
       "section [08] of MonInfo.dat names no kind"},
      {"a kind without a description", "moninfo: ", [](Content& c) { Replace(c.moninfo, "[8]", "[0]"); },
       "no description of kind 8"},
      // What the Parts fix.
      {"a scripted kind drawn at random", "monsters.toml:107:", [](Content& c) { c.K(107).Frequency = 1; },
       "made only by a script"},
      {"a person's kind below the scripted levels", "monsters.toml:100:", [](Content& c) { c.K(100).Level = 5; },
       "made only by a script"},
      {"a scripted kind with an alternative fraction", "monsters.toml:81:",
       [](Content& c) { c.K(81).AltFractionChance = 10; }, "made only by a script"},
      {"a goblin that does not talk", "monsters.toml:24:", [](Content& c) { c.K(24).TalkHandler = "NoAns"; },
       "talks through \"Chukcha\""},
      {"the villager out of the peaceful folk", "monsters.toml:27:", [](Content& c) { c.K(27).DefaultFraction = 4; },
       "DefaultFraction 2"},
      {"the living door in a group", "monsters.toml:18:", [](Content& c) { c.K(18).TraitBits = 0x1000; },
       "no group class"},
      {"the catacomb soldiers alone", "monsters.toml:11:", [](Content& c) { c.K(11).TraitBits = 0; },
       "needs a group class"},
      {"the stinking creature without its stench", "monsters.toml:106:", [](Content& c) { c.K(106).TraitBits = 0; },
       "TraitBits 65536"},
      {"a devil that is no demon", "monsters.toml:79:", [](Content& c) { c.K(79).ClassBits = 0; }, "ClassBits need 8"},
      {"a devil at peace with the village", "monsters.toml:93:", [](Content& c) { c.K(93).DefaultFraction = 8; },
       "hostile to the player and to the village"},
      {"the camp's own goblin at peace", "monsters.toml:8:", [](Content& c) { c.K(8).DefaultFraction = 2; },
       "must be hostile to the player"},
      {"an animal with no will", "monsters.toml:12:",
       [](Content& c) {
         c.K(12).ClassBits = 2;
         c.K(12).Atr[2] = 0;
       },
       "WI must be at least 1"},
      {"a placed unique drawn at random", "uniques.toml:35:", [](Content& c) { c.U(35).Level = 7; },
       "Level >= 200"},
      {"a placed unique with a group", "uniques.toml:29:", [](Content& c) { c.U(29).Deltas[11] = 4; },
       "comes alone"},
      {"a story unique of two names", "uniques.toml:43:", [](Content& c) { c.U(43).VariantCount = 2; },
       "one name variant"},
      {"a random unique never drawn", "uniques.toml:1:", [](Content& c) { c.U(1).Weight = 0; }, "Weight above 0"},
      {"too few random uniques about a level", "uniques.toml: ",
       [](Content& c) {
         for (int u = 1; u <= kUniqueCount; ++u)
           if (!IsPlaced(u) && c.U(u).Level <= 3) c.U(u).Level = 5;
       },
       "monster level 1 has 0 random uniques"},
      {"the hunter on another kind", "uniques.toml:20:", [](Content& c) { c.U(20).BaseKind = 64; },
       "is built on kind 32"},
      {"the necromancer's kind for another", "uniques.toml:44:", [](Content& c) { c.U(44).BaseKind = 81; },
       "kind 81 is another unique's own"},
      {"a villager of the wrong fraction", "uniques.toml:19:", [](Content& c) { c.K(102).DefaultFraction = 3; },
       "its kind's DefaultFraction is 2"},
      {"a speaker of a misspelt name", "uniques.toml:15:",
       [](Content& c) { c.nameLines[15] = "Бранус, Браннуса, Браннусу, Браннусом"; }, "reads \"Браннус\""},
      {"the trader's kind misnamed", "uniques.toml:17:", [](Content& c) { c.K(100).Names[0] = "купец"; },
       "named \"торговец\""},
      {"two shopkeepers in the village", "uniques.toml:19:", [](Content& c) { c.K(102).TalkHandler = "Starosta"; },
       "talks like unique 15"},
      {"the town's priest silent", "uniques.toml:36:", [](Content& c) { c.K(105).TalkHandler = "NoAns"; },
       "talks through \"Priest\""},
      {"the ghost named kind first", "uniques.toml:16:", [](Content& c) { c.U(16).Flags = 0; }, "needs flag 1"},
      {"the witch at peace", "uniques.toml:35:", [](Content& c) { c.K(kWitchKind).DefaultFraction = 2; },
       "hostile to the player"},
      {"the demon mage without hands", "uniques.toml:29:", [](Content& c) { c.K(kMageKind).ClassBits = 0; },
       "ClassBits need 1"},
      {"the demon mage's amulet slot taken", "uniques.toml:29:",
       [](Content& c) { c.K(kMageKind).Equipment[2][1] = Fixed(202); }, "slot 2 stays free"},
      {"the demon mage's hand taken by his items", "uniques.toml:29:", [](Content& c) { c.U(29).Items[1] = Fixed(12); },
       "may fill slot 6"},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    const Content kept = c;
    cs.breakIt(c);
    const auto errors = Check();
    c = kept;
    const auto hit = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find(cs.says) != std::string::npos && e.rfind(cs.where, 0) == 0;
    });
    EXPECT_NE(hit, errors.end()) << All(errors);
  }
}

}  // namespace
}  // namespace mv::validate
