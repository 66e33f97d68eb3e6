#pragma once
// Messages: the message field, its paging, questions, the message log, the
// colour markup and the actor placeholders.
#include <array>
#include <cstddef>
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

// ---- The colour codes, shared with the console's cells ----
// "|" and a letter colour the text after them; the console's cells know
// every one but the last (brown), which leaves a cell's colour as it was.
struct ColourCode {
  char letter;
  forms::Rgb rgb;
};
inline constexpr std::array<ColourCode, 12> kColourCodes{{
    {'r', {255, 0, 0}},
    {'b', {0, 120, 255}},
    {'g', {0, 255, 0}},
    {'y', {255, 255, 0}},
    {'v', {255, 0, 255}},
    {'c', {0, 255, 180}},
    {'m', {0, 255, 255}},
    {'s', {200, 200, 200}},
    {'l', {180, 255, 180}},
    {'p', {255, 180, 180}},
    {'t', {140, 180, 80}},
    {'k', {170, 90, 0}},
}};
inline constexpr std::size_t kCellColourCodes = 11;

}  // namespace mv
