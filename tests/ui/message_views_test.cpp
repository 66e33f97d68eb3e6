/*
 * Checks the text views that cover the map (message history, quest journal and creature
 * description) and the minimap drawn into the map picture. Views writes the text files into the
 * game's directory; a test then opens a view by key or by a direct call and reads back the message
 * field's text, its place and the input state. An open text view sets InputState to kInputBigView,
 * and the next key closes it without doing anything else. A test that opens several views
 * therefore closes each one first, by key or with CloseBigView.
 */
#include "ui/message_views.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/items.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "ui/main_form.h"
#include "ui/map_keys.h"
#include "ui/minimap.h"
#include "ui/prompt.h"
#include "ui/view.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::MapWorld;

// The message field's two places: kNormal during play and kBig while a text view is open.
constexpr forms::Rect kNormal{19, 17, 545, 80};
constexpr forms::Rect kBig{64, 128, 457, 529};

bool SameRect(forms::Rect a, forms::Rect b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

struct Views : MapWorld {
  Views() {
    g.ui.GameRunning = -1;
    p.Name = "Тест";
  }
  void Write(const std::string& name, const std::string& utf8) {
    // The game's text files hold one byte per character in code page 1251. Binary mode keeps the
    // written "\r\n" as it is; text mode on Windows would turn it into "\r\r\n".
    std::ofstream(tg.dir.path() / name, std::ios::binary) << text::ToCp1251(utf8);
  }
  void MapKey(int key, int shift = 0) {
    Integer k = key, s = shift;
    Field_KeyDown(g, k, s);
  }
  void PromptKey(int key, int shift = 0) {
    Integer k = key, s = shift;
    direceiver_KeyDown(g, k, s);
  }
  forms::Rect Place() { return g.ui.MsgField->Bounds(); }
};

struct MessageViewsTest : ::testing::Test, Views {};

// The counts lie below, on and above the limit of 200, and 0 stands for a log that does not exist.
// A missing log must give an empty view and no message box.
TEST_F(MessageViewsTest, TheHistoryShowsTheLastTwoHundredLogLines) {
  for (int count : {0, 150, 200, 1000}) {
    SCOPED_TRACE(count);
    Views v;
    std::string log;
    for (int i = 1; i <= count; ++i) log += (i == count ? "|rстрока " : "строка ") + std::to_string(i) + "\r\n";
    if (count > 0) v.Write("Messages.log", log);
    v.MapKey(80, 2);  // Ctrl+P
    EXPECT_EQ(v.g.core.InputState, kInputBigView);
    EXPECT_TRUE(SameRect(v.Place(), kBig));
    const std::string shown = v.Text();
    // With 1000 lines the first one shown is 1000 - 199 = 801, which makes 200 lines up to the
    // last.
    const int first = count > 200 ? count - 199 : 1;
    if (count == 0) {
      EXPECT_EQ(shown, "");
      continue;
    }
    // The line end belongs to the searched text; without it "строка 1" would also match "строка
    // 10".
    EXPECT_EQ(shown.find("строка " + std::to_string(first) + "\r\n"), 0u) << shown.substr(0, 40);
    EXPECT_EQ(shown.find("строка " + std::to_string(first - 1) + "\r\n"), std::string::npos);
    EXPECT_NE(shown.find("строка " + std::to_string(count) + "\r\n"), std::string::npos);
    // The markup colours the line and is not shown.
    EXPECT_EQ(shown.find("|r"), std::string::npos);
    EXPECT_TRUE(v.fe.Boxes().empty());
    EXPECT_TRUE(v.g.core.DemoChannel.empty());
  }
}

// A state from 1 to 99 lists the quest as taken and 100 lists it as done, while 101 and -3 leave
// it out. The first line of a section is split at its comma, which is dropped while the blank
// after it stays, and quotation marks are removed.
TEST_F(MessageViewsTest, TheJournalListsTakenThenDoneQuests) {
  Write("Texts.dat",
        "[GOBTRIBE]\r\nГоблины, вождь\r\nпросил прогнать.\r\n#\r\n"
        "[CATACOMBS]\r\n\"Катакомбы\"\r\nочистить.\r\n#\r\n"
        "[WITCH]\r\nВедьма\r\n#\r\n");
  const struct {
    const char* name;
    Integer gob, cat, witch;
    const char* shown;
  } cases[] = {
      {"nothing taken", 0, 0, 0, "Взятые квесты:\r\n\r\nВыполненные квесты:\r\n"},
      {"taken, the first line split at its comma", 1, 0, 0,
       "Взятые квесты:\r\nГоблины\r\n вождь\r\nпросил прогнать.\r\n\r\n\r\nВыполненные квесты:\r\n"},
      {"done, the quotes dropped", 0, 100, 0, "Взятые квесты:\r\n\r\nВыполненные квесты:\r\nКатакомбы\r\nочистить.\r\n\r\n"},
      {"above 100 and below 1 are not listed", 101, -3, 99,
       "Взятые квесты:\r\nВедьма\r\n\r\n\r\nВыполненные квесты:\r\n"},
      {"a section missing from the file shows nothing", 0, 0, 0, "Взятые квесты:\r\n\r\nВыполненные квесты:\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Entries 2, 3 and 8 belong to the sections GOBTRIBE, CATACOMBS and WITCH written above.
    g.core.QuestState[2] = c.gob;
    g.core.QuestState[3] = c.cat;
    g.core.QuestState[8] = c.witch;
    g.core.QuestState[9] = 5;  // KAVI has no section here: looked up quietly
    // A view left open by the previous row would take Shift+N as its closing key, and no new
    // journal would appear.
    CloseBigView(g);
    MapKey(78, 1);  // Shift+N
    EXPECT_EQ(Text(), c.shown);
    EXPECT_EQ(g.core.InputState, kInputBigView);
  }
  EXPECT_TRUE(fe.Boxes().empty());
}

TEST_F(MessageViewsTest, TheNextKeyOnlyClosesTheView) {
  ShowJournal(g);
  // Recording is on, so a step that slipped through would show in the demo channel as well as in
  // p.X.
  g.core.DemoMode = 1;
  MapKey(39);  // would step right
  EXPECT_EQ(g.core.InputState, 0);
  EXPECT_TRUE(SameRect(Place(), kNormal));
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(p.X, 20);
  EXPECT_TRUE(g.core.DemoChannel.empty());

  // The prompt's keys close it the same way.
  ShowMessageHistory(g);
  PromptKey(39);
  EXPECT_EQ(g.core.InputState, 0);
  EXPECT_TRUE(SameRect(Place(), kNormal));
}

TEST_F(MessageViewsTest, TheViewIsPutOverTheMap) {
  // The raise counter belongs to the headless control, so the interface has to be cast to it.
  auto& field = static_cast<headless::RichTextBox&>(*g.ui.MsgField);
  const int before = field.RaisedCount();
  ShowJournal(g);
  // Enlarged but not raised, the field could stay hidden behind the map picture it overlaps.
  EXPECT_GT(field.RaisedCount(), before);
}

TEST_F(MessageViewsTest, TheDescriptionReadsTheKindsSectionAndItsEquipment) {
  // Section [12] is there to catch a search that compares only part of the number: it begins with
  // 1 and ends with 2, the two kinds looked up here.
  Write("MonInfo.dat", "[1]\r\nСерый волк.\r\n#\r\n[2]\r\nГоблин с дубиной.\r\nЗлой.\r\n#\r\n[12]\r\nне тот\r\n#\r\n");
  g.content.MonsterKinds.kinds[2].ClassBits = 1;
  Monster& wolf = Put(3, 22, 15, test::kFoe, 1);
  Monster& goblin = Put(4, 23, 15, test::kFoe, 2);
  ItemRecord club;
  club.Kind = 1;
  club.Count = 1;
  goblin.SetSlotItem(2, club);
  // Flags of 0 put both cells in view. Further down, a 1 on (23, 15) takes the goblin out of view
  // again, and the description must then be refused.
  for (Integer x : {22, 23}) w.Cell(x, 15).Flags = 0;
  (void)wolf;

  DescribeCreature(g, 22, 15);
  // The wolf carries nothing, so its text ends after the section, without a heading for equipment.
  EXPECT_EQ(Text(), "Серый волк.\r\n");
  EXPECT_EQ(g.ui.ActiveWindow, kWindowMap);
  CloseBigView(g);

  DescribeCreature(g, 23, 15);
  EXPECT_EQ(Text().find("Гоблин с дубиной.\r\nЗлой.\r\n\r\nЭкипировка:\r\n      "), 0u) << Text();
  EXPECT_NE(Text().find(ItemTitle(g, club)), std::string::npos);
  CloseBigView(g);

  // The player, an empty cell, a cell out of view and a cell off the map
  // give no description and leave the field as it is.
  w.Cell(23, 15).Flags = 1;
  for (auto [x, y] : {std::pair{20, 15}, {21, 15}, {23, 15}, {-1, 3}}) {
    DescribeCreature(g, x, y);
    EXPECT_EQ(g.core.InputState, 0) << x;
  }
  EXPECT_TRUE(fe.Boxes().empty());
}

TEST_F(MessageViewsTest, APairIsDescribedByItsFirstCreature) {
  Write("MonInfo.dat", "[1]\r\nконь\r\n#\r\n[2]\r\nвсадник\r\n#\r\n");
  Put(3, 22, 15, test::kFoe, 1);
  Put(4, 22, 15, test::kFoe, 2);
  w.Cell(22, 15).Flags = 0;
  // An Occupant above 160 stands for two creatures in one cell. The check makes sure that a pair
  // was really formed before its description is judged.
  ASSERT_GT(w.Cell(22, 15).Occupant, 160);
  DescribeCreature(g, 22, 15);
  EXPECT_EQ(Text(), "конь\r\n");
}

TEST_F(MessageViewsTest, AMissingDescriptionFileShowsAnEmptyView) {
  Put(3, 22, 15, test::kFoe, 1);
  w.Cell(22, 15).Flags = 0;
  DescribeCreature(g, 22, 15);
  // The view opens even with no file to read, so the next key still has something to close.
  EXPECT_EQ(g.core.InputState, kInputBigView);
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(fe.Boxes().empty());
}

TEST_F(MessageViewsTest, TheCloseQuestionPutsTheFieldBackFirst) {
  ShowJournal(g);
  // The answer is queued with the view still open. If the view were not closed before the
  // question, this key could be spent on closing it.
  fe.PushKey(test::kKeyN);
  MainQueryUnload(g, CloseBy::User);
  EXPECT_TRUE(SameRect(Place(), kNormal));
  EXPECT_NE(g.core.InputState, kInputBigView);
  EXPECT_NE(Text().find("Сохранить игру?"), std::string::npos);
}

// The minimap's boxes, read back from the map picture.
struct MinimapTest : ::testing::Test, Views {
  Pixel At(int x, int y) {
    const Surface& s = g.ui.Field->Image();
    // The products and the margin give the corner of a cell's box; 2 more pixels each way lead
    // inside it, away from the edge.
    return s.Get(x * kMinimapBox + kMinimapMargin + 2, y * kMinimapBox + kMinimapMargin + 2);
  }
};

TEST_F(MinimapTest, ExploredCellsMonstersAndThePlayerByBranchAndDebugMode) {
  w.TerrainTable.Find(kTerrainStoneFloor)->Colour = 0x102030;  // blue 0x10, green 0x20, red 0x30
  const Integer feature = 3;
  w.FeatureTable.Find(feature)->Colour = 0xFF0000;  // blue
  Put(3, 22, 15, test::kFoe, 1);
  Put(4, 30, 20, test::kFoe, 1);  // never explored
  w.Cell(20, 15).Explored = 1;
  w.Cell(22, 15).Explored = 1;
  w.Cell(21, 15).Explored = 1;
  w.Cell(21, 15).Feature = feature;
  // The tables keep blue in the high byte while MakePixel takes red first, so 0x102030 is read as
  // red 0x30, green 0x20, blue 0x10.
  const Pixel floor = MakePixel(0x30, 0x20, 0x10), red = MakePixel(255, 0, 0), black = MakePixel(0, 0, 0);
  const struct {
    const char* name;
    Byte branch, debug;
    // Three cells are watched: the explored one with a monster (22, 15), the unexplored one with a
    // monster (30, 20) and an unexplored bare one (5, 5).
    Pixel monster, hidden, unexplored;
  } cases[] = {
      {"branch 2 shows explored monsters", 2, 0, red, black, black},
      {"elsewhere only the player", 1, 0, floor, black, black},
      {"debug mode shows everything", 1, 1, red, red, floor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.CurBranch = c.branch;
    g.core.DebugMode = c.debug;
    // DrawMinimap stops the animator, so it is started again for each row; otherwise the check
    // below would hold from the second row on without the call doing anything.
    g.ui.Animator->SetEnabled(true);
    DrawMinimap(g);
    EXPECT_FALSE(g.ui.Animator->Enabled());
    EXPECT_EQ(At(20, 15), MakePixel(0, 255, 255));
    EXPECT_EQ(At(21, 15), MakePixel(0, 0, 255));
    EXPECT_EQ(At(22, 15), c.monster);
    EXPECT_EQ(At(30, 20), c.hidden);
    EXPECT_EQ(At(5, 5), c.unexplored);
  }
}

TEST_F(MinimapTest, ALargeLevelIsClippedToThePicture) {
  w.Allocate(120, 120, kTerrainStoneFloor);
  // Debug mode draws unexplored cells too, so boxes beyond the picture's edge are really
  // attempted.
  g.core.DebugMode = 1;
  DrawMinimap(g);  // boxes past pixel 544 fall off without harm
  EXPECT_EQ(g.ui.Field->Image().Width(), 544);
}

TEST_F(MinimapTest, TheNextKeyBringsTheAnimationBack) {
  MapKey(88, 1);  // Shift+X
  EXPECT_FALSE(g.ui.Animator->Enabled());
  MapKey(12, 1);  // Shift+S rests
  // The minimap stops the animation, so the key after it has to start it again, or the map would
  // stay still.
  EXPECT_TRUE(g.ui.Animator->Enabled());
}

}  // namespace
}  // namespace mv
