#include "effects/event_control.h"

#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"

namespace mv {

namespace {

constexpr int kRaiseText = 450;  // + attribute

}  // namespace

void RaiseAtr(Game& g, Integer a, Integer b, Integer, Integer) {
  if (a >= 0 && a <= 7) {
    ShowMessage(g, g.strings.Get(kRaiseText + a), kMsgMoreAfter);
    g.player.Atr(a, kAtrBase, b);
  } else {
    ReportBug(g, "RaiseAtr: нет атрибута " + std::to_string(a));
  }
  RemoveSelf(g);
}

void RegisterEventHandlers(Game& g) {
  g.effects.Events.Register("RaiseAtr", [&g](Integer a, Integer b, Integer c, Integer d) { RaiseAtr(g, a, b, c, d); });
}

}  // namespace mv
