#include "ui/typed_answers.h"

#include <cctype>
#include <limits>

#include "core/demo_file.h"
#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr int kKeyEnter = 13;
constexpr Byte kRecordTypedAnswer = 6;

// While a game is recorded (DemoMode 1) a typed answer goes into the
// recording before it is acted on.  The recorder provides the writing; until
// it exists the answer is only acted on.
void RecordTypedAnswer(Game& g, const std::string& record) { WriteDemoCommand(g, record); }

// The list's Tag read as a number, as "0" and "1" are: leading blanks, an
// optional sign, digits; anything else counts as 0.
long TagValue(const std::string& tag) {
  std::size_t i = 0;
  while (i < tag.size() && tag[i] == ' ') ++i;
  bool negative = false;
  if (i < tag.size() && (tag[i] == '-' || tag[i] == '+')) negative = tag[i++] == '-';
  long v = 0;
  for (; i < tag.size() && std::isdigit(static_cast<unsigned char>(tag[i])) != 0; ++i) {
    if (v > 1000000) break;  // only zero or not matters
    v = v * 10 + (tag[i] - '0');
  }
  return negative ? -v : v;
}

}  // namespace

std::string TypedAnswerRecord(const std::string& text) {
  // The length field is 16-bit: a longer answer is cut rather than wrapped.
  const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<Integer>::max());
  const std::string bytes = text::ToCp1251(text::Left(text, limit));
  BinWriter w;
  w.WriteByte(kRecordTypedAnswer);
  w.WriteInteger(static_cast<Integer>(bytes.size()));
  w.WriteBytes(bytes);
  return w.Take();
}

void ToggleChat(Game& g) {
  UiState& ui = g.ui;
  // assign(1, c): GCC 12 warns falsely on assigning a one-character literal here.
  ui.ChatListTag.assign(1, '0');
  if (ui.ChatList == nullptr) return;
  const bool show = !ui.ChatList->Visible();
  if (ui.ChatText != nullptr) ui.ChatText->SetVisible(show);
  ui.ChatList->SetVisible(show);
  if (show) ui.ChatList->Clear();
}

bool ChatListShown(const Game& g) { return g.ui.ChatList != nullptr && g.ui.ChatList->Visible(); }

void AddChatListKeyword(Game& g, const std::string& keyword) {
  if (g.ui.ChatList != nullptr) g.ui.ChatList->AddItem(keyword);
}

void SetNumberInputText(Game& g, const std::string& text) {
  if (g.ui.NumberInput != nullptr) g.ui.NumberInput->SetText(text);
}

std::string NumberInputText(const Game& g) { return g.ui.NumberInput != nullptr ? g.ui.NumberInput->Text() : std::string(); }

void NumberInputKeyDown(Game& g, int key, int /*shift*/) {
  if (key != kKeyEnter) return;
  UiState& ui = g.ui;
  if (g.core.DemoMode == 1) {
    RecordTypedAnswer(g, TypedAnswerRecord(ui.NumberInput != nullptr ? ui.NumberInput->Text() : ""));
  }
  g.core.InputState = kInputIdle;
  if (g.core.ClearMsgPending != 0) {
    if (ui.MsgField != nullptr) ui.MsgField->Clear();
    g.core.ClearMsgPending = 0;
  }
  if (ui.Field != nullptr) ui.Field->Focus();
  if (ui.NumberInput != nullptr) ui.NumberInput->SetVisible(false);
}

void ChatListClick(Game& g, int index) {
  UiState& ui = g.ui;
  if (ui.ChatList == nullptr || index < 0 || static_cast<std::size_t>(index) >= ui.ChatList->Count()) return;
  const std::string keyword = ui.ChatList->Item(static_cast<std::size_t>(index));
  if (TagValue(ui.ChatListTag) == 0) ToggleChat(g);
  if (ui.NumberInput != nullptr) ui.NumberInput->SetText(keyword);
  NumberInputKeyDown(g, kKeyEnter, 0);
  if (ui.Field != nullptr) ui.Field->Focus();
}

}  // namespace mv
