#pragma once
// Opening the inventory window for a command: one protocol for every
// command that lists the pack, a floor or container pile, or the
// equipment, and waits for the choice.
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;

// The item classes a list hides: bit 2^class set = hidden; 1023 all ten.
inline constexpr Long kAllClassesHidden = 1023;
inline constexpr Long kOnlyScrollsAndBooks = 927;
inline constexpr Long kOnlyPotions = 1007;
inline constexpr Long kOnlyFood = 767;
inline constexpr Long kOnlyWands = 895;

// InvMode values.
inline constexpr Integer kInvPack = 1;
inline constexpr Integer kInvPile = 2;
inline constexpr Integer kInvEquipment = 10;

struct InvOpening {
  std::string Prompt;   // the line over the list
  Integer Mode = kInvPack;
  Long Mask = 0;        // InvMask for this opening
  bool Floor = false;   // FloorPiles (a floor or container pile), else the pack
  Integer Start = 0;    // the floor pile's first slot (the pack starts at its FIP)
  Byte SelectMode = 0;  // InvSelectMode
  std::string Action;   // PendingAction: what the choice completes
};

// Title, protocol values (marks emptied for a several-item choice), the
// window shown, row 1 and the pile's first slot, then the list drawn.
void OpenInventory(Game& g, const InvOpening& o);

}  // namespace mv
