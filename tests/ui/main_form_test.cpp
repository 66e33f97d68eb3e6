/*
 * Checks the main window from start to unload against the files in a test folder: what a start
 * clears or creates, when a close asks to save, and what becomes of the save. Input is queued on
 * the frontend first, and RunMainWindow then works through it, so the order of the Push calls is
 * the order of events. The window tests that loop over cases build a new TestGame for each,
 * because a close changes both game state and files. SaveFileOf, tested last, turns a character
 * name into a save path.
 */
#include "ui/main_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/game.h"
#include "content/save_file.h"
#include "core/messages.h"
#include "support/game_fixture.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

constexpr int kKeyN = 78, kKeyY = 89;

struct MainFormTest : test::GameOnAMap {
  fs::path At(const std::string& name) const { return tg.dir.path() / name; }
  void Put(const std::string& name, const std::string& bytes = "x") {
    fs::create_directories(At(name).parent_path());
    std::ofstream(At(name), std::ios::binary) << bytes;
  }
  // A missing file reads as an empty string, so a match with non-empty text also proves that the
  // file exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(At(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Shown() const { return g.ui.MsgField->Text(); }
};

TEST_F(MainFormTest, StartUpClearsWhatACrashedRunLeftAndPreparesTheFolder) {
  Put("Save/Lev1_3.lev");
  // Folder and extension differ in case from the line above: the clean-up has to match names
  // without regard to case.
  Put("SAVE/lev0_1.LEV");
  Put("Save/Тоша.sav", "сохранение");
  Put("Messages.log");
  MainFormLoad(g);
  EXPECT_FALSE(fs::exists(At("Save/Lev1_3.lev")));
  EXPECT_FALSE(fs::exists(At("Save/lev0_1.LEV")));
  EXPECT_EQ(Read("Save/Тоша.sav"), "сохранение");
  EXPECT_FALSE(fs::exists(At("Messages.log")));
  EXPECT_TRUE(fs::is_directory(At("Demo")));
  EXPECT_TRUE(fs::exists(At("Settings.ini")));
  EXPECT_TRUE(fe.Boxes().empty());

  // A second start keeps the settings the player has.
  Put("Settings.ini", Read("Settings.ini"));
  ASSERT_TRUE(g.settings.SetKeyBinding("Kick", 76));
  // With 76 both in memory and in the file, the check after the second load fails if that start
  // puts another value back.
  ASSERT_NE(WriteIni(g, "Controls", "Kick", "76", "Settings.ini"), 0);
  MainFormLoad(g);
  EXPECT_EQ(g.settings.KeyBinding("Kick"), 76);
  EXPECT_TRUE(fe.Boxes().empty());
}

struct CloseCase {
  const char* name;
  Integer running;
  Byte demo;
  Byte debug;
  Byte input;  // before the close
  const char* playerName;
  bool saveExists;
  int key;  // the answer, if asked
  // expected
  bool asked;
  Integer savedFlag;
  // In the table it becomes 1 exactly where the question is answered with no, and stays 7
  // otherwise.
  Integer deathCause;  // it was 7 before the close
  // kGone means no file at the save's path, kOld the bytes written before the close, kNew exactly
  // what SaveImage gives.
  enum Save { kGone, kOld, kNew } save;
  bool refused;  // the box of a finished replay that may not replace the save
  // Differs from demo in one case: yes during a recording turns 1 into 0, while no leaves it at 1.
  Byte demoAfter;
};

