// The unloading of a running game: the end-of-game record and the save's
// fate for each way a game can end, and the hook that runs before them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/hiscore.h"
#include "core/game.h"
#include "platform/text.h"
#include "support/test_game.h"
#include "platform/keys.h"
#include "ui/main_form.h"
#include "ui/start_form.h"

namespace mv {
namespace {

// Starts a real game through the menu and the start screen, so that each test closes a fully built
// one. SetUp also leaves a save file in place, because its survival or removal is half of what the
// tests check.
struct FinalUnload : ::testing::Test {
  test::TestGame tg;
  Game& g = tg.g();
  headless::Frontend& fe = tg.fe;

  // The name is trimmed first, so padding blanks do not end up in the file name.
  std::string Dump() const { return text::TrimRight(g.player.Name) + ".txt"; }
  std::string Save() const { return SaveFileOf(g.player.Name); }

  void SetUp() override {
    // Set before the menu event is pumped, so the archive path is known when the new game starts.
    g.ui.DataArchivePath = MORVOLT_DATA_ARCHIVE;
    fe.PushMenu("Игра", "Новая игра");
    while (fe.PendingEvents() > 0) fe.PumpEvents();
    ASSERT_TRUE(g.ui.StartScreen);
    // A name typed on the start screen, and Enter on "Новый Персонаж".
    fe.PushType("Странник");
    fe.PushKey(keys::kReturn);
    while (fe.PendingEvents() > 0) fe.PumpEvents();
    // On failure this prints the last message box, the likeliest hint at why the game did not
    // start.
    ASSERT_EQ(g.ui.GameRunning, -1) << (fe.Boxes().empty() ? "" : fe.Boxes().back().text);
    ASSERT_FALSE(Save().empty());
    ASSERT_TRUE(g.folder.MakeFolder("Save"));
    // The content does not matter; the tests look only at whether the file still exists.
    ASSERT_TRUE(g.folder.WriteAtomic(Save(), "an old save"));
  }
};

TEST_F(FinalUnload, EachEndWritesTheRecordOrKeepsTheSave) {
  struct Case {
    const char* what;
    std::function<void(FinalUnload&)> setUp;
    CloseBy by;
    // True means the record is written and the save deleted, false means no record and the save
    // kept; no case mixes the two.
    bool record;
  };
  const Case cases[] = {
      {"the close answered no", [](FinalUnload& t) { t.fe.PushBoxAnswer(forms::BoxAnswer::No); }, CloseBy::User,
       true},
      {"the run ended by the system", [](FinalUnload&) {}, CloseBy::Program, true},
      {"a saved game", [](FinalUnload& t) { t.g.ui.SavedFlag = -1; }, CloseBy::Program, false},
      {"debug mode", [](FinalUnload& t) { t.g.core.DebugMode = 1; }, CloseBy::Program, false},
      {"a replay", [](FinalUnload& t) { t.g.core.DemoMode = 2; }, CloseBy::Program, false},
      {"an ended replay", [](FinalUnload& t) { t.g.core.DemoMode = 3; }, CloseBy::Program, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One started game serves every case: each close is undone for the next.
    g.ui.Unloaded = false;
    g.ui.SavedFlag = 0;
    g.core.DebugMode = 0;
    g.core.DemoMode = 0;
    g.core.DeathCause = 0;
    // Otherwise the record of an earlier case would pass for this one's.
    g.folder.Delete(Dump());
    g.folder.MakeFolder("Save");
    ASSERT_TRUE(g.folder.WriteAtomic(Save(), "an old save"));
    // Runs after the resets, which would otherwise wipe out the flag or mode it sets.
    c.setUp(*this);
    CloseMainWindow(g, c.by);
    EXPECT_EQ(g.folder.Exists(Dump()), c.record);
    EXPECT_EQ(g.folder.Exists(Save()), !c.record);
    // Only the player's own close, with its question answered no, is checked for a cause of 1 and
    // for the record calling it a cowardly exit.
    if (c.by == CloseBy::User) {
      EXPECT_EQ(g.core.DeathCause, 1);
      const std::string dump = text::FromCp1251(g.folder.ReadAll(Dump()).value_or(""));
      EXPECT_NE(dump.find(", трусливо смотался из игры на главной карте.\r\n"), std::string::npos) << dump;
    }
  }
}

TEST_F(FinalUnload, TheHookRunsOnceBeforeTheRecord) {
  int runs = 0;
  // Starts as true so that the check below also fails if the hook never runs.
  bool dumpBefore = true;
  // A marker value: the hook must still find it, which shows that it runs before the unloading
  // changes the player.
  g.player.Weapon.CW = 3;
  Byte slotSeen = 0;
  // The hook writes to locals by reference, so both closes have to happen while they are in scope.
  g.ui.BeforeUnload = [&] {
    ++runs;
    dumpBefore = g.folder.Exists(Dump());
    slotSeen = g.player.Weapon.CW;
  };
  CloseMainWindow(g, CloseBy::Program);
  // The repeated close must neither call the hook nor unload again.
  CloseMainWindow(g, CloseBy::Program);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(dumpBefore);
  EXPECT_EQ(slotSeen, 3);
  EXPECT_TRUE(g.folder.Exists(Dump()));
}

TEST_F(FinalUnload, AFailedDumpIsToldAndTheSaveStillGoes) {
  const std::string dump = Dump();
  // Fails writes to the record alone, so nothing else is disturbed.
  g.folder.SetWriteFault([dump](std::string_view n) { return n == dump; });
  CloseMainWindow(g, CloseBy::Program);
  ASSERT_FALSE(fe.Boxes().empty());
  EXPECT_EQ(fe.Boxes().back().title, "Конец игры");
  EXPECT_EQ(fe.Boxes().back().text, "Не удалось записать файл «" + dump + "».");
  EXPECT_FALSE(g.folder.Exists(dump));
  // The save goes even though no record was written: a failed write does not let the player resume
  // the ended game.
  EXPECT_FALSE(g.folder.Exists(Save()));
}

}  // namespace
}  // namespace mv
