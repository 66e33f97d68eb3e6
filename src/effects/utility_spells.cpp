// The caster's own tricks: the short jump, the brand on the wielded weapon,
// the entangling roots and the sight of an item's blessing.
#include <algorithm>
#include <string>

#include "content/item_kinds.h"
#include "core/clock.h"
#include "core/core_state.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/target_prompt.h"
#include "effects/ability_ops.h"
#include "effects/item_ops.h"
#include "player/player.h"
#include "world/ability_use.h"

namespace mv {

namespace {

// ---- Blink ---------------------------------------------------------------

// From this power on the caster picks the jump's direction.
constexpr Integer kAimedBlinkPower = 76;
constexpr Integer kBlinkStep = 5;
constexpr Integer kWildRadius = 6;
constexpr Integer kAimedRadius = 3;
constexpr Integer kMishapConfusionPower = 65;
constexpr Integer kMishapLeast = 40;
// A cell travels packed as x × 100 + y.
constexpr Integer kPackedRows = 99;

Integer Sgn(Integer v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

void Blink(Game& g, Integer X, Integer Y) {
  EffectsState& e = g.effects;
  PlayerData& p = g.player;
  const Integer P = e.Pow;
  Long tx = p.X, ty = p.Y;
  Integer radius = kWildRadius;
  if (X == p.X && Y == p.Y) {
    if (P > kAimedBlinkPower) {
      // Nothing is spent yet: the direction's answer calls this again.
      AskDirection(g, "ABlink");
      return;
    }
  } else {
    tx = Long{p.X} + kBlinkStep * Sgn(static_cast<Integer>(X - p.X));
    ty = Long{p.Y} + kBlinkStep * Sgn(static_cast<Integer>(Y - p.Y));
    radius = kAimedRadius;
  }
  // Five cells on from beside the edge lie off the map; the packed cell
  // would name another place altogether.
  const WorldState& w = g.world;
  tx = std::clamp<Long>(tx, 0, w.MapMaxX);
  ty = std::clamp<Long>(ty, 0, std::min<Long>(w.MapMaxY, kPackedRows));

  FinishAbility(g, e.AN, e.ItemP);
  p.Effect(EffectId::EffTeleport, 0, radius, IntegerOf(tx * 100 + ty));
  if (static_cast<Single>(P) / 100.0f < LuckRnd(g, -3)) {
    ShowMessage(g, "Путешествие сквозь пространство имеет свои недостатки...", 0);
    const Long length = MaxInt(Long{5} * RollDice(g, 5, 10) - P + 60, Long{kMishapLeast});
    p.Effect(EffectId::EffConfused, IntegerOf(length), kMishapConfusionPower, 0);
  }
}

// ---- Brand ---------------------------------------------------------------

constexpr Integer kFlameBrand = 36;
constexpr Integer kHolyBrand = 71;
constexpr Byte kFlamePrefix = 40;  // 41, the hotter one, from power 71 on
constexpr Byte kHolySuffix = 54;
constexpr Integer kBrandCost = 1080;

// Each brand: how long it lasts, RollDice(P \ per + 1, sides) × 5 + base.
struct BrandRow {
  Integer an;
  Integer per, sides, base;
};
constexpr BrandRow kBrands[] = {
    {kFlameBrand, 11, 10, 60},
    {kHolyBrand, 10, 14, 140},
};

const BrandRow* BrandOf(Integer an) {
  for (const BrandRow& r : kBrands)
    if (r.an == an) return &r;
  return nullptr;
}

void Brand(Game& g) {
  EffectsState& e = g.effects;
  const BrandRow* row = BrandOf(e.AN);
  if (row == nullptr) return ReportBug(g, "Brand: нет заклинания " + std::to_string(e.AN));
  const Integer P = e.Pow;
  ItemRecord& cur = g.items.CurItem;
  cur = g.player.GetEquip(kEquipRightHand);
  if (cur.Kind == 0) return ShowMessage(g, "Для начала вооружись хотя бы табуреткой.", 0);
  // One brand at a time, whatever is wielded now: its end gives the affixes
  // it saved back to the right hand.
  if (FindEvent(g, "RemBrand", 0, 1, kGlobalQueue, kAnyEventArg) != 0)
    return ShowMessage(g, "Ты не можешь зачаровывать оружие до бесконечности.", 0);

  const Byte oldPrefix = cur.Prefix;
  const Byte oldSuffix = cur.Suffix;
  if (row->an == kFlameBrand) {
    ShowMessage(g, "Твоё оружие загорается ярким пламенем!", 0);
    cur.Prefix = static_cast<Byte>(kFlamePrefix + OneIfPositive(static_cast<Integer>(P - 70)));
  } else {
    ShowMessage(g, "Твоё оружие засияло.", 0);
    cur.Suffix = kHolySuffix;
    // The blessing stays when the brand ends.
    cur.Blessing = kBlessed;
  }
  const Long length = Long{5} * RollDice(g, static_cast<Integer>(P / row->per + 1), row->sides) + row->base;
  g.player.SetEquip(kEquipRightHand, cur);
  FinishAbility(g, e.AN, e.ItemP);
  AddEvent(g, "RemBrand", length, 0, oldPrefix, oldSuffix, 0, kGlobalQueue);
  PassTime(g, kBrandCost);
}

// ---- Entang --------------------------------------------------------------

constexpr Integer kRootsRadius = 2;
constexpr Integer kRootsCost = 1200;

void Entang(Game& g, Integer X, Integer Y) {
  EffectsState& e = g.effects;
  const Integer P = e.Pow;
  const Integer a = static_cast<Integer>(P / 9);
  const Integer pulses = IntegerOf(Long{RollDice(g, IntegerOf(Long{a} + 2), 4)} - 1);
  FinishAbility(g, e.AN, e.ItemP);
  ShowMessage(g, "Ты призвал\\а массу шевелящихся толстых корней.", kMsgPlayerEndings);
  // The roots' strength and their argument travel in one number.
  const Long held = 100 * (Long{a} + 29) + (P / 4 + 17);
  AddEvent(g, "Ent", 1, pulses, kRootsRadius, IntegerOf(Long{X} * 100 + Y), IntegerOf(held), kLevelQueue);
  PassTime(g, kRootsCost);
}

// ---- DetCurse ------------------------------------------------------------

constexpr Integer kSightCost = 1200;

// The chosen item goes back where it was chosen: the equipment slot of its
// row, or the pack slot the row showed.
void PutBack(Game& g) {
  const CoreState& c = g.core;
  const Integer row = c.SelectedRow;
  if (c.InvMode == kInvEquipment) return g.player.SetEquip(row, g.items.CurItem);
  if (row < 1 || row >= static_cast<Integer>(c.InvRowItems.size())) return;
  g.player.Pack.SetItem(g, c.InvRowItems[static_cast<std::size_t>(row)], g.items.CurItem);
}

void DetCurse(Game& g) {
  if (TellBlessing(g)) PutBack(g);
  FinishAbility(g, g.effects.AN, g.effects.ItemP);
  PassTime(g, kSightCost);
}

}  // namespace

void RegisterUtilitySpells(Game& g) {
  AbilityControl& a = g.effects.Abilities;
  a.Register("Blink", [&g](Integer& X, Integer& Y) { Blink(g, X, Y); });
  a.Register("Brand", [&g](Integer&, Integer&) { Brand(g); });
  a.Register("Entang", [&g](Integer& X, Integer& Y) { Entang(g, X, Y); });
  a.Register("DetCurse", [&g](Integer&, Integer&) { DetCurse(g); });
}

}  // namespace mv
