#include "effects/potion_ends.h"

#include "combat/combat_state.h"
#include "core/events.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

// The monster of an owner slot, or nullptr outside 1..120 (a record from a
// damaged save).  A slot that has since been freed or refilled is still
// lowered, as the effect timers treat it: the next monster made there gets
// its resistances anew.
Monster* OwnerMonster(Game& g, Integer a) {
  if (a < 1 || a > kMonsterSlots) return nullptr;
  return &g.combat.MonsterSlots[static_cast<std::size_t>(a)];
}

}  // namespace

void RemRes(Game& g, Integer a, Integer b, Integer c, Integer) {
  RemoveSelf(g);
  const Integer down = IntegerOf(-Long{c});
  if (a == -1) {
    g.player.Res(b, down);
  } else if (Monster* m = OwnerMonster(g, a)) {
    m->Res(b, down);
  }
}

void RemResSpc(Game& g, Integer a, Integer b, Integer c, Integer) {
  RemoveSelf(g);
  const Integer down = IntegerOf(-Long{c});
  if (a == -1) {
    g.player.ResSpc(b, down);
  } else if (Monster* m = OwnerMonster(g, a)) {
    m->ResSpc(b, down);
  }
}

void Rvota(Game& g, Integer a, Integer, Integer, Integer) {
  RemoveSelf(g);
  PlayerData& p = g.player;
  ShowMessage(g, "Тебя внезапно вырвало.", kMsgMoreAfter);
  p.Hunger(-Long{a});
  if (p.GetEffect(EffectId::EffPoisoned) > 0) {
    const Long cut = IntFloor(LuckRnd(g, 0) * 20.0f) + 11;  // 11..30
    p.Effect(EffectId::EffPoisoned, IntegerOf(-cut), 0, 0);
  }
}

void RegisterPotionEnds(Game& g) {
  auto reg = [&g](const char* name, void (*fn)(Game&, Integer, Integer, Integer, Integer)) {
    g.effects.Events.Register(name, [&g, fn](Integer a, Integer b, Integer c, Integer d) { fn(g, a, b, c, d); });
  };
  reg("RemRes", RemRes);
  reg("RemResSpc", RemResSpc);
  reg("Rvota", Rvota);
}

}  // namespace mv
