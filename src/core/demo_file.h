#pragma once
// The recording: its file "Demo/<name>.uho", its header and the command
// records.  Every input that changes the game is appended while a game is
// recorded, so that a replay can feed the same inputs through the same
// operations.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

// Header sizes: kind 1 a new character, kind 2 a game loaded from its save.
inline constexpr Byte kDemoNewGame = 1;
inline constexpr Byte kDemoSavedGame = 2;
inline constexpr std::size_t kNewGameHeaderSize = 30;
inline constexpr std::size_t kSavedGameHeaderSize = 25;
// The field the name takes, blanks padding it.
inline constexpr std::size_t kDemoNameWidth = 20;
// The code that ends a recording.
inline constexpr Byte kDemoEndRecord = 254;

// Appends one command record (its code byte and fields, as laid out in the
// recording) while DemoMode is 1; does nothing otherwise.  The record goes
// to CoreState::DemoChannel, the in-memory copy, and to the open recording
// file, in it when this returns.  A file that cannot be written is named to
// the player and the recording stops there; the game goes on.
void WriteDemoCommand(Game& g, std::span<const Byte> record);
void WriteDemoCommand(Game& g, const std::string& record);

// The records of a cell: code, then x and y as bytes (moves, talks, kicks...).
void WriteDemoCell(Game& g, Byte code, Integer x, Integer y);

// Takes back the last `n` bytes written (an end record whose save then
// failed, the game going on): from the channel and from the file.
void UnwriteDemoCommand(Game& g, std::size_t n);

// "Demo/<name>.uho" and "Demo/<name>.sav" for a name already checked as a
// character's name.
std::string DemoFilePath(std::string_view name);

// The seed of a new recording: the whole part of a draw times 323405346;
// the generator is re-seeded with it.
Long DrawDemoSeed(Game& g);

// The two headers, byte for byte.
std::vector<Byte> NewGameHeader(std::string_view name, Byte gender, Byte race, Byte cls, Byte weapon, Byte missile,
                                Long seed);
std::vector<Byte> SavedGameHeader(std::string_view name, Long seed);

// Deletes an old recording of the name and writes the new one's header;
// the records follow as they are written.  False, with nothing open, when
// the file cannot be written.
bool OpenDemoFile(Game& g, std::string_view name, std::vector<Byte> header);

// The recording file is finished: nothing more is written to it.
void CloseDemoFile(Game& g);

// A header as read, its fields unchecked but for the kind and the length.
struct DemoHeaderData {
  Byte Kind = 0;
  std::string Name;  // right-trimmed, in UTF-8
  Byte Gender = 0, Race = 0, Class = 0, Weapon = 0, Missile = 0;
  Long Seed = 0;
  std::size_t Size = 0;  // the header's bytes; the records follow
};
// nullopt for a kind other than 1 or 2 or a file shorter than its header.
std::optional<DemoHeaderData> ReadDemoHeader(std::string_view bytes);

}  // namespace mv
