#pragma once
// Conversations: the talk members of EventControl that TalkTo calls with the
// speaker's slot.  The shared part (the exchange of one answer, the message
// forms) lives in talk.cpp; each group of talkers registers its own.
namespace mv {

struct Game;

// Registers every talk member built.
void RegisterTalkers(Game& g);

// Each file's own part of it.
void RegisterSimpleTalkers(Game& g);  // Chukcha, Kvaa, Muzhik, Shopkeeper, Fermer
void RegisterElder(Game& g);          // Starosta
void RegisterHealers(Game& g);        // Lekar, Priest
void RegisterQuestTalkers(Game& g);   // Dedok, Gobagoba, Ohotnik, Balbes
void RegisterWayfarer(Game& g);       // Wayfarer

}  // namespace mv
