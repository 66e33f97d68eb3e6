#pragma once
// Starting a game from the main window's "Новая игра".
#include "platform/types.h"

namespace mv {

struct Game;

// The class and race a new game starts with until the player can choose them.
inline constexpr Byte kFirstClass = 1;
inline constexpr Byte kFirstRace = 1;

// A new game: the data archive is unpacked, the tile sheets are read, and a
// traveller of the first class and race stands at the start of the world
// map, drawn as a player first sees it.  False when a step failed; its
// message box has said why and no game runs.
bool StartNewGame(Game& g);

}  // namespace mv
