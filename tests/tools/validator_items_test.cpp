/*
 * Runs the validator's item and affix rules on content folders that the tests write themselves.
 * The item tests load the game's own files into memory, change one kind or one text, write
 * everything out and look for a fault by its source line and wording. The affix tests instead
 * generate a short list as TOML, compile it with the real schema and check the result. Members
 * changed for one case stay changed until they are put back, because the item files are written
 * from them at each check.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/record_compile.h"
#include "content/archive.h"
#include "content/item_kinds.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "validator_files.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

using built::ReadAll;

// The real Items.dat and Items.bmp out of the archive, in a content folder of
// the test's own, with a line map naming one line per kind; each case breaks
// one kind and looks for the fault.
struct ItemChecks : ::testing::Test {
  test::TempDir dir;
  std::vector<ItemKind> kinds;  // 1..283
  // The picture sheet as it came from the archive. The tile cases change a kind's Tile and leave
  // these bytes alone.
  std::string sheet;
  // Held in the file's own code page, so text to be searched for must be converted first.
  std::string texts;  // Texts.dat, for the materials

  fs::path Folder() const { return dir.path() / "content"; }

  void SetUp() override {
    std::ifstream in(MORVOLT_DATA_ARCHIVE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto entries = ReadDataArchive(bytes);
    ASSERT_TRUE(entries);
    std::string items;
    for (const auto& e : *entries) {
      if (e.name == "Items.dat") items = e.bytes;
      if (e.name == "Items.bmp") sheet = e.bytes;
      if (e.name == "Texts.dat") texts = e.bytes;
    }
    ASSERT_FALSE(texts.empty());
    // Exactly one record for each kind, so the decoding below neither runs short nor leaves bytes
    // over.
    ASSERT_EQ(items.size(), kItemKindRecordSize * kItemKindCount);
    // One entry more than there are kinds: entry 0 stays unused and the index is the kind's
    // number.
    kinds.resize(kItemKindCount + 1);
    for (int n = 1; n <= kItemKindCount; ++n)
      kinds[static_cast<std::size_t>(n)] = DecodeItemKind(items.substr((n - 1) * kItemKindRecordSize, kItemKindRecordSize));
    fs::create_directories(Folder());
    // The two lists are written once, here, because no case changes them; Check writes only the
    // content files.
    std::ofstream(dir.path() / "handlers.tsv") << ReadAll(MORVOLT_FIXTURES "/../../data/handlers.tsv");
    std::ofstream(dir.path() / "strings.tsv") << ReadAll(MORVOLT_FIXTURES "/../../data/strings.tsv");
  }

  // Encodes the kinds, writes them with the sheet and texts, and runs the check on the result.
  // Each call replaces the files of the one before, so only the members carry state from case to
  // case.
  std::vector<std::string> Check() {
    std::string bytes, map;
    for (int n = 1; n <= kItemKindCount; ++n) {
      bytes += EncodeItemKind(kinds[static_cast<std::size_t>(n)]);
      // Map line n stands for kind n, so a fault beginning "items.toml:12:" is about kind 12.
      map += "items.toml:" + std::to_string(n) + "\n";
    }
    std::ofstream(Folder() / "Items.dat", std::ios::binary) << bytes;
    std::ofstream(Folder() / "Items.dat.map", std::ios::binary) << map;
    std::ofstream(Folder() / "Items.bmp", std::ios::binary) << sheet;
    std::string textMap;
    // One map line for each line of Texts.dat, counting a last line that has no newline: "a\nb"
    // gives two, "a\n" gives one. A case may change the length of a line but must keep the number
    // of lines.
    for (std::size_t line = 1, i = 0; i < texts.size(); ++line) {
      textMap += "texts.txt:" + std::to_string(line) + "\n";
      const std::size_t end = texts.find('\n', i);
      i = end == std::string::npos ? texts.size() : end + 1;
    }
    std::ofstream(Folder() / "Texts.dat", std::ios::binary) << texts;
    std::ofstream(Folder() / "Texts.dat.map", std::ios::binary) << textMap;
    Validator v({Folder(), dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
    // The handler names are read before the check, as many of its rules judge a kind's UseHandler.
    v.LoadHandlers();
    CheckItems(v);
    return v.Errors();
  }
  // A reference into the vector, so what a case does to it is what the next Check writes. The
  // number is 1-based and not tested for range.
  ItemKind& Kind(int n) { return kinds[static_cast<std::size_t>(n)]; }
  // Material m's record in Texts.dat ("m, name, ...") gets level 0, the
  // first number of the line after it.
  void ZeroMaterialLevel(int m, const char* name) {
    // Number and name must both match at the start of a line, so a line of another list that
    // merely begins with the same number is not taken. For obsidian this looks for "33, Обсидиан,"
    // in the file's code page.
    const std::string head = "\n" + std::to_string(m) + ", " + text::ToCp1251(name) + ",";
    const std::size_t at = texts.find(head);
    // A failure leaves only this helper; the calling test goes on with the texts unchanged.
    ASSERT_NE(at, std::string::npos) << m;
    // The match begins at the newline before the record, so the search starts one past it and
    // finds the record's own end; next is then the first character of the line after.
    const std::size_t next = texts.find('\n', at + 1) + 1;
    const std::size_t comma = texts.find(',', next);
    // Replaces all up to the first comma: a line "5, 8" becomes "0, 8". Later numbers and the
    // count of lines stay as they were.
    texts.replace(next, comma - next, "0");
  }
  // Both tests must hold for the same message. The colon after the number keeps kind 26 from
  // matching a fault of kind 261.
  static bool FoundAt(const std::vector<std::string>& errors, int kind, const std::string& says) {
    for (const std::string& e : errors) {
      if (e.find(says) != std::string::npos && e.rfind("items.toml:" + std::to_string(kind) + ":", 0) == 0)
        return true;
    }
    return false;
  }
};

// The ground for the tests below: the unbroken files give no fault, so whatever a case finds comes
// from its own change.
TEST_F(ItemChecks, TheGamesOwnKindsPass) {
  const auto errors = Check();
  // The message is put together only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.size() << " faults, the first: " << errors.front();
}

TEST_F(ItemChecks, EachBrokenRuleIsReportedAtItsKind) {
  // Most cases change one field and leave the rest of a sound kind alone. Ranges are broken from
  // both sides where they have two, as WeightGrade 1..6 is by 0 and by 7. In the scroll cases
  // Res[2] is 0 for acting at once, 1 for asking for a target cell and 2 for opening a choice.
  const struct {
    const char* what;
    // Both the kind that is changed and the one whose line the fault must name. For a pair such as
    // arrows 208 and their poisoned form 246, the fault is expected at whichever of the two was
    // changed.
    int kind;
    std::function<void(ItemKind&)> breakIt;
    const char* says;
  } cases[] = {
      {"a potion appearance kind of another class", 29, [](ItemKind& k) { k.ItemClass = kClassScroll; },
       "draws a potion appearance"},
      {"a ring appearance kind in the amulet slot", 34, [](ItemKind& k) { k.Slot = kSlotAmulet; },
       "draws a ring appearance"},
      {"an unknown handler", 30, [](ItemKind& k) { k.UseHandler = "pNoSuch"; }, "pNoSuch"},
      {"spells on a scroll", 49, [](ItemKind& k) { k.UseHandler = "Spells"; }, "only spell books"},
      {"a wand without charges", 78, [](ItemKind& k) { k.Flags &= ~kKindCharged; }, "is a wand"},
      {"a spell book without charges", 264, [](ItemKind& k) { k.ChargeMin = 0; }, "spell book, worn out"},
      {"a kit bow that is no bow", 96, [](ItemKind& k) { k.Skill = kLauncherSling; }, "must have Skill 9"},
      {"a kit shield out of its slot", 25, [](ItemKind& k) { k.Slot = 7; }, "must have Slot 6"},
      {"a kit weapon worn as a stack", 72, [](ItemKind& k) { k.CountMax = 3; }, "CountMin and CountMax must be 1"},
      {"a quest item lying about", 181, [](ItemKind& k) { k.Frequency = 5; }, "Frequency above 0"},
      {"no count range", 1, [](ItemKind& k) { k.CountMin = 0; }, "1 <= CountMin <= CountMax"},
      {"no blessing weight", 1, [](ItemKind& k) { k.BlessingWeights = {0, 0, 0}; }, "cannot roll its blessing"},
      {"a weapon that takes no time", 12, [](ItemKind& k) { k.Speed = 0; }, "Speed (the attack time)"},
      {"no material", 12, [](ItemKind& k) { k.DefaultMaterial = 0; }, "no material of the table"},
      {"a picture on a mask tile", 12, [](ItemKind& k) { k.Tile = 23; }, "must be even tiles"},
      {"a picture nobody drew", 12, [](ItemKind& k) { k.Tile = 1500; }, "has no picture on"},
      {"a nameless kind", 2, [](ItemKind& k) { k.Name5 = ""; }, "lacks one of its three names"},
      {"no name while unknown", 28, [](ItemKind& k) { k.UnidName2 = ""; }, "three unidentified names"},
      {"a melee weapon of no weight grade", 12, [](ItemKind& k) { k.WeightGrade = 0; }, "WeightGrade must be 1..6"},
      {"a melee weapon past the heavy grade", 69, [](ItemKind& k) { k.WeightGrade = 7; }, "WeightGrade must be 1..6"},
      {"a slaying code past the creature classes", 12, [](ItemKind& k) { k.SpecCode[4] = 31; },
       "SpecCode 4 is 31"},
      // What the use verbs call, by class.
      {"a potion naming a scroll member", 30, [](ItemKind& k) { k.UseHandler = "sID"; }, "must name a potion member"},
      {"a wand naming a potion member", 78, [](ItemKind& k) { k.UseHandler = "pff"; }, "must name a wand member"},
      {"a food naming nothing", 1, [](ItemKind& k) { k.UseHandler = ""; }, "must name a food, herb or ear member"},
      {"a scroll naming a wand member", 154, [](ItemKind& k) { k.UseHandler = "wOpen"; },
       "must name a scroll or letter member"},
      {"a scroll naming a verb", 154, [](ItemKind& k) { k.UseHandler = "Read"; }, "must name a scroll or letter"},
      {"a weapon naming an item effect", 12, [](ItemKind& k) { k.UseHandler = "pHeal"; },
       "no verb uses an item of class 0"},
      // How reading takes a scroll.
      {"a chooser scroll acting at once", 49, [](ItemKind& k) { k.Res[2] = 0; }, "is a chooser scroll"},
      {"a scroll opening a choice it has no use for", 154, [](ItemKind& k) { k.Res[2] = 2; },
       "only for the chooser scrolls"},
      {"a target scroll acting at once", 259, [](ItemKind& k) { k.Res[2] = 0; }, "acts at a target cell"},
      {"a scroll asking for a target it has no use for", 93, [](ItemKind& k) { k.Res[2] = 1; },
       "asks for a target cell"},
      {"a letter used up when read", 135, [](ItemKind& k) { k.Res[1] = 0; }, "is a written item"},
      {"a scroll never used up", 49, [](ItemKind& k) { k.Res[1] = 2; }, "keeps a scroll when read"},
      // Members that know their kinds by number.
      {"healing on another potion", 42, [](ItemKind& k) { k.UseHandler = "pHeal"; }, "only on kinds 30 and 65"},
      {"a resistance on another potion", 42, [](ItemKind& k) { k.UseHandler = "IncrRes"; },
       "only on kinds 146 and 165"},
      {"regeneration on another potion", 42, [](ItemKind& k) { k.UseHandler = "IncrRegen"; },
       "only on kinds 166 and 168"},
      {"a herb eating does not identify", 164, [](ItemKind& k) { k.Identified = 1; }, "is a herb"},
      // What a dip poisons and cures.
      {"poisoned arrows for a crossbow", 246, [](ItemKind& k) { k.Skill = kLauncherCrossbow; },
       "poisons into kind 246"},
      {"arrows of another launcher than their poisoned form", 208, [](ItemKind& k) { k.Skill = kLauncherSling; },
       "poisons into kind 246"},
      {"darts that are no ammunition", 36, [](ItemKind& k) { k.ItemClass = kClassMisc; }, "poisons into kind 244"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One copy is enough, since breakIt is given this kind and nothing else.
    const ItemKind kept = Kind(c.kind);
    c.breakIt(Kind(c.kind));
    const auto errors = Check();
    Kind(c.kind) = kept;
    // Ends the whole test at the first case without a fault, which also keeps front() below off an
    // empty list.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const std::string& e : errors) {
      // One change may break several rules at once, so the expected fault only has to be among
      // those found.
      found = found || (e.find(c.says) != std::string::npos &&
                        e.rfind("items.toml:" + std::to_string(c.kind) + ":", 0) == 0);
    }
    EXPECT_TRUE(found) << errors.front();
  }
}

// Hardening divides by kind level x 3 + material level x 7: the written
// items of level 0 are of obsidian (33), whose steps go down to sandstone
// (30) and up to jade (34).  A material of level 0 on that ladder is
// reported at each such kind; one off it is not.
TEST_F(ItemChecks, AKindOfLevelZeroNeverReachesAMaterialOfLevelZero) {
  // Each case starts again from this copy; otherwise jade's turn would still have obsidian at
  // level 0 and could pass on obsidian's fault.
  const std::string kept = texts;
  const struct {
    int material;
    const char* name;
    // With kind level 0 the divisor is material level x 7: level 0 gives 0, level 1 already gives
    // 7. So the fault hangs on the material alone, and iron, which these kinds do not reach, must
    // give none.
    bool reported;
  } cases[] = {{33, "Обсидиан", true}, {30, "Песчаник", true}, {34, "Нефрит", true}, {1, "Железо", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    texts = kept;
    ZeroMaterialLevel(c.material, c.name);
    const auto errors = Check();
    for (int kind : {261, 265, 267}) {
      // Compares rather than just looks, so a fault that should not be there fails the test as
      // well as one that is absent.
      EXPECT_EQ(FoundAt(errors, kind, "hardening it would divide by 0"), c.reported) << kind;
    }
    // Iron at level 0 must raise no fault anywhere, not only none at these three kinds.
    if (!c.reported) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
  }
  texts = kept;
}

}  // namespace
}  // namespace mv::validate

namespace mv::validate {
namespace {

// A small Affixes.dat of a test's own: `prefixes` and `suffixes` records in a
// row (each rollable), and what each case changes.
struct AffixChecks : ::testing::Test {
  test::TempDir dir;
  fs::path Folder() const { return dir.path() / "content"; }

  // Builds prefixes 1..prefixes and suffixes 1..suffixes, appends extra as it stands, then
  // compiles and checks the lot. TOML allows no table twice, so a record written in extra must lie
  // past the generated ones: prefix 52 goes with 51 prefixes.
  std::vector<std::string> Check(int prefixes, int suffixes, const std::string& extra, bool words = true) {
    std::string toml;
    for (int n = 1; n <= prefixes; ++n)
      toml += "[prefix." + std::to_string(n) + "]\nLevel = 1\nWeight = 5\nSlotMask = 0x20\n";
    for (int n = 1; n <= suffixes; ++n)
      toml += "[suffix." + std::to_string(n) + "]\nLevel = 1\nWeight = 5\nSlotMask = 0x20\n";
    toml += extra;
    // The game's own schema, so the test records are laid out as the built ones are.
    const std::string schemaPath = MORVOLT_FIXTURES "/../../data/schemas/affixes.toml";
    std::ifstream in(schemaPath, std::ios::binary);
    const std::string schemaText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto schema = tools::ParseSchema(schemaText, schemaPath);
    const auto out = tools::CompileRecords(schema, {{toml, "affixes.toml"}}, true);
    fs::create_directories(Folder());
    std::ofstream(Folder() / "Affixes.dat", std::ios::binary) << out.bytes;
    std::ofstream(Folder() / "Affixes.dat.map", std::ios::binary) << out.map;
    std::string strings;
    // Gives strings 501..560 and 701..760, enough for every affix number used below. Without words
    // the loop never starts and the string table is written empty.
    for (int n = 1; words && n <= 60; ++n)
      strings += std::to_string(500 + n) + "\tслово\n" + std::to_string(700 + n) + "\tслова\n";
    std::ofstream(dir.path() / "strings.tsv") << strings;
    Validator v({Folder(), dir.path() / "handlers.tsv", dir.path() / "strings.tsv"});
    CheckAffixes(v);
    return v.Errors();
  }
};

bool Says(const std::vector<std::string>& errors, const std::string& what) {
  for (const auto& e : errors)
    if (e.find(what) != std::string::npos) return true;
  return false;
}

TEST_F(AffixChecks, TheListsReachTheRulesNumbersAndTheBrandsAreNeverRolled) {
  // Prefixes 52 and 53 made brands: nothing to say.
  const std::string brands =
      "[prefix.52]\nLevel = 1\nWeight = 0\n[prefix.53]\nLevel = 1\nWeight = 0\n";
  // The shortest lists that pass: 51 prefixes that can be rolled, the two brands of weight 0
  // making 53, and 54 suffixes. The cases below each depart from this.
  std::vector<std::string> errors = Check(51, 54, brands);
  EXPECT_TRUE(errors.empty()) << errors.front();

  EXPECT_TRUE(Says(Check(51, 53, brands), "the suffix list ends after 53"));
  // Only the weight of 53 differs from the brands above: 5 in place of 0 makes it one that can be
  // rolled.
  EXPECT_TRUE(Says(Check(51, 54, "[prefix.52]\nLevel = 1\nWeight = 0\n[prefix.53]\nLevel = 1\nWeight = 5\n"
                                 "SlotMask = 0x20\n"),
                   "prefix 53 is a brand"));
  // Suffixes 55 and 56 are not given, so the list ends at 54 and 57 lies past the gap.
  EXPECT_TRUE(Says(Check(51, 54, brands + "[suffix.57]\nLevel = 2\nWeight = 1\n"), "suffix 57 lies behind"));
  // All 53 prefixes have weight 5 here, so other faults may come too; only the one about the word
  // is looked for.
  EXPECT_TRUE(Says(Check(53, 54, "", false), "has no word: string 501"));
  // A multiplier the game's loader would refuse.
  EXPECT_TRUE(Says(Check(51, 54, brands + "[prefix.54]\nLevel = 1\nWeight = 5\nSlotMask = 0x20\nDamageMult = 150.0\n"),
                   "prefix 54: DamageMult 150 is outside 0..100"));
  EXPECT_TRUE(Says(Check(51, 54, brands + "[suffix.55]\nLevel = 1\nWeight = 5\nSlotMask = 0x20\nPriceMult = 1e30\n"),
                   "suffix 55: PriceMult 1e+30 is outside 0..100"));
  // Suffixes start at record 201, so suffix 54 is record 200 + 54 = 254. Its first code, 30, is
  // the highest allowed; the second, 31, is one too many.
  EXPECT_TRUE(Says(Check(51, 53, brands + "[suffix.54]\nLevel = 1\nWeight = 5\nSlotMask = 0x20\nSpecCode = [30, 31]\n"),
                   "record 254: SpecCode 2 is 31"));
  // The other side of that limit: 30 passes, and so does an entry of 0.
  EXPECT_FALSE(Says(Check(51, 53, brands + "[suffix.54]\nLevel = 1\nWeight = 5\nSlotMask = 0x20\nSpecCode = [30, 0]\n"),
                    "SpecCode"));
}

}  // namespace
}  // namespace mv::validate
