#include "core/messages.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/answers.h"
#include "core/game.h"
#include "platform/text.h"

namespace mv {

namespace {

// The message field pages before a message that would take it past this.
constexpr std::size_t kFieldLimit = 270;

constexpr forms::Rgb kWhite{255, 255, 255};

// Actor placeholders: the name form, and what stands for a creature unseen.
constexpr std::array<std::string_view, 4> kActorMarkers{"\\1", "\\2", "\\3", "\\4"};
constexpr std::array<std::string_view, 4> kUnseenActor{"кто-то", "кого-то", "кому-то", "кем-то"};

// Creature endings by the kind's gender: masculine, feminine, neuter, plural.
struct Ending {
  std::string_view marker;
  std::array<std::string_view, 4> byGender;
};
constexpr std::array<Ending, 9> kCreatureEndings{{
    {"\\й", {"ый", "ая", "ое", "ые"}},
    {"\\г", {"ого", "ую", "ое", "ые"}},
    {"\\м", {"ому", "ой", "ому", "ым"}},
    {"\\ы", {"ым", "ой", "ым", "ым"}},
    {"\\а", {"", "а", "о", "и"}},
    {"\\л", {"", "л", "л", "л"}},
    {"\\с", {"ся", "ась", "ось", "ись"}},
    {"\\т", {"тот", "та", "то", "те"}},
    {"\\у", {"тому", "той", "тому", "тем"}},
}};
static_assert(kCreatureEndings.size() == 9);

// The player's endings: male, female.
struct PlayerEnding {
  std::string_view marker;
  std::string_view male;
  std::string_view female;
};
constexpr std::array<PlayerEnding, 2> kPlayerEndings{{
    {"\\а", "", "а"},
    {"\\с", "ся", "ась"},
}};

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte,
// so a broken text still moves on).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  return 1;
}

// Upper-cases the character that carries the sentence's first letter.  A
// text that is only a colour code or a quote has none, and is left alone.
std::string Capitalise(const std::string& s) {
  if (s.empty()) return s;
  std::size_t at = 0;
  if (s[0] == '"') at = 1;
  else if (s[0] == '|') at = 2;
  if (at >= text::Length(s)) return s;
  return text::UpperAt(s, at);
}

// "<ещё>": waits for a key, then pages the field.  A replay pages it here
// too: its answer wait leaves the field as play does, so that the field, whose
// length decides the next page, holds the same text in both.
void MorePrompt(Game& g) {
  if (g.ui.MsgField != nullptr) PrintColored("<ещё>", *g.ui.MsgField);
  WaitAnswer(g);
  // A page has no answer to keep: a Y here would leave every later key
  // swallowed as an answer nobody takes.
  if (g.core.InputState != kInputGameOver) g.core.InputState = kInputIdle;
  if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();
}

bool Has(Long flags, Long bit) { return (flags & bit) != 0; }

// A marker is replaced only where it occurs: most texts hold few of the
// markers tried on them, and a message is built for every blow.
bool Holds(const std::string& s, std::string_view marker) { return s.find(marker) != std::string::npos; }
void ReplaceIn(std::string& s, std::string_view marker, std::string_view by) {
  if (Holds(s, marker)) s = text::ReplaceAll(s, marker, by);
}

}  // namespace

