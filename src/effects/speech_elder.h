#pragma once
// What the village elder says: his first meeting and greeting, the village
// and its people, and every step of his chain of tasks.  Each speech is its
// lines in order with the flags they are printed with (2 between the lines
// of one speech, 0 after the last); every line carries its own quote marks
// unless it is narration.
#include <string_view>

#include "effects/talk.h"

namespace mv::speech {

// The first meeting: the name and kElderSurprised, then the three lines of
// kElderFirstMeeting.
inline constexpr std::string_view kElderSurprised = " удивленно смотрит на тебя.";
extern const Speech kElderFirstMeeting;
// Every later talk: the name, " говорит: " and this.
extern const Speech kElderGreeting;

// The topics after the task chain.
extern const Speech kElderVillage;
extern const Speech kElderGeladan;
extern const Speech kElderTazar;
extern const Speech kElderKargud;
extern const Speech kElderDaron;
extern const Speech kElderNegif;
extern const Speech kElderChupakabra;
extern const Speech kElderChazor;

// The task chain, in the order of its steps.
extern const Speech kElderGoblinTask;
extern const Speech kElderOnlyGoblins;
extern const Speech kElderGoblinsGone;
extern const Speech kElderChiefKilled;
extern const Speech kElderKaviTask;
extern const Speech kElderKaviNotBack;
extern const Speech kElderKaviDead;
// The attack: the elder's fourteen lines, then the street, then him.
extern const Speech kElderBeforeAttack;
extern const Speech kElderAttack;
extern const Speech kElderDuringAttack;
extern const Speech kElderSwampTask;
extern const Speech kElderSwampNotDone;
extern const Speech kElderMageKilled;
extern const Speech kElderLetter;
extern const Speech kElderNothingMore;

}  // namespace mv::speech
