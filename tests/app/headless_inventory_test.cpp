// morvolt-headless through the inventory window: the equipment key, the
// keys of the window and the character dump after them; the same keys
// recorded and watched again.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "support/headless_program.h"

namespace mv {
namespace {

using test::Ran;

struct HeadlessInventory : test::HeadlessProgramFixture {};

// The equipment key, D to the right hand, Enter takes the sword off and Esc
// closes the window: the dump has the hand empty and the sword in the pack.
constexpr const char* kTakeOffSword = "73\n40\n40\n40\n40\n40\n13\n27\n";

TEST_F(HeadlessInventory, AWarriorTakesOffHisSword) {
  Script("keys.txt", kTakeOffSword);
  const Ran r = Run({"--seed", "5", "--new", "1,1,Воин", "--dump", "dump.txt", "keys.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::string dump = text::FromCp1251(test::ReadWholeFile(dir.path() / "dump.txt"));
  EXPECT_NE(dump.find("Правая Рука: ничего"), std::string::npos) << dump;
  const std::size_t pack = dump.find("Инвентарь");
  ASSERT_NE(pack, std::string::npos) << dump;
  EXPECT_NE(dump.find("меч", pack), std::string::npos) << dump;
}

// Two more Enters before Esc: the empty hand's Enter opens "Надеть вещь" on
// the weapons, the next puts the sword (its first row) on again.
TEST_F(HeadlessInventory, TwoMoreEntersWearTheSwordAgain) {
  Script("keys.txt", "73\n40\n40\n40\n40\n40\n13\n13\n13\n27\n");
  const Ran r = Run({"--seed", "5", "--new", "1,1,Воин", "--dump", "dump.txt", "keys.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  const std::string dump = text::FromCp1251(test::ReadWholeFile(dir.path() / "dump.txt"));
  const std::size_t hand = dump.find("Правая Рука: ");
  ASSERT_NE(hand, std::string::npos) << dump;
  EXPECT_NE(dump.substr(hand, dump.find('\n', hand) - hand).find("меч"), std::string::npos) << dump;
  const std::size_t pack = dump.find("Инвентарь");
  ASSERT_NE(pack, std::string::npos) << dump;
  const std::string packed = dump.substr(pack, dump.find("\n=====", pack) - pack);
  EXPECT_EQ(packed.find("меч"), std::string::npos) << packed;
}

TEST_F(HeadlessInventory, ARecordedTakeOffIsWatchedToTheSameGame) {
  Script("keys.txt", kTakeOffSword);
  const Ran recorded = Run({"--seed", "5", "--new", "1,1,Воин", "--record", "--digest", "keys.txt", "game"});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  Script("watch.txt", "32\n");
  const Ran watched = Run({"--replay", "Воин", "--digest", "watch.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), recorded.Line("Digest"));
  EXPECT_EQ(watched.out.find("Ошибка в демке"), std::string::npos) << watched.out;
}

// A wanderer's session with the real members: the scimitar taken off and
// put on again, the cap taken off, five arrows and two scrolls marked and
// dropped (each count typed), both stacks marked and picked up again, and
// six arrows wetted with a healing potion.  Watched again, it ends in the
// same game.
constexpr const char* kSession =
    "73\n40\n40\n40\n40\n40\n13\n13\n13\n38\n38\n38\n38\n38\n13\n27\n"
    "68\n32\n40\n32\n13\ntype 5\n13\ntype 2\n13\n"
    "188\n32\n40\n32\n13\n"
    "549\n13\n13\n";

TEST_F(HeadlessInventory, ARecordedSessionOfItemCommandsIsWatchedToTheSameGame) {
  Script("keys.txt", kSession);
  const Ran recorded = Run({"--seed", "5", "--new", "3,1,Странник", "--record", "--digest", "--dump", "dump.txt",
                            "keys.txt", "game"});
  ASSERT_EQ(recorded.rc, 0) << recorded.err;
  const std::string dump = text::FromCp1251(test::ReadWholeFile(dir.path() / "dump.txt"));
  for (const char* line : {"Шлем: ничего", "Правая Рука: железный ятаган", "\n4 благословлённых свитка опознания\r",
                           "\nзелье лечения\r", "\nкожаная шапка"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
  // The arrows came back and joined their dry rest: one stack in the pack.
  const std::size_t pack = dump.find("Инвентарь");
  ASSERT_NE(pack, std::string::npos) << dump;
  const std::string packed = dump.substr(pack, dump.find("\n=====", pack) - pack);
  const std::size_t arrows = packed.find("ясеневых лёгких стрел");
  ASSERT_NE(arrows, std::string::npos) << packed;
  EXPECT_EQ(packed.find("ясеневых лёгких стрел", arrows + 1), std::string::npos) << packed;
  EXPECT_NE(recorded.out.find("6 ясеневых лёгких стрел намокает."), std::string::npos) << recorded.out;
  Script("watch.txt", "32\n");
  const Ran watched = Run({"--replay", "Странник", "--digest", "watch.txt", "game"});
  ASSERT_EQ(watched.rc, 0) << watched.err;
  EXPECT_EQ(watched.Line("Digest"), recorded.Line("Digest"));
  EXPECT_EQ(watched.out.find("Ошибка в демке"), std::string::npos) << watched.out;
}

}  // namespace
}  // namespace mv
