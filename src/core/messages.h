#pragma once
// Messages: the message field, its paging, questions, the message log, the
// colour markup and the actor placeholders.
#include <string>

#include "platform/forms.h"
#include "platform/types.h"

namespace mv {

struct Game;
class Monster;

// MessageFlag bits.
inline constexpr Long kMsgMoreBefore = 1;
inline constexpr Long kMsgMoreAfter = 2;
inline constexpr Long kMsgNoLog = 4;
inline constexpr Long kMsgBeep = 8;
inline constexpr Long kMsgYesNo = 16;
inline constexpr Long kMsgTyped = 32;
inline constexpr Long kMsgNewLine = 64;
inline constexpr Long kMsgKeep = 128;
inline constexpr Long kMsgPlayerEndings = 256;

void ShowMessage(Game& g, const std::string& text, Long flags);
std::string ExpandActorText(Game& g, const std::string& tmpl, const Monster& creature, Integer seen);
void PrintColored(const std::string& text, forms::RichTextBox& box);
void Delay(Game& g, Long ms);

// The red line printed for a state that should never happen.
void ReportBug(Game& g, const std::string& what);

}  // namespace mv
