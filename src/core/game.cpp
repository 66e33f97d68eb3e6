#include "core/game.h"

#include "core/messages.h"
#include "effects/ability_ops.h"
#include "effects/event_control.h"
#include "effects/item_ops.h"
#include "ui/main_window.h"
#include "ui/window_link.h"

namespace mv {

Game::Game(forms::Frontend& fe, GameFolder gameFolder, StringTable table)
    : frontend(fe), folder(std::move(gameFolder)), strings(std::move(table)) {
  auto unknown = [this](const std::string& name) { ReportBug(*this, "Нет обработчика \"" + name + "\"!"); };
  effects.Events.OnUnknown = unknown;
  effects.Ops.OnUnknown = unknown;
  effects.Abilities.OnUnknown = unknown;
  RegisterEventHandlers(*this);
  RegisterItemOps(*this);
  RegisterAbilityOps(*this);
  // What the player remembers of a floor pile: the top item's picture, its
  // true one once the item is known, and whether there are more beneath it.
  world.PileSight = [this](Integer pile, bool& several) -> Integer {
    const ItemRecord item = piles.FloorPiles.GetItem(*this, pile);
    const ItemKind& kind = items.Kind(item.Kind);
    several = piles.FloorPiles.CalcItems(pile) >= 2;
    return (item.Known & kKnowKind) != 0 ? kind.Tile : kind.UnidTile;
  };
  window = MakeMainWindowLink(*this);
  CreateMainWindow(*this);
}

}  // namespace mv
