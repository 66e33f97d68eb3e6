#pragma once
// mv-scenario: makes a saved game that stands anywhere in the story, for
// morvolt-headless to load.  A new character is started through the start
// screen, as the runner starts one; then quests, uniques, money, hit points,
// satiety, items and skills are set, the level is entered, the player put on
// the free cell nearest the target, a timed event added, and the game saved.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace mv::scenario {

extern const char* const kUsage;

// Runs the maker over the arguments after the program's name; `exe` finds
// Data.mrv.  0 saved, 1 the game could not be made or saved, 2 bad arguments.
// Prints "Player x,y level b,d" and, when the target is adjacent, "Toward
// KEY" (the key code of the direction binding toward it).
int Run(const std::vector<std::string>& args, const std::filesystem::path& exe, std::ostream& out,
        std::ostream& err);

}  // namespace mv::scenario