void ShowMessage(Game& g, const std::string& message, Long flags) {
  if (g.core.InputState == kInputGameOver) return;

  std::string msg = message;
  if (Has(flags, kMsgPlayerEndings)) {
    const bool male = g.player.Gender == 0;
    for (const PlayerEnding& e : kPlayerEndings) ReplaceIn(msg, e.marker, male ? e.male : e.female);
  }
  msg = Capitalise(msg);

  forms::RichTextBox* field = g.ui.MsgField;
  if (field != nullptr && field->Length() > 0) {
    if (Has(flags, kMsgNewLine)) msg = "\r\n" + msg;
    if (Has(flags, kMsgMoreBefore)) MorePrompt(g);
  }
  const std::size_t fieldLength = field != nullptr ? field->Length() : 0;
  // A text has at most as many characters as bytes: only a long one is counted.
  if (fieldLength + msg.size() > kFieldLimit && fieldLength + text::Length(msg) > kFieldLimit) MorePrompt(g);

  if (field != nullptr) PrintColored(" " + msg, *field);
  if (Has(flags, kMsgBeep)) g.frontend.Beep();

  if (Has(flags, kMsgMoreAfter)) {
    MorePrompt(g);
  } else if (Has(flags, kMsgYesNo)) {
    if (field != nullptr) PrintColored("|y(Y/N) ", *field);
    WaitAnswer(g);
  } else if (Has(flags, kMsgTyped)) {
    if (g.ui.NumberInput != nullptr) {
      g.ui.NumberInput->SetVisible(true);
      g.ui.NumberInput->Focus();
    }
    WaitAnswer(g);
  }

  // The log is a convenience: a log that cannot be written never stops the game.
  // The line end is plain ASCII, which never joins the text's last character.
  if (!Has(flags, kMsgNoLog)) {
    std::string line = text::ToCp1251(msg);
    line += "\r\n";
    (void)g.folder.Append("Messages.log", line);
  }

  g.core.ClearMsgPending = Has(flags, kMsgKeep) ? 0 : -1;
}

std::string ExpandActorText(Game& g, const std::string& tmpl, const Monster& creature, Integer seen) {
  std::string out = tmpl;
  int gender = 0;
  if (seen != 0) {
    gender = g.content.MonsterKinds[creature.Tip].Gender;
    for (std::size_t i = 0; i < kActorMarkers.size(); ++i)
      if (Holds(out, kActorMarkers[i])) ReplaceIn(out, kActorMarkers[i], creature.Name(static_cast<int>(i) + 1, false));
  } else {
    for (std::size_t i = 0; i < kActorMarkers.size(); ++i) ReplaceIn(out, kActorMarkers[i], kUnseenActor[i]);
  }
  if (gender >= 0 && gender <= 3) {
    for (const Ending& e : kCreatureEndings) ReplaceIn(out, e.marker, e.byGender[static_cast<std::size_t>(gender)]);
  }
  return out;
}

void PrintColored(const std::string& s, forms::RichTextBox& box) {
  forms::Rgb colour = kWhite;
  std::size_t start = 0;
  std::size_t p = s.find('|');
  for (;;) {
    box.SetSelColor(colour);
    if (p == std::string::npos) break;
    box.Append(s.substr(start, p - start));
    // A pipe at the very end has no code after it: it reads as "any other
    // character", white, and nothing past the text is looked at.
    const std::size_t code = p + 1;
    std::size_t codeLength = 0;
    if (code >= s.size()) {
      colour = kWhite;
    } else {
      const char c = s[code];
      codeLength = SequenceLength(static_cast<unsigned char>(c));
      if (c == '@') {
        box.SetSelFont("Fixedsys");
        box.SetSelBold(false);
      } else if (c == '!') {
        box.SetSelFont("Arial");
        box.SetSelBold(true);
        box.SetSelItalic(false);
      } else if (c == '%') {
        box.SetSelItalic(true);
      } else {
        colour = kWhite;
        for (const ColourCode& cc : kColourCodes)
          if (cc.letter == c) colour = cc.rgb;
      }
    }
    start = std::min(s.size(), code + codeLength);
    p = s.find('|', start);
  }
  box.Append(s.substr(start));
}

void Delay(Game& g, Long ms) {
  if (ms <= 0) return;
  forms::Timer* timer = g.ui.Timer1;
  if (timer == nullptr || g.frontend.Quitting()) return;
  timer->SetInterval(static_cast<int>(ms));
  timer->SetEnabled(true);
  while (timer->Enabled()) {
    if (!g.frontend.PumpEvents()) {
      // Closing the window ends the pause; the game keys must not stay blocked.
      timer->SetEnabled(false);
      break;
    }
  }
}

void ReportBug(Game& g, const std::string& what) { ShowMessage(g, "|rBUG DETECTED!!! " + what, 0); }

}  // namespace mv
