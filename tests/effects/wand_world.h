#pragma once
// The map world the wand tests zap in: a wand kind whose member each case
// picks, a rock kind for the pull and the throws, a pack, and WI at 20.  Each
// test catches the player's slot-3 strikes its own way.
#include "core/game.h"
#include "core/items.h"
#include "effects/item_ops.h"
#include "support/furnished_level.h"
#include "world/map_actions.h"

namespace mv::test {

inline constexpr Integer kWandKind = 78;
inline constexpr Integer kRock = 5;

struct WandKindsWorld : MapWorld {
  WandKindsWorld() {
    p.Pack.SetCapacity(kPackCapacity);
    g.core.QuietProgress = 1;
    ItemKind& k = g.items.ItemKindTable[kWandKind];
    k.ItemClass = kClassWand;
    k.Name1 = k.Name5 = k.Name2 = "жезл";
    k.Weight = 6;
    ItemKind& rock = g.items.ItemKindTable[kRock];
    rock.ItemClass = kClassMisc;
    rock.Name1 = rock.Name5 = rock.Name2 = "камень";
    rock.Weight = 10;
    SetAtr(kAtrWI, 20);
  }
  // Zaps the wand of this member and blessing at (x, y).
  void Zap(const char* member, Byte blessing, Integer x, Integer y, Integer shift = 0) {
    g.items.CurItem = PlainItem(kWandKind);
    g.items.CurItem.Blessing = blessing;
    g.core.CursorX = x;
    g.core.CursorY = y;
    g.effects.OpShift = shift;
    ASSERT_TRUE(g.effects.Ops.Call(member, 1));
  }
};

}  // namespace mv::test
