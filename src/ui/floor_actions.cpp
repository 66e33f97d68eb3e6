#include "ui/floor_actions.h"

#include <cstdlib>
#include <string>

#include "core/answers.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/spawn.h"
#include "world/melee.h"
#include "world/transitions.h"

namespace mv {

namespace {

constexpr int kSkillHerb = 21;
constexpr Integer kFeatureWitheredPlant = 33;
constexpr Integer kPlantKnown = 30;
// Below this health a harvested plant withers.
constexpr Integer kPlantWithersBelow = 40;
constexpr Byte kHerbKnowledge = kKnowKind | kKnowMaterial | kKnowAffixes | kKnowCharges;

constexpr Integer kFeatureEntrance = -5;
constexpr Byte kTerrainAnthill = 68;
constexpr Integer kAnthillX = 37;
constexpr Integer kAnthillY = 33;
constexpr Integer kSearchCost = 1300;

const std::string kNoRoom = "Тебе некуда это положить.";

void RedrawAroundPlayer(Game& g) {
  if (g.window) g.window->DrawView(static_cast<Integer>(g.player.X - 8), static_cast<Integer>(g.player.Y - 8));
}

// Whether the pack's AddItem with the main pile would take Item: a stack it
// joins, or a free slot.
bool PackTakes(Game& g, const ItemRecord& Item) {
  PileClass& pack = g.player.Pack;
  if (pack.FreeItem() != 0) return true;
  if (pack.FIP == 0 || pack.Slot(pack.FIP).Kind == 0) return false;
  Integer i = pack.GetFirstItem(pack.FIP);
  for (int steps = 0; steps < pack.Capacity() && i != 0 && pack.Slot(i).Kind != 0; ++steps) {
    if (CanStack(g, Item, pack.Slot(i))) return true;
    i = pack.NextLink(i);
  }
  return false;
}

// The one item of the cell's pile: bought first when it is unpaid
// shop goods, then put into the pack.
void PickUpOne(Game& g, MapCell& Cell) {
  PileClass& floor = g.piles.FloorPiles;
  PlayerData& p = g.player;
  const Integer pile = Cell.Pile;
  ItemRecord& cur = g.items.CurItem;
  cur = floor.GetItem(g, pile);

  // Nothing is asked or paid for an item that could only be dropped again.
  ItemRecord carried = cur;
  carried.StatusBits = static_cast<Integer>(carried.StatusBits & ~kItemUnpaid);
  if (!PackTakes(g, carried)) {
    ShowMessage(g, kNoRoom, 0);
    return;
  }

  if ((cur.StatusBits & kItemUnpaid) != 0) {
    const Long price = ItemPrice(g, cur);
    const bool yes = AskYesNo(g, "Стоит " + std::to_string(price) + "$, купишь?") == Reply::Yes;
    if (p.Money() < price) {
      if (yes) {
        g.core.InputState = kInputIdle;
        ShowMessage(g, "У тебя мало денег!", 0);
      }
      return;
    }
    if (!yes) return;
    g.core.InputState = kInputIdle;
    p.Money(-price);
    cur.StatusBits = static_cast<Integer>(cur.StatusBits & ~kItemUnpaid);
    if (cur.Kind >= 1 && cur.Kind <= kItemKindCount) {
      Byte& identified = g.items.ItemKindTable[static_cast<std::size_t>(cur.Kind)].Identified;
      if (identified == 2 || identified == 4) identified = 1;
    }
  }

  ShowMessage(g, "Ты поднял\\а |l" + ItemTitle(g, cur) + "|q.", kMsgPlayerEndings);
  if (p.Pack.AddItem(g, cur, kMainPile) == 0) {
    // Checked above; kept so that the floor never loses what the pack refused.
    ShowMessage(g, kNoRoom, 0);
    return;
  }
  floor.Remove(g, pile, -1);
  MarkSeen(g, p.X, p.Y);
  RedrawAroundPlayer(g);
}

// The fruit of the plant on the player's cell: the herb's blessing leans on
// the harvesting skill against the plant's value; an unknown plant gives a
// cursed herb nobody knows and suffers from the clumsy hands.
void Harvest(Game& g, MapCell& Cell) {
  PlayerData& p = g.player;
  const Single L = g.records.SkillTable[kSkillHerb].Level;
  ShowMessage(g, "Ты собрал\\а урожай с растения.", kMsgPlayerEndings);

  const Single value = static_cast<Single>(Cell.Param2);
  // Formed wide: a level read from a damaged record must not overflow them.
  const long long w0 = std::llabs(23 - 3LL * IntFloor(value + L));
  const long long w2 = std::llabs(3LL * IntFloor(L - value + 12.0f));
  IntList weights = ToIntList(w0, 20, w2);
  IntList values = ToIntList(kCursed, kUncursed, kBlessed);
  const auto blessing = static_cast<Byte>(WeightedPick(g, values, weights, 0));

  const bool known = Cell.Param3 == kPlantKnown;
  const ItemRecord herb = known ? GenItem(g, Cell.Param1, blessing, 1, 0, kHerbKnowledge, 0, kRolledAffix, kRolledAffix, 0)
                                : GenItem(g, Cell.Param1, kCursed, 1, 0, 0, 0, kRolledAffix, kRolledAffix, 0);
  // A herb the pack cannot take is left on the plant's cell.
  if (herb.Kind != 0 && p.Pack.AddItem(g, herb, kMainPile) == 0) {
    PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), herb, 0);
    ShowMessage(g, kNoRoom, 0);
  }

