/*
 * Runs the talker registration functions, one group after another, on one game.
 */
#include "effects/talk.h"

namespace mv {

void RegisterTalkers(Game& g) {
  RegisterSimpleTalkers(g);
  RegisterElder(g);
  RegisterHealers(g);
  RegisterQuestTalkers(g);
  RegisterWayfarer(g);
}

}  // namespace mv
