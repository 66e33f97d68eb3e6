// The delayed one-shot effects on the player's attributes that are not the
// exercise's own.
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "effects/timed_events.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr int kDrainText = 460;  // + attribute

}  // namespace

void DrainAtr(Game& g, Integer a, Integer b, Integer, Integer) {
  // A record from a save naming no attribute only goes.
  if (a >= 0 && a < kAtrCount) {
    ShowMessage(g, g.strings.Get(kDrainText + a), kMsgMoreAfter);
    g.player.Atr(a, kAtrLoss, IntegerOf(-Long{b}));
  }
  RemoveSelf(g);
}

}  // namespace mv
