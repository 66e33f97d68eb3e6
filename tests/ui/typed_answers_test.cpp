/*
 * Checks how a typed answer ends a question, how the chat keyword list opens and closes, and how
 * an answer is turned into bytes. Enter in NumberInput and a click in ChatList come to the same
 * end: the text stands in NumberInput, InputState goes back to kInputIdle, the box hides and Field
 * takes the focus. ChatListTag decides whether the list stays open after a click.
 */
#include "ui/typed_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/messages.h"
#include "support/game_fixture.h"
#include "ui/main_window.h"

namespace mv {
namespace {

constexpr int kEnter = 13, kKeyA = 65;

struct TypedAnswersTest : test::GameOnAMap {
  headless::ListBox& List() { return static_cast<headless::ListBox&>(*g.ui.ChatList); }
};

TEST_F(TypedAnswersTest, ATypedAnswerEndsItsWaitAndGivesTheFocusBack) {
  g.ui.Field->Focus();
  fe.PushType("42");
  fe.PushKey(kKeyA);  // editing keys stay in the box
  fe.PushKey(kEnter);
  // ShowMessage waits for the answer, so the keys are queued before it. This last one comes after
  // Enter and must still be pending at the end.
  fe.PushKey(kKeyA);
  ShowMessage(g, "Сколько взять?", kMsgTyped);
  EXPECT_EQ(g.core.InputState, kInputIdle);
  EXPECT_EQ(g.ui.NumberInput->Text(), "42");
  EXPECT_FALSE(g.ui.NumberInput->Visible());
  EXPECT_TRUE(g.ui.Field->HasFocus());
  EXPECT_EQ(fe.PendingEvents(), 1u);
}

TEST_F(TypedAnswersTest, EnterClearsTheMessageFieldOnlyWhenThatIsDue) {
  for (Integer pending : {Integer{-1}, Integer{0}}) {
    SCOPED_TRACE(pending);
    g.ui.MsgField->Clear();
    g.ui.MsgField->Append("Сколько взять?");
    g.ui.NumberInput->SetVisible(true);
    g.ui.NumberInput->Focus();
    g.core.ClearMsgPending = pending;
    g.core.InputState = kInputWaiting;
    NumberInputKeyDown(g, kEnter, 0);
    // With -1 pending the field is emptied, with 0 the question stays; the flag is 0 after either.
    EXPECT_EQ(g.ui.MsgField->Length() == 0, pending != 0);
    EXPECT_EQ(g.core.ClearMsgPending, 0);
    EXPECT_EQ(g.core.InputState, kInputIdle);
  }
}

TEST_F(TypedAnswersTest, ToggleChatShowsTheListEmptyAndHidesItWithItsLabel) {
  g.ui.ChatListTag = "1";
  ToggleChat(g);
  EXPECT_TRUE(g.ui.ChatList->Visible());
  EXPECT_TRUE(g.ui.ChatText->Visible());
  EXPECT_EQ(g.ui.ChatListTag, "0");
  g.ui.ChatList->AddItem("работа");
  g.ui.ChatListTag = "1";
  ToggleChat(g);
  EXPECT_FALSE(g.ui.ChatList->Visible());
  EXPECT_FALSE(g.ui.ChatText->Visible());
  EXPECT_EQ(g.ui.ChatListTag, "0");
  EXPECT_EQ(g.ui.ChatList->Count(), 1u);  // emptied only when shown again
  ToggleChat(g);
  EXPECT_EQ(g.ui.ChatList->Count(), 0u);
}

TEST_F(TypedAnswersTest, AClickedKeywordAnswersAsIfTyped) {
  const struct {
    const char* tag;
    bool waiting;
    bool listStays;
  } cases[] = {
      {"0", true, false},
      {"1", true, true},
      {"0", false, false},  // no question waits: still an answer
      {" 1", true, true},
      {"да", true, false},  // not a number: read as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // A row whose list stays open leaves it visible. Closing it first makes the next toggle open
    // it, which empties it, so the count below is 2 and not 4.
    if (g.ui.ChatList->Visible()) ToggleChat(g);
    ToggleChat(g);
    List().AddItem("имя");
    List().AddItem("работа");
    // Set after the toggle, which puts the tag back to "0".
    g.ui.ChatListTag = c.tag;
    g.ui.NumberInput->SetVisible(true);
    g.ui.NumberInput->Focus();
    g.core.InputState = c.waiting ? kInputWaiting : kInputYes;
    List().Click(1);
    EXPECT_EQ(g.ui.NumberInput->Text(), "работа");
    EXPECT_EQ(g.core.InputState, kInputIdle);
    EXPECT_FALSE(g.ui.NumberInput->Visible());
    EXPECT_TRUE(g.ui.Field->HasFocus());
    EXPECT_EQ(g.ui.ChatList->Visible(), c.listStays);
    EXPECT_EQ(g.ui.ChatText->Visible(), c.listStays);
    EXPECT_EQ(g.ui.ChatList->Count(), 2u);
  }
}

TEST(TypedAnswerRecord, IsCodeSixLengthAndWindows1251Text) {
  const struct {
    std::string text;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"", {6, 0, 0}},
      {"12345", {6, 5, 0, '1', '2', '3', '4', '5'}},
      {"Да ё", {6, 4, 0, 0xC4, 0xE0, ' ', 0xB8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // For "Да ё" the length is 4, the count of Windows-1251 bytes, not the 7 bytes the text takes
    // in UTF-8.
    const std::string rec = TypedAnswerRecord(c.text);
    EXPECT_EQ(std::vector<unsigned char>(rec.begin(), rec.end()), c.bytes);
  }
  // The length field cannot wrap: a huge answer is cut to 32767 characters.
  const std::string rec = TypedAnswerRecord(std::string(40000, 'x'));
  EXPECT_EQ(rec.size(), 3u + 32767u);
  // Low byte first: 0xFF | 0x7F << 8 is 32767. Without the casts a signed char would turn 0xFF
  // into -1.
  EXPECT_EQ(static_cast<unsigned char>(rec[1]) | (static_cast<unsigned char>(rec[2]) << 8), 32767);
}

}  // namespace
}  // namespace mv
