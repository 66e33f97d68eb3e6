// The ability records we ship (data/texts/40-abilities.txt) and the list of
// handler names (data/handlers.tsv), read the way the game reads them: what
// the content compiler cannot see is which member each ability number reaches.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/records.h"
#include "content/textdata.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"

namespace mv {
namespace {

const char* const kAbilitiesSource = MORVOLT_FIXTURES "/../../data/texts/40-abilities.txt";
const char* const kHandlerList = MORVOLT_FIXTURES "/../../data/handlers.tsv";

std::string ReadSource(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_FALSE(ss.str().empty()) << "cannot read " << path;
  return ss.str();
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// What the content build makes of a sectioned source: authors' "%%" lines
// dropped, Windows-1251 with CR LF.
std::string AsTextsDat(const std::string& utf8) {
  std::string out;
  for (const std::string& line : Lines(utf8)) {
    if (line.rfind("%%", 0) == 0) continue;
    out += line + "\r\n";
  }
  return text::ToCp1251(out);
}

// component -> names as written, from handlers.tsv.
std::multimap<std::string, std::string> HandlerList() {
  std::multimap<std::string, std::string> out;
  for (const std::string& line : Lines(ReadSource(kHandlerList))) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    out.emplace(line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1));
  }
  return out;
}

std::set<std::string> AbilityMembers() {
  std::set<std::string> out;
  const auto list = HandlerList();
  auto [from, to] = list.equal_range("ability");
  for (auto it = from; it != to; ++it) out.insert(text::Lower(it->second));
  return out;
}

constexpr int kSelf = 1 << 0;    // target mode 0
constexpr int kDir = 1 << 1;     // 1
constexpr int kCursor = 1 << 2;  // 2
constexpr int kItem = 1 << 3;    // 3
constexpr int kCell = kSelf | kCursor;

struct AbilitiesDataTest : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();

  void SetUp() override {
    ASSERT_TRUE(g.folder.WriteAtomic("Texts.dat", AsTextsDat(ReadSource(kAbilitiesSource))));
    ASSERT_TRUE(ReadAbilities(g));
    for (const auto& box : tg.fe.Boxes()) ADD_FAILURE() << "reading the abilities said: " << box.text;
  }
  const Ability& At(int n) const { return g.records.AbilityTable[static_cast<std::size_t>(n)]; }
  std::string HandlerAt(int n) const { return text::TrimRight(At(n).Handler); }
};

TEST_F(AbilitiesDataTest, SeventyFourRecordsFillEverySlotAndEndTheSection) {
  // A repeated number leaves another slot empty; a number out of 1..74 is
  // reported by the reader (SetUp fails on any box).
  for (int n = 1; n <= kAbilityCount; ++n) {
    SCOPED_TRACE("ability " + std::to_string(n));
    EXPECT_FALSE(At(n).Name.empty());
    EXPECT_FALSE(HandlerAt(n).empty());
  }
  // Exactly 74 records: the terminator follows the last one, so a 75th record
  // or a record with a field too many or too few shows here.
  ASSERT_TRUE(SeekSection(g, "ABILITIES", "Texts.dat"));
  for (int field = 0; field < kAbilityCount * 10; ++field) ReadField(g);
  EXPECT_EQ(ReadField(g), "#");
  CloseSection(g);
}

