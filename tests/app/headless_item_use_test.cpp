// Items used from the start kits by their keys: morvolt-headless eating,
// drinking and zapping, and a game on the headless front end under the
// debug name, whose Alt+G kit holds the note and the holy ear.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "support/headless_program.h"
#include "ui/inventory_screen.h"
#include "ui/main_form.h"
#include "ui/start_form.h"

namespace mv {
namespace {

using test::Ran;

struct HeadlessItemUse : test::HeadlessProgramFixture {
  // The message log of the game folder, line by line.
  std::vector<std::string> Log() const {
    std::istringstream in(text::FromCp1251(test::ReadWholeFile(Folder() / "Messages.log")));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& s) {
    for (const std::string& l : lines)
      if (l.find(s) != std::string::npos) return true;
    return false;
  }
};

// A new wanderer eats one of his three apples (E, Enter), drinks one of his
// two healing potions at full health (Q, Enter) and zaps his wand at the
// cell east of him (Z, Enter, the cursor one right, Enter).
TEST_F(HeadlessItemUse, AWandererEatsDrinksAndZaps) {
  Script("keys.txt", "69\n13\n81\n13\n90\n13\n39\n13\n");
  const Ran r = Run({"--seed", "5", "--new", "3,1,Странник", "--dump", "dump.txt", "keys.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  const auto log = Log();
  for (const char* said : {"Яблоко было очень сочным и вкусным.", "Ничего не произошло.",
                           "Из жезла вылетает фиолетовый светящийся сгусток."}) {
    EXPECT_TRUE(Holds(log, said)) << said << "\n" << r.out;
  }
  const std::string dump = text::FromCp1251(test::ReadWholeFile(dir.path() / "dump.txt"));
  const std::size_t pack = dump.find("Инвентарь");
  ASSERT_NE(pack, std::string::npos) << dump;
  for (const char* held : {"2 яблока", "\nзелье лечения", "жезл магической стрелы {7}"}) {
    EXPECT_NE(dump.find(held, pack), std::string::npos) << held << "\n" << dump;
  }
  EXPECT_EQ(r.Line("InputState"), "0");
}

// A barbarian chews the first of his ten healing leaves.
TEST_F(HeadlessItemUse, ABarbarianChewsAHealingLeaf) {
  Script("keys.txt", "69\n13\n");
  const Ran r = Run({"--seed", "5", "--new", "4,1,Варвар", "--dump", "dump.txt", "keys.txt", "game"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(Holds(Log(), "Ты прожевал целебный лист. Твои раны заживают!")) << r.out;
  const std::string dump = text::FromCp1251(test::ReadWholeFile(dir.path() / "dump.txt"));
  EXPECT_NE(dump.find("9 целебных листьев", dump.find("Инвентарь")), std::string::npos) << dump;
}

// The program takes no debug name (the build's is empty), so this one runs
// the same start on the headless front end in the test: the character named
// as the debug name gets the Alt+G kit; its note, read, prints nine lines,
// and its holy ear, eaten, ends the game.
struct DebugGame {
  test::TempDir dir;
  headless::Frontend fe;
  std::unique_ptr<Game> game = std::make_unique<Game>(fe, GameFolder(dir.path()));
  Game& g = *game;

  DebugGame() {
    g.ui.DataArchivePath = MORVOLT_DATA_ARCHIVE;
    g.ui.DebugName = "Отладчик";
    MainFormLoad(g);
    g.rng.Seed(27);
    fe.PushMenu("Игра", "Новая игра");
    Pump();
    StartForm& s = *g.ui.StartScreen;
    fe.PushType("Отладчик");
    fe.PushAction([&s] {
      static_cast<headless::ComboBox&>(*s.ClassList).Choose(2);
      static_cast<headless::ComboBox&>(*s.RaceList).Choose(0);
    });
    fe.PushKey(keys::kReturn);
    Pump();
  }
  void Pump() {
    for (int i = 0; i < 1000 && fe.PendingEvents() > 0; ++i) fe.PumpEvents();
  }
  // A key, and Space for every page break it brings: once its script has
  // run out, the front end ends every wait, and with it the game's input.
  void Press(int key, int shift = 0) {
    fe.PushKey(key, shift);
    Turning(20);
    Pump();
  }
  void Turning(int left) {
    fe.PushAction([this, left] {
      if (left > 0 && g.core.InputState == kInputWaiting) {
        fe.PushKey(keys::kSpace);
        Turning(left - 1);
      }
    });
  }
  // The verb's key, then Down to the row of the kind and Enter.
  void Use(int verbKey, Integer kind) {
    Press(verbKey);
    ASSERT_TRUE(InvscreenVisible(g));
    int row = 1;
    while (row < 15 && g.player.Pack.Slot(g.core.InvRowItems[static_cast<std::size_t>(row)]).Kind != kind) ++row;
    ASSERT_EQ(g.player.Pack.Slot(g.core.InvRowItems[static_cast<std::size_t>(row)]).Kind, kind);
    for (int i = 1; i < row; ++i) Press(40);
    Press(13);
  }
  std::vector<std::string> Log() const {
    std::istringstream in(text::FromCp1251(test::ReadWholeFile(dir.path() / "Messages.log")));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
};

TEST(HeadlessDebugKit, TheKitsNoteIsReadAndItsEarEndsTheGame) {
  constexpr Integer kNote = 135, kEar = 136;
  constexpr int kRead = 82, kEat = 69, kG = 71, kAlt = 4;
  DebugGame t;
  ASSERT_EQ(t.g.ui.GameRunning, -1);
  ASSERT_EQ(t.g.core.DebugMode, 1);
  t.Press(kG, kAlt);
  const std::size_t before = t.Log().size();
  t.Use(kRead, kNote);
  const auto log = t.Log();
  ASSERT_EQ(log.size(), before + 9) << (log.empty() ? "" : log.back());
  int quoted = 0;
  for (std::size_t i = before; i < log.size(); ++i) quoted += log[i].find('"') != std::string::npos ? 1 : 0;
  EXPECT_EQ(quoted, 7);
  EXPECT_EQ(t.g.core.InputState, 0);
  t.Use(kEat, kEar);
  EXPECT_EQ(t.g.core.InputState, kInputGameOver);
  EXPECT_FALSE(t.fe.ScriptExhausted());
}

}  // namespace
}  // namespace mv
