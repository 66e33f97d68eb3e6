#pragma once
// Settings.ini: the key bindings, the general options and the last choices
// of the start screen, and the in-memory values the game reads them from.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace mv {

struct Game;

// One key binding: its key in the "Controls" section and its default key
// code (a virtual-key code, +500 Shift, +1000 Ctrl, +2000 Alt).
struct KeyBindingInfo {
  std::string_view name;
  Integer defaultCode;
};

inline constexpr std::size_t kKeyBindingCount = 33;

// In the order the settings file is written in.  Bindings are always looked
// up by name; the other windows list them in orders of their own.
inline constexpr std::array<KeyBindingInfo, kKeyBindingCount> kKeyBindings{{
    {"PickUp", 188}, {"Drop", 68},    {"Equip", 73},  {"Kick", 75},    {"Open", 79},
    {"Read", 82},    {"Drink", 81},   {"Eat", 69},    {"Zap", 90},     {"Info", 550},
    {"Search", 83},  {"Dip", 549},    {"Skills", 565}, {"GoDown", 690}, {"Quit", 581},
    {"Save", 583},   {"Look", 1080},  {"Cast", 590},  {"Shoot", 84},   {"Chat", 567},
    {"Notes", 578},  {"Map", 588},    {"U", 38},      {"D", 40},       {"L", 37},
    {"R", 39},       {"UL", 36},      {"UR", 33},     {"DL", 35},      {"DR", 34},
    {"S", 12},       {"V", 86},       {"SelAll", 65},
}};

// Position of a binding in kKeyBindings; nullopt for a name that is none.
// Exact: the names are the file's keys as the game writes them.
constexpr std::optional<std::size_t> KeyBindingIndex(std::string_view name) {
  for (std::size_t i = 0; i < kKeyBindings.size(); ++i)
    if (kKeyBindings[i].name == name) return i;
  return std::nullopt;
}

struct SettingsState {
  // Indexed like kKeyBindings; read them through KeyBinding() by name.
  std::array<Integer, kKeyBindingCount> KeyBindings = [] {
    std::array<Integer, kKeyBindingCount> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = kKeyBindings[i].defaultCode;
    return a;
  }();
  Byte FastMore = 0;
  Integer FlyDelay = 70;  // milliseconds a cell; 0 or less waits nothing
  Byte UnikNames = 0;
  Byte WeaponChoice = 1;
  Byte MissileChoice = 1;

  // The key code bound to a binding name; 0 (no key) for an unknown name.
  Integer KeyBinding(std::string_view name) const {
    auto i = KeyBindingIndex(name);
    return i ? KeyBindings[*i] : Integer{0};
  }
  // False for an unknown name.
  bool SetKeyBinding(std::string_view name, Integer code) {
    auto i = KeyBindingIndex(name);
    if (!i) return false;
    KeyBindings[*i] = code;
    return true;
  }
};

// The settings file in the game folder.
inline constexpr std::string_view kSettingsFile = "Settings.ini";

// How many entries the start screen offers: races, classes, and per class
// its melee weapons and its second list (launchers, or pairs of magic
// schools); 0 where a class has no second list.
inline constexpr Byte kRaceCount = 5;
inline constexpr Byte kClassCount = 6;
struct ClassChoiceCounts {
  Byte weapons;
  Byte seconds;
};
inline constexpr std::array<ClassChoiceCounts, kClassCount> kClassChoiceCounts{{
    {5, 0}, {4, 3}, {4, 3}, {3, 0}, {3, 0}, {2, 10}}};
static_assert(kClassChoiceCounts[1].seconds == 3 && kClassChoiceCounts[5].seconds == 10);

// Race, class and weapon always index a list; the missile choice only for a
// class with a second list.  Values as read, before any cut to a Byte.
constexpr bool CharacterChoicesValid(Long race, Long cls, Long weapon, Long missile) {
  if (race < 1 || race > kRaceCount || cls < 1 || cls > kClassCount) return false;
  const ClassChoiceCounts& c = kClassChoiceCounts[static_cast<std::size_t>(cls - 1)];
  if (weapon < 1 || weapon > c.weapons) return false;
  return c.seconds == 0 || (missile >= 1 && missile <= c.seconds);
}

// The value of a key, "" when the file, the section or the key is missing;
// at most 119 characters, and nothing from a NUL on.
std::string ReadIni(const Game& g, std::string_view section, std::string_view key,
                    std::string_view file);
// Writes a key, creating the file, section or key as needed; non-zero on
// success.  The settings file keeps the sections of a new file in their
// order, one copy each.
Integer WriteIni(const Game& g, std::string_view section, std::string_view key,
                 std::string_view value, std::string_view file);

// Every key with its default, in file order, written in one atomic
// replacement of the file; the same values set in memory (the player's
// Name, Race, Class and Gender among them).
void WriteDefaultSettings(Game& g);
// Reads every key into memory.  A key that is missing or not a 16-bit
// number resets everything to the defaults after telling the player.  A
// race, class, weapon or missile choice outside the list it indexes is the
// one value replaced by its default (in memory and in the file), after a box
// that names it; the key bindings and the rest stay as the player left them.
// FlyDelay is any 16-bit value: a negative delay waits nothing.
void LoadSettings(Game& g);
// Start-up: writes the defaults when there is no settings file, then loads.
void LoadOrCreateSettings(Game& g);
// "Controls" and "General" from memory (the settings dialog's OK); false
// when the file could not be written (memory holds the values all the same).
bool SaveSettings(Game& g);
// "Character" from memory (a new game started), in one atomic write.
void SaveCharacterSettings(Game& g);

}  // namespace mv