TEST_F(AbilitiesDataTest, EachNumberReachesTheMemberThatServesIt) {
  struct Fixed {
    int number;
    const char* handler;
    int modes;  // target modes the member can work with
  };
  std::vector<Fixed> fixed = {
      {1, "ShieldStrike", kDir}, {2, "HeadShot", kCursor},    {3, "Tame", kDir},
      {4, "MegaStrike", kDir},   {5, "RoundStrike", kSelf},   {6, "Podvipodvert", kDir},
      {7, "RoundStrike2", kDir}, {8, "Recharge", kItem},      {74, "BookCast", kItem},
  };
  const struct {
    const char* handler;
    int modes;
    std::vector<int> numbers;
  } shared[] = {
      {"PlayBall", kCursor, {11, 12, 14, 21, 29, 35, 46, 48, 59, 64}},
      {"Breath", kCursor, {18, 39}},
      {"Explosion", kCursor, {19, 32, 41, 43}},
      {"CrazyRay", kCursor, {26, 72}},
      {"Banish", kCell, {24, 68, 70}},
      {"Summon", kCell, {37, 42, 45, 47, 49, 53, 57}},
      {"Buff", kCell, {13, 16, 17, 25, 27, 28, 38, 40, 50, 51, 55, 56, 63, 65, 69}},
      {"Heal", kCell, {23, 30, 52, 62, 66}},
      {"Brand", kCell, {36, 71}},
  };
  for (const auto& s : shared)
    for (int n : s.numbers) fixed.push_back({n, s.handler, s.modes});

  std::set<int> taken;
  for (const Fixed& f : fixed) {
    SCOPED_TRACE("ability " + std::to_string(f.number));
    EXPECT_TRUE(taken.insert(f.number).second) << "number listed twice in this test";
    EXPECT_EQ(HandlerAt(f.number), f.handler);
    EXPECT_TRUE(f.modes & (1 << At(f.number).TargetMode)) << "target mode " << int(At(f.number).TargetMode);
  }

  // The members that serve one spell each go to the numbers left free; every
  // other free number has no member.
  const struct {
    const char* handler;
    int modes;
  } placed[] = {
      {"ElTouch", kDir}, {"FireHands", kDir}, {"IceRing", kSelf},
      {"Blink", kSelf},  {"Entang", kCell},   {"DetCurse", kItem},
  };
  for (const auto& p : placed) {
    SCOPED_TRACE(p.handler);
    std::vector<int> at;
    for (int n = 1; n <= kAbilityCount; ++n)
      if (text::EqualNoCase(HandlerAt(n), p.handler)) at.push_back(n);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FALSE(taken.count(at[0])) << "placed on number " << at[0] << ", which another member needs";
    EXPECT_TRUE(p.modes & (1 << At(at[0]).TargetMode)) << "target mode " << int(At(at[0]).TargetMode);
    taken.insert(at[0]);
  }
  for (int n = 1; n <= kAbilityCount; ++n) {
    if (taken.count(n)) continue;
    SCOPED_TRACE("ability " + std::to_string(n));
    EXPECT_EQ(HandlerAt(n), "zzz");
  }
}

TEST_F(AbilitiesDataTest, EveryHandlerIsAListedMemberAndEveryMemberIsUsed) {
  const std::set<std::string> members = AbilityMembers();
  ASSERT_FALSE(members.empty());
  std::set<std::string> used;
  for (int n = 1; n <= kAbilityCount; ++n) {
    const std::string h = HandlerAt(n);
    if (h == "zzz") continue;
    SCOPED_TRACE("ability " + std::to_string(n) + " " + h);
    EXPECT_TRUE(members.count(text::Lower(h))) << "not an ability member in handlers.tsv";
    used.insert(text::Lower(h));
  }
  for (const std::string& m : members) EXPECT_TRUE(used.count(m)) << m << " is listed but no ability calls it";
}

TEST_F(AbilitiesDataTest, SpellsAreSpellsAndTechniquesAreNot) {
  for (int n = 1; n <= kAbilityCount; ++n) {
    const Ability& a = At(n);
    if (HandlerAt(n) == "zzz") continue;
    SCOPED_TRACE("ability " + std::to_string(n) + " " + a.Name);
    if (n <= 7) {
      // The combat techniques: no mana, no failure roll.
      EXPECT_NE(a.Kind, kAbilityKindSpell);
      continue;
    }
    // Everything else is cast: its member works from the spell power, which
    // comes from the spell's school skill and level, and a hit trains that skill.
    EXPECT_EQ(a.Kind, kAbilityKindSpell);
    EXPECT_NE(a.Skill, 0);
    EXPECT_GE(a.Level, 1);
    EXPECT_GE(a.ManaCost, 0);
    EXPECT_GE(a.ReloadTime, 0);
  }
}

TEST(HandlerListTest, NamesFitTheirFieldsAndAppearOncePerComponent) {
  const std::set<std::string> components = {"event", "talk", "op", "ability"};
  std::map<std::string, std::set<std::string>> seen;
  for (const auto& [component, name] : HandlerList()) {
    SCOPED_TRACE(component + "\t" + name);
    EXPECT_TRUE(components.count(component));
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name, text::Trim(name));
    EXPECT_LE(text::Length(name), kHandlerWidth);
    EXPECT_TRUE(seen[component].insert(text::Lower(name)).second) << "listed twice";
  }
  // The sizes of the registries the game builds from these names.
  EXPECT_EQ(seen["event"].size(), 22u);
  EXPECT_EQ(seen["talk"].size(), 13u);
  EXPECT_EQ(seen["ability"].size(), 24u);
  // The one name that is a member of two components.
  EXPECT_TRUE(seen["op"].count("detcurse"));
  EXPECT_TRUE(seen["ability"].count("detcurse"));
}

}  // namespace
}  // namespace mv