  // The plant's health is an Integer of the level: every loss wraps as one.
  long long health = Cell.Param4;
  if (!known) {
    health = static_cast<Integer>(health - 80);
    if (LuckRnd(g, 0) < 0.6f) {
      health = static_cast<Integer>(health - 150);
      ShowMessage(g, "Своими небрежными действиями ты успортил\\а растение.", kMsgPlayerEndings);
    }
  }
  const Single r = LuckRnd(g, 0);
  health = static_cast<Integer>(health - IntFloor(r * 50.0f + 44.0f - 2.0f * L));
  Cell.Param4 = static_cast<Integer>(health);
  if (Cell.Param4 < kPlantWithersBelow) Cell.Feature = kFeatureWitheredPlant;
}

void PickUp(Game& g, MapCell& Cell) {
  const PileClass& floor = g.piles.FloorPiles;
  // A pile field naming a free slot is no pile any more.
  const Integer count = Cell.Pile > 0 ? floor.CalcItems(Cell.Pile) : 0;
  if (count > 1) {
    // Several: the items to take are marked in the inventory window.
    InvOpening o;
    o.Prompt = "Поднять предмет";
    o.Mode = kInvPile;
    o.Mask = 0;
    o.Floor = true;
    o.Start = Cell.Pile;
    o.SelectMode = 2;
    o.Action = "PickUp";
    OpenInventory(g, o);
  } else if (count == 1) {
    PickUpOne(g, Cell);
  } else if (Cell.Feature == kFeaturePlant) {
    Harvest(g, Cell);
  } else if (Cell.Feature == kFeatureWitheredPlant) {
    ShowMessage(g, "Это растение уже завяло!", 0);
  } else {
    ShowMessage(g, "Тут ничего нет.", kMsgNoLog);
  }
}

void Search(Game& g) {
  PlayerData& p = g.player;
  WorldState& w = g.world;
  if (p.GetEffect(EffectId::EffConfused) > 0) {
    ShowMessage(g, "Ты не можешь это делать в таком состоянии!", kMsgMoreAfter);
    return;
  }
  if (w.OnWorldMap()) {
    if (p.X == kAnthillX && p.Y == kAnthillY) {
      ShowMessage(g, "Ты обнаружил\\а вход в огромный муравейник!", kMsgPlayerEndings | kMsgMoreAfter);
      MapCell& c = w.Cell(p.X, p.Y);
      c.Terrain = kTerrainAnthill;
      c.Feature = kFeatureEntrance;
    } else {
      ShowMessage(g, "Ты внимательно осмотрел\\с.", kMsgPlayerEndings | kMsgNoLog);
    }
    MarkSeen(g, p.X, p.Y);
    RedrawAroundPlayer(g);
    return;
  }
  ShowMessage(g, "Ты внимательно осмотрел\\с.", kMsgPlayerEndings | kMsgNoLog);
  SearchAround(g, 1);
  PassTime(g, kSearchCost);
}

void GoDown(Game& g, const MapCell& Cell) {
  switch (Cell.Feature) {
    case 12:
    case 14:
      ShowMessage(g, "Ты спустил\\с вниз.", kMsgPlayerEndings);
      break;
    case 13:
    case 15:
      ShowMessage(g, "Ты поднял\\с наверх.", kMsgPlayerEndings);
      break;
    case kFeatureEntrance:
      break;
    default:
      ShowMessage(g, "Руками копать будешь?", 0);
      return;
  }
  // Copied: the level changes under the cell.
  const Integer target = Cell.Param1;
  const Integer arrival = Cell.Param3;
  const auto entry = static_cast<Byte>(Cell.Param2);
  ChangeLevel(g, static_cast<Integer>(target / 100), static_cast<Integer>(target % 100),
              static_cast<Integer>(arrival / 100), static_cast<Integer>(arrival % 100), entry);
}

}  // namespace

void SomeActions(Game& g, Integer KeyCode) {
  const SettingsState& s = g.settings;
  WorldState& w = g.world;
  const PlayerData& p = g.player;
  // Every command here is about the player's own cell.
  if (!w.OnMap(p.X, p.Y)) return;
  MapCell& cell = w.Cell(p.X, p.Y);
  if (KeyCode == s.KeyBinding("PickUp")) {
    PickUp(g, cell);
  } else if (KeyCode == s.KeyBinding("Drop")) {
    InvOpening o;
    o.Prompt = "Выкинуть предмет";
    o.Mode = kInvPack;
    o.Mask = g.core.SavedInvMask;
    o.SelectMode = 2;
    o.Action = "Drop";
    OpenInventory(g, o);
  } else if (KeyCode == s.KeyBinding("Search")) {
    Search(g);
  } else if (KeyCode == s.KeyBinding("GoDown")) {
    GoDown(g, cell);
  }
}

}  // namespace mv