// In the table the question comes up when a game runs, the input state is not game over and demo
// is not 2. A no then deletes the save unless debug is set, demo is 3, or the name does not lead
// to that file. A game already over loses its save without a question.
TEST_F(MainFormTest, TheCloseCommandAsksOnlyDuringAPlayedGame) {
  using C = CloseCase;
  const CloseCase cases[] = {
      {"no game yet", 0, 0, 0, kInputIdle, "Тоша", true, kKeyN, false, 0, 7, C::kOld, false, 0},
      {"yes saves the game and writes no record", -1, 0, 0, kInputIdle, "Тоша", true, kKeyY, true, -1, 7, C::kNew, false, 0},
      {"yes makes a first save", -1, 0, 0, kInputIdle, "Тоша", false, kKeyY, true, -1, 7, C::kNew, false, 0},
      {"no quits: the save goes", -1, 0, 0, kInputIdle, "Тоша", true, kKeyN, true, 0, 1, C::kGone, false, 0},
      {"trailing blanks name the same save", -1, 0, 0, kInputIdle, "Тоша  ", true, kKeyN, true, 0, 1, C::kGone, false, 0},
      {"leading blanks name another character", -1, 0, 0, kInputIdle, " Тоша", true, kKeyN, true, 0, 1, C::kOld, false, 0},
      {"a recording stops with the save", -1, 1, 0, kInputIdle, "Тоша", true, kKeyY, true, -1, 7, C::kNew, false, 0},
      {"a recording goes on to the record on no", -1, 1, 0, kInputIdle, "Тоша", true, kKeyN, true, 0, 1, C::kGone, false, 1},
      {"a replay asks nothing and keeps the save", -1, 2, 0, kInputIdle, "Тоша", true, kKeyN, false, 0, 7, C::kOld, false, 2},
      {"debug games keep their save", -1, 0, 1, kInputIdle, "Тоша", true, kKeyN, true, 0, 1, C::kOld, false, 0},
      {"after the game is over nothing is asked", -1, 0, 0, kInputGameOver, "Тоша", true, kKeyN, false, 0, 7, C::kGone, false, 0},
      {"a finished replay cannot replace the save", -1, 3, 0, kInputIdle, "Тоша", true, kKeyY, true, 0, 7, C::kOld, true, 3},
      {"a finished replay saves where there is none", -1, 3, 0, kInputIdle, "Тоша", false, kKeyY, true, -1, 7, C::kNew, false, 3},
      {"a finished replay's no keeps the save", -1, 3, 0, kInputIdle, "Тоша", true, kKeyN, true, 0, 1, C::kOld, false, 3},
      {"a name that is no file name touches nothing", -1, 0, 0, kInputIdle, "../Тоша", true, kKeyN, true, 0, 1, C::kOld, false, 0},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestGame t;
    Game& gg = t.g();
    gg.world.Allocate(40, 30, 1);
    const fs::path save = t.dir.path() / "Save" / "Тоша.sav";
    fs::create_directories(save.parent_path());
    if (c.saveExists) std::ofstream(save, std::ios::binary) << "прежнее";
    // A file of the same name one level above Save. The name "../Тоша" would reach it as
    // Save/../Тоша.sav, so its survival shows that no deletion followed that path.
    std::ofstream(t.dir.path() / "Тоша.sav") << "вне папки";
    gg.ui.GameRunning = c.running;
    gg.core.DemoMode = c.demo;
    gg.core.DebugMode = c.debug;
    gg.core.InputState = c.input;
    gg.core.DeathCause = 7;
    gg.player.Name = c.playerName;
    // The save holds the recording as it stands after the close: one that
    // stops with the save is saved stopped.
    gg.core.DemoMode = c.demoAfter;
    // Taken before the close, once the name and the other fields are set, since the file written
    // by the close must match it byte for byte.
    const auto image = SaveImage(gg);
    gg.core.DemoMode = c.demo;
    t.fe.PushClose();
    t.fe.PushKey(c.key);
    RunMainWindow(gg);

    EXPECT_TRUE(gg.ui.Unloaded);
    EXPECT_EQ(gg.ui.MsgField->Text().find("Сохранить игру?") != std::string::npos, c.asked);
    EXPECT_EQ(gg.ui.SavedFlag, c.savedFlag);
    EXPECT_EQ(gg.core.DeathCause, c.deathCause);
    EXPECT_EQ(fs::exists(save), c.save != C::kGone);
    if (c.save != C::kGone) {
      std::ifstream in(save, std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      if (c.save == C::kOld) {
        EXPECT_EQ(bytes, c.saveExists ? "прежнее" : "");
      } else {
        EXPECT_TRUE(std::optional<std::string>(bytes) == image);
      }
    }
    EXPECT_TRUE(fs::exists(t.dir.path() / "Тоша.sav"));
    // An ASSERT, because the lines below index the first box; if it fails, the remaining rows are
    // not run.
    ASSERT_EQ(t.fe.Boxes().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_NE(t.fe.Boxes()[0].text.find("не может заменить"), std::string::npos);
      EXPECT_EQ(t.fe.Boxes()[0].title, "Сохранение");
    }
    // The level files go with the window; the save (if any) holds them.
    EXPECT_TRUE(gg.folder.List("Save", "*.lev").empty());
    // The count also catches a stray second save: for " Тоша" answered with no, the one file left
    // is still Тоша.sav.
    EXPECT_EQ(gg.folder.List("Save", "*.sav").size(), c.save != C::kGone && (c.saveExists || c.save == C::kNew) ? 1u : 0u);
    EXPECT_EQ(gg.core.DemoMode, c.demoAfter);
  }
}

// The action starts a wait inside the event loop, and the close arrives while that wait is still
// on the stack. The wait has to end unanswered and the action has to finish with the window still
// loaded; only then may the close ask its own question. Acting on it earlier would unload the
// window beneath running code.
TEST_F(MainFormTest, ACloseInsideAWaitIsActedOnOnceTheWaitHasUnwound) {
  enum Wait { kQuestion, kPause, kTyped };
  const struct {
    const char* name;
    Wait wait;
  } cases[] = {{"a question", kQuestion}, {"a pause", kPause}, {"a typed answer", kTyped}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestGame t;
    Game& gg = t.g();
    gg.world.Allocate(40, 30, 1);
    gg.ui.GameRunning = -1;
    gg.player.Name = "Тоша";
    bool loadedInside = false;
    Byte answerInside = 99;
    std::int64_t paused = -1;
    t.fe.PushAction([&] {
      const std::int64_t start = t.fe.NowMs();
      switch (c.wait) {
        case kQuestion: ShowMessage(gg, "Открыть сундук?", kMsgYesNo); break;
        case kPause: Delay(gg, 5000); break;
        case kTyped: ShowMessage(gg, "Сколько взять?", kMsgTyped); break;
      }
      paused = t.fe.NowMs() - start;
      answerInside = gg.core.InputState;
      loadedInside = !gg.ui.Unloaded;
    });
    t.fe.PushClose();
    t.fe.PushKey(kKeyY);  // answers the close's own question, asked afterwards
    RunMainWindow(gg);
    EXPECT_TRUE(loadedInside);
    // Only one key is queued. Had the inner question taken the Y, none would be left for the
    // close, so this and SavedFlag -1 below show who received it.
    EXPECT_EQ(answerInside, kInputIdle);
    // Measured on the frontend's clock: the close has to cut the 5000 ms pause short.
    EXPECT_LT(paused, 5000);
    EXPECT_TRUE(gg.ui.Unloaded);
    EXPECT_NE(gg.ui.MsgField->Text().find("Сохранить игру?"), std::string::npos);
    // The "yes" is heard: the game is saved.
    EXPECT_TRUE(t.fe.Boxes().empty());
    EXPECT_EQ(gg.ui.SavedFlag, -1);
    EXPECT_FALSE(gg.ui.ClosePending);
    EXPECT_FALSE(gg.ui.NumberInput->Visible());
  }
}

// Texts.dat decides the outcome: if present, MainUnload removes it together with MonInfo.dat and
// skillinfo.DAT; if absent, those two stay. The level file goes and Items.dat stays in both cases.
TEST_F(MainFormTest, UnloadingRemovesLevelsAndTheTextsThisRunUnpacked) {
  for (bool unpacked : {true, false}) {
    SCOPED_TRACE(unpacked);
    test::TestGame t;
    Game& gg = t.g();
    const fs::path root = t.dir.path();
    fs::create_directories(root / "Save");
    std::ofstream(root / "Save" / "Lev2_4.lev") << "x";
    std::ofstream(root / "MonInfo.dat") << "x";
    std::ofstream(root / "skillinfo.DAT") << "x";
    std::ofstream(root / "Items.dat") << "x";
    if (unpacked) std::ofstream(root / "Texts.dat") << "x";
    MainUnload(gg);
    EXPECT_FALSE(fs::exists(root / "Save" / "Lev2_4.lev"));
    EXPECT_EQ(fs::exists(root / "MonInfo.dat"), !unpacked);
    EXPECT_EQ(fs::exists(root / "skillinfo.DAT"), !unpacked);
    EXPECT_FALSE(fs::exists(root / "Texts.dat"));
    EXPECT_TRUE(fs::exists(root / "Items.dat"));
    EXPECT_TRUE(t.fe.Boxes().empty());
  }
}

// Trailing blanks are dropped and leading ones kept. The limit is 20 characters, not bytes: a to t
// passes and a to u fails, yet "Анна-Мария 2" passes with 12 characters that take 21 bytes in
// UTF-8. A lone "\xD0" fails because it is only the first half of a two-byte character.
TEST(SaveFileOf, AcceptsOnlyNamesThatAreFileNames) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Тоша", "Save/Тоша.sav"},   {"  Bob ", "Save/  Bob.sav"},  {"Анна-Мария 2", "Save/Анна-Мария 2.sav"},
      {"", ""},                     {"   ", ""},                  {"../x", ""},
      {"a\\b", ""},                 {"a/b", ""},                  {"ёжик", "Save/ёжик.sav"},
      {"abcdefghijklmnopqrst", "Save/abcdefghijklmnopqrst.sav"}, {"abcdefghijklmnopqrstu", ""},
      {"\xD0", ""},                 {"Bob   ", "Save/Bob.sav"},      {" ", ""},
      // Overlong forms of "A" and "А" are not letters: such bytes never reach a path.
      {"\xC1\x81", ""},             {"\xE0\x90\x90", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveFileOf(c.name), c.file);
  }
}

}  // namespace
}  // namespace mv
