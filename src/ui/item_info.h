#pragma once
// The inventory window's item panel: what the player knows of ShownItem.
#include "platform/types.h"

namespace mv {

struct Game;

// Fills the panel for g.items.ShownItem.
void ViewInfo(Game& g);
// Blanks the numbers; with aaa non-zero and the damage caption shown, the
// first damage picture goes too.  The name, weight and lines stay.
void ClearInfo(Game& g, Byte aaa);
// Shows only the fields that fit an item of class BZaCLass.
void HideUseless(Game& g, Byte BZaCLass);

}  // namespace mv
