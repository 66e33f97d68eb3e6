#pragma once
// The keys of the map window: the answer keys, the bindings of Settings.ini
// and the fixed keys, and the command each one gives.
#include "platform/types.h"

namespace mv {

struct Game;

// The key-down handler of the map picture: every command of play starts
// here.  KeyCode is the window system's key code and Shift the modifier mask
// (1 Shift, 2 Ctrl, 4 Alt); the combined code KeyCode + 500 x Shift is
// written back into KeyCode.  Spends no time itself.
void Field_KeyDown(Game& g, Integer& KeyCode, Integer& Shift);

// A real key while a recording is replayed (the combined code): Enter and
// Esc stop the replay, Space pauses it or runs it on, the plus and minus
// keys halve or double the pauses, and while paused the equipment, sheet,
// skills and history keys look; any other key does nothing.
void ReplayKey(Game& g, Integer code);

}  // namespace mv
