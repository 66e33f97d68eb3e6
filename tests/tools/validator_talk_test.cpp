// The validator's rule that every conversation is reachable, on the game's own
// compiled content: each talk row of the handler list needs a monster kind that
// carries it, and the goblin chief's base kind carries the chief's handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/monster_kind.h"
#include "support/test_game.h"
#include "validator_files.h"

namespace fs = std::filesystem;

namespace mv::validate {
namespace {

using built::ReadAll;
using built::kData;
using built::kBuilt;

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Record n (from 1) of a record file's bytes, changed by `edit`.
template <class T, class Decode, class Encode, class Edit>
std::string EditRecord(std::string bytes, std::size_t size, std::size_t n, Decode decode, Encode encode, Edit edit) {
  T rec = decode(std::string_view(bytes).substr((n - 1) * size, size));
  edit(rec);
  bytes.replace((n - 1) * size, size, encode(rec));
  return bytes;
}

struct TalkCarriers : ::testing::Test {
  test::TempDir dir;
  fs::path content = dir.path() / "content";
  fs::path handlers = dir.path() / "handlers.tsv";
  std::string kinds, uniques, list;

  void SetUp() override {
    fs::create_directories(content);
    for (const auto& e : fs::directory_iterator(kBuilt))
      if (e.is_regular_file()) fs::copy_file(e.path(), content / e.path().filename());
    kinds = ReadAll(kBuilt / "Monsters.dat");
    uniques = ReadAll(kBuilt / "Uniks.dat");
    list = ReadAll(kData / "handlers.tsv");
    ASSERT_EQ(kinds.size(), kMonsterKindSize * kMonsterKindCount);
    ASSERT_FALSE(list.empty());
  }
  void TalksThrough(int kind, const char* handler) {
    kinds = EditRecord<MonsterKind>(kinds, kMonsterKindSize, static_cast<std::size_t>(kind), DecodeMonsterKind,
                                    EncodeMonsterKind, [&](MonsterKind& k) { k.TalkHandler = handler; });
  }
  // The monster checks' faults that name a talk handler or the chief.
  std::vector<std::string> Check() {
    WriteAll(content / "Monsters.dat", kinds);
    WriteAll(content / "Uniks.dat", uniques);
    WriteAll(handlers, list);
    Validator v({content, handlers, kData / "strings.tsv"});
    v.LoadHandlers();
    CheckMonsters(v, true);
    std::vector<std::string> out;
    for (const std::string& e : v.Errors())
      if (e.find("carried by no monster kind") != std::string::npos || e.find("goblin chief") != std::string::npos)
        out.push_back(e);
    return out;
  }
  // The line of the handler list that names `handler`.
  std::string RowOf(const std::string& handler) const {
    std::istringstream in(list);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "talk\t" + handler) return handlers.string() + ":" + std::to_string(n) + ": ";
    }
    return "(no row)";
  }
};

TEST_F(TalkCarriers, TheGamesOwnContentReachesEveryTalk) {
  Validator v({content, handlers, kData / "strings.tsv"});
  WriteAll(handlers, list);
  v.LoadHandlers();
  CheckMonsters(v, true);
  EXPECT_TRUE(v.Errors().empty()) << testing::PrintToString(v.Errors());
}

TEST_F(TalkCarriers, ATalkRowNoKindCarriesIsAFaultAtItsRow) {
  const struct {
    const char* what;
    int kind;             // the kind changed, 0 none
    const char* handler;  // what it talks through then
    const char* row;      // a row added to the list, or nullptr
    const char* unreached;
  } cases[] = {
      {"the frog mute", 36, "NoAns", nullptr, "Kvaa"},
      {"a talk nobody was given", 0, "", "talk\tBormotun", "Bormotun"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kinds = ReadAll(kBuilt / "Monsters.dat");
    list = ReadAll(kData / "handlers.tsv");
    if (c.kind != 0) TalksThrough(c.kind, c.handler);
    if (c.row != nullptr) list += std::string(c.row) + "\n";
    const std::vector<std::string> errors = Check();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind(RowOf(c.unreached), 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.unreached), std::string::npos);
  }
}

TEST_F(TalkCarriers, AKindsHandlerInOtherLettersStillCarriesIt) {
  TalksThrough(36, "KVAA");
  EXPECT_TRUE(Check().empty());
}

TEST_F(TalkCarriers, TheChiefsBaseKindTalksThroughTheChiefsHandler) {
  // The chief built on the ordinary goblin: the chief's kind still carries
  // his handler, but he himself would talk like any goblin.
  uniques = EditRecord<UniqueKind>(uniques, kUniqueKindSize, 25, DecodeUniqueKind, EncodeUniqueKind,
                                   [](UniqueKind& u) { u.BaseKind = 8; });
  std::vector<std::string> errors = Check();
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("unique 25 is the goblin chief"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("uniques.toml:"), std::string::npos) << errors[0];

  // His kind given another handler: his handler is then carried by nobody.
  uniques = ReadAll(kBuilt / "Uniks.dat");
  TalksThrough(41, "Chukcha");
  errors = Check();
  ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
  EXPECT_EQ(errors[0].rfind(RowOf("Gobagoba"), 0), 0u) << errors[0];
  EXPECT_NE(errors[1].find("unique 25 is the goblin chief"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace mv::validate
