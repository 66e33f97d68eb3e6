#pragma once
// Floor items and the spawners that bring monsters and herbs into a level.
#include "core/items.h"
#include "platform/types.h"

namespace mv {

struct Game;

// Adds Item to the floor pile of cell (X, Y), or to its container pile when
// Second is not 0.
// For now this only records the call ("PutItemAt(X, Y, kind, Second)" in
// StubCalls); the piles come with the spawners.
void PutItemAt(Game& g, Byte X, Byte Y, const ItemRecord& Item, Byte Second);

}  // namespace mv
