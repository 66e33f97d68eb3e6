// A new character of every class and race at a fixed seed, start choices
// 1/1: its record, attack object and pack byte for byte as the checked-in
// files hold them, so that a change to creation, the kit or the record shows.
#include <gtest/gtest.h>

#include <string>

#include "content/ended_game.h"
#include "platform/binio.h"

namespace mv {
namespace {

TEST(GoldenCharacters, EveryClassAndRaceMatchesItsFile) {
  bool regenerated = false;
  for (int cls = 1; cls <= 6; ++cls) {
    for (int race = 1; race <= 5; ++race) {
      SCOPED_TRACE("class " + std::to_string(cls) + ", race " + std::to_string(race));
      test::EndedGame eg(cls, race);
      ASSERT_TRUE(eg.ok);
      BinWriter w;
      eg.g().player.Save(w);
      ASSERT_GT(w.Size(), PlayerData::kRecordBytes);
      const std::string name = "characters/" + std::to_string(cls) + "-" + std::to_string(race) + ".bin";
      if (test::RegenerateGolden()) {
        test::WriteFixture(name, w.Bytes());
        regenerated = true;
        continue;
      }
      const auto golden = test::ReadFixture(name);
      ASSERT_TRUE(golden) << name << " is missing; MORVOLT_REGENERATE_GOLDEN=1 writes it";
      EXPECT_EQ(w.Bytes().size(), golden->size());
      if (w.Bytes() != *golden) {
        std::size_t at = 0;
        while (at < golden->size() && at < w.Size() && w.Bytes()[at] == (*golden)[at]) ++at;
        ADD_FAILURE() << name << " differs first at byte " << at;
      }
    }
  }
  EXPECT_FALSE(regenerated) << "golden characters written anew: check and commit them";
}

}  // namespace
}  // namespace mv
