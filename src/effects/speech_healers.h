#pragma once
// What the healer and the priest say.  Speeches are lines in order with the
// flags they are printed with; a question with a number in it is its two
// parts, the number going between them.
#include <string_view>

#include "effects/talk.h"

namespace mv::speech {

// The healer: the name, " говорит: " and one of the greetings.
extern const Speech kLekarGreetingReader;
extern const Speech kLekarGreetingUnlettered;

inline constexpr std::string_view kLekarHeals =
    " медленно произносит какое-то заклинание. Все твои раны мгновенно заживают!";
inline constexpr std::string_view kLekarPoisonEnds = "Действие яда прекращается!";
extern const Speech kLekarNotWounded;

inline constexpr std::string_view kLekarPotionStart = "\"Одно лечебное зелье стоит ";
inline constexpr std::string_view kLekarPotionEnd = " золотых монет. У тебя есть такие деньги?\"";
inline constexpr std::string_view kLekarHanded = " передал тебе зелья.";

extern const Speech kLekarCanRead;
inline constexpr std::string_view kLekarLessonStart = "\"За это я возьму с тебя ";
inline constexpr std::string_view kLekarLessonEnd = " золотых монет. Согласен?\"";
inline constexpr std::string_view kLekarTaught = "Дарон научил тебя читать.";

extern const Speech kLekarChazor;
extern const Speech kLekarWitch;

// The tablet: the two lines before the artefact's, the artefact's line (its
// kind's name between the parts) and the three after it.
extern const Speech kTabletBefore;
inline constexpr std::string_view kTabletArtefactStart =
    "\"И в этой чащобе спрятан древний и очень могущественный артефакт - ";
inline constexpr std::string_view kTabletArtefactEnd = ".\"";
extern const Speech kTabletAfter;

// The priest: his first meeting (the name and " говорит: " before it) and
// the greeting of every later talk.
extern const Speech kPriestFirstMeeting;
extern const Speech kPriestGreeting;
inline constexpr std::string_view kPriestStatusPrice = "\"Это стоит 30 монет. У тебя есть такие деньги?\"";
inline constexpr std::string_view kPriestWaterPrice = "\"Это стоит 100 монет. У тебя есть такие деньги?\"";
inline constexpr std::string_view kPriestChooser = "Выбери предмет";
extern const Speech kPriestNoWater;

}  // namespace mv::speech
