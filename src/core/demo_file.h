#pragma once
// The recording's command records: every input that changes the game is
// appended while a game is recorded, so that a replay can feed the same
// inputs through the same operations.
#include <span>
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

// Appends one command record (its code byte and fields, as laid out in the
// recording) while DemoMode is 1; does nothing otherwise.  The records go to
// the recording's channel, CoreState::DemoChannel.
void WriteDemoCommand(Game& g, std::span<const Byte> record);
void WriteDemoCommand(Game& g, const std::string& record);

// The records of a cell: code, then x and y as bytes (moves, talks, kicks...).
void WriteDemoCell(Game& g, Byte code, Integer x, Integer y);

}  // namespace mv
