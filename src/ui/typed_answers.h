#pragma once
// Typed answers and the answer list of conversations.
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

// Shows the answer list with its label, emptied, or hides both.
void ToggleChat(Game& g);

// Keys in the typed-answer box: Enter gives the answer (recorded while a game
// is recorded), ends the wait, clears the message field when that is due,
// hands the focus back to the map and hides the box.
void NumberInputKeyDown(Game& g, int key, int shift);

// A keyword of the answer list was clicked: answered as if typed.
void ChatListClick(Game& g, int index);

// The answer list's state and contents, for the window link (a list the
// window never made counts as hidden and takes nothing).
bool ChatListShown(const Game& g);
void AddChatListKeyword(Game& g, const std::string& keyword);
// The typed-answer box's text ("" without the box).
void SetNumberInputText(Game& g, const std::string& text);
std::string NumberInputText(const Game& g);

// The recording's record of a typed answer: the code 6, the 16-bit length in
// characters, then the text in Windows-1251.
std::string TypedAnswerRecord(const std::string& text);

}  // namespace mv
