#pragma once
// Conversations: the talk members of EventControl that TalkTo calls with the
// speaker's slot.  The shared part (the friendly test, the message forms, the
// exchange of one answer, a purchase) lives in talk.cpp; each group of talkers
// registers its own.  No talk spends game time.
//
// How a talker is written with it:
//
//   void Lekar(Game& g, Integer z) {
//     const Monster* m = Speaker(g, z);
//     if (m == nullptr) return;                      // the slot holds nobody
//     const std::string name = m->Name(1, -1);
//     if (!FriendlyToPlayer(g, *m)) return Say(g, name, kShouts, kUnworthy);
//     Speak(g, name, kSays, speech::kLekarGreeting);  // (text, flags) lines
//     std::vector<std::string_view> keys = {"пока", "исцели меня"};
//     if (...) keys.push_back("научи читать");        // the list, in its order
//     Exchange(g, z, keys, kLekarTopics);            // asks, matches, replies
//   }
//
// A topic table is tested in its order.  A topic holds up to four patterns
// (alternatives; "*word*" finds the word anywhere, capitals and small letters
// differ), an optional condition, a speech printed when it matches, and an
// optional action run after the speech with the speaker's slot.  An answer no
// topic takes gets the common ending ("пока" ends the talk silently, anything
// else "Ээээ... Чего?"), or the talker's own reply when it gives one.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;
class Monster;

// Registers every talk member built.
void RegisterTalkers(Game& g);

// Each file's own part of it.
void RegisterSimpleTalkers(Game& g);  // Chukcha, Kvaa, Muzhik, Shopkeeper, Fermer
void RegisterElder(Game& g);          // Starosta
void RegisterHealers(Game& g);        // Lekar, Priest
void RegisterQuestTalkers(Game& g);   // Dedok, Gobagoba, Ohotnik, Balbes
void RegisterWayfarer(Game& g);       // Wayfarer

// ---- Speeches ----

// One line of a speech and the ShowMessage flags it is printed with (2: the
// more-prompt after it, between the lines of one speech).
struct SpeechLine {
  std::string_view text;
  Long flags = 0;
};
using Speech = std::span<const SpeechLine>;

// A line chosen by a draw: the line of the first band whose `last` is at
// least the drawn number.
struct SpeechBand {
  Integer last;
  std::string_view text;
};
using SpeechBands = std::span<const SpeechBand>;

// What is said before a line that carries its own quote marks.
inline constexpr std::string_view kSays = " говорит: ";
inline constexpr std::string_view kShouts = " кричит: ";
inline constexpr std::string_view kCroaks = " квакает: ";

// Texts several talkers share.
inline constexpr std::string_view kUnworthy = "\"Ты недостоин жить!\"";
inline constexpr std::string_view kNoMoney = "\"Ты ошибся. Нету у тебя таких денег.\"";
inline constexpr std::string_view kWhat = "\"Ээээ... Чего?\"";
inline constexpr std::string_view kGoodbye = "пока";
inline constexpr std::string_view kAskAnswer = "Что ответить?";
inline constexpr std::string_view kAskCount = "Сколько?";

// ---- The speaker ----

// The creature in monster slot z; nullptr when the slot is out of range or
// free (a talk then says nothing).
Monster* Speaker(Game& g, Integer z);
// Friendly: its fraction's attitude toward the player's side (1) is above 2.
bool FriendlyToPlayer(const Game& g, const Monster& m);

// Int(LuckRnd(0) x n): one draw, 0..n-1.
Integer TalkDraw(Game& g, Integer n);
// The line of the band the draw b falls in; the last band past the table.
std::string_view BandLine(SpeechBands bands, Integer b);

// ---- Message forms (the name first, flags as given) ----

// name + lead + a line with its own quote marks (" кричит: " "\"Умри!\"").
void Say(Game& g, const std::string& name, std::string_view lead, std::string_view quoted, Long flags = 0);
// name + lead + "\"" + line + "\"": the line quoted here (lead kSays is the
// form of a line said).
void SayLine(Game& g, const std::string& name, std::string_view lead, std::string_view line, Long flags = 0);
// The lines in order, each with its flags; with a name, the first line is
// printed after name + lead.
void Speak(Game& g, Speech lines);
void Speak(Game& g, const std::string& name, std::string_view lead, Speech lines);

// ---- The exchange of one answer ----

struct Topic {
  std::array<std::string_view, 4> patterns{};       // "" ends them
  bool (*when)(const Game& g) = nullptr;            // null: always offered
  Speech reply{};                                   // printed first
  void (*action)(Game& g, Integer z) = nullptr;     // then run
};
using Topics = std::span<const Topic>;

// How an exchange ended.
struct ExchangeEnd {
  enum Kind : Byte { Answered, Goodbye, NotUnderstood, Unanswered } kind = Unanswered;
  int topic = -1;  // the topic's index when Answered
};

// The first topic whose condition holds and one of whose patterns the
// answer matches; -1 when none.
int MatchTopic(const Game& g, Topics topics, std::string_view answer);

// Shows the answer list emptied and fills it with `keywords`, asks "Что
// ответить?" (a typed answer, or a click in the list), clears the field,
// replies by the first topic that takes the answer, else with `otherwise`
// when given, else by the common ending; then hides the list if it is still
// shown.  A wait that ends unanswered (the game over, the window closing)
// replies nothing.
ExchangeEnd Exchange(Game& g, Integer z, std::span<const std::string_view> keywords, Topics topics,
                     Speech otherwise = {});

// ---- Buying ----

// Counts are read wide and held below this, so the exact total of any count
// at any price fits 64 bits and is above every purse.
inline constexpr std::int64_t kCountCap = std::int64_t{1} << 40;

// The count of a purchase: "Сколько?" typed (flags 32 + 4) with "1" in the
// box; the answer's leading decimal number rounded to the nearest whole
// (halves to even), 0 when it has none or is negative, and 0 when the wait
// ended unanswered.
std::int64_t AskCount(Game& g);

// Puts an item into the player's pack, or onto the player's cell when the
// pack refuses it; false when neither takes it.
bool HandOver(Game& g, const ItemRecord& item);

enum class SaleEnd : Byte { Nothing, NoMoney, Sold, NoRoom };
// Sells `count` goods at `price` each.  A count of 0 or less does nothing;
// money short of the exact total gets kNoMoney; otherwise make(count) is
// handed over, `handed` is printed and the total taken.  Goods with nowhere
// to go are not sold (NoRoom, nothing printed).  make is called only for a
// sale, so a refusal draws nothing.
SaleEnd Sell(Game& g, std::int64_t count, Long price, ItemRecord (*make)(Game& g, Long count),
             const std::string& handed);

// ---- The simple talkers, for the others that speak as they do ----

// The ordinary goblin.
void Chukcha(Game& g, Integer z);

}  // namespace mv
