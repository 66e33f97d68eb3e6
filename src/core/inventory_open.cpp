/*
 * Copies one InvOpening into the shared inventory state, then shows the window and draws the list.
 */
#include "core/inventory_open.h"

#include "core/game.h"

namespace mv {

void OpenInventory(Game& g, const InvOpening& o) {
  CoreState& c = g.core;
  g.window->SetInventoryTitle(o.Prompt);
  c.InvMode = o.Mode;
  g.piles.InvMask = o.Mask;
  c.ViewedPile = o.Floor ? &g.piles.FloorPiles : &g.player.Pack;
  c.InvSelectMode = o.SelectMode;
  c.PendingAction = o.Action;
  // Other select modes leave earlier marks in place.
  if (o.SelectMode == 2) c.MarkedItems.Reset();
  g.window->ShowInventory();
  c.SelectedRow = 1;
  c.InvPileStart = o.Floor ? o.Start : g.player.Pack.FIP;
  g.window->InventoryViewPile(c.InvPileStart);
}

}  // namespace mv
