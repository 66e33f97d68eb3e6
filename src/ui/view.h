#pragma once
// The map view: the 17 x 17 cells around the player, painted from the three
// tile sheets into a back buffer, with the creatures and cell effects as
// sprites over it.  DrawView paints the cells and queues the sprites;
// AnimateView paints the sprites and shows the buffer, and runs again on
// every Animator tick so that the two creature layers take turns on top.
//
// Both only note what they paint and make every other change at once; the
// pixels are painted from the note when the field's image is read or shown
// (its OnBeforeShow) or ComposeView runs, so a game nobody watches (a
// replay) skips the painting and a reader sees what painting at once gives.
#include <optional>
#include <string>

#include "platform/types.h"

namespace mv {

struct Game;
class Surface;

inline constexpr int kViewCells = 17;
inline constexpr int kTilePixels = 32;
inline constexpr int kViewPixels = kViewCells * kTilePixels;  // 544
inline constexpr int kSheetColumns = 30;

// Sprite codes: sheet x 10000 + tile.
inline constexpr Integer kSheetFeatures = 0;
inline constexpr Integer kSheetItems = 1;
inline constexpr Integer kSheetMonsters = 2;

// Fixed tiles of the features sheet (each masked picture's mask is the next tile).
inline constexpr Integer kTileBlack = 0;         // a cell never seen; with mask 1, the shade
inline constexpr Integer kTileShadeMask = 1;
inline constexpr Integer kTileCursor = 30;
inline constexpr Integer kTileAlly = 32;
inline constexpr Integer kTilePileOfMany = 78;
inline constexpr Integer kTileRoots = 132;
inline constexpr Integer kTileProne = 136;

// The creature whose traits raise its riding picture higher (16 pixels, not 12).
inline constexpr Long kTraitTallRider = 0x40000;

// One sheet file as a surface; nothing when it is missing or not a bitmap we read.
std::optional<Surface> LoadBitmapDC(Game& g, const std::string& file);

// Loads the three sheets from the game folder and makes the back buffer.  A
// sheet is tried a few times; when one still cannot be read, a message box
// says which, nothing is kept and false comes back: the game start must stop.
bool LoadTileSheets(Game& g);
// Forgets the sheets and the back buffer (the main window's shut-down).
void FreeTileSheets(Game& g);

// Tile `tile` of a sheet at pixel (col x 32 + dx, row x 32 + dy) of the back
// buffer: copied when maskTile is below 0, else the mask ANDed and the tile ORed.
void DrawTile(Game& g, Integer col, Integer row, const Surface& sheet, Integer tile, Integer maskTile,
              Integer dx, Integer dy);
// The same drawing at pixel (0, 0) of another surface (item pictures of the inventory).
void DrawTileAt(Surface& dest, const Surface& sheet, Integer tile, Integer maskTile);

// Redraws the view with (left, top) as its top-left cell, clamped to the map.
void DrawView(Game& g, Integer left, Integer top);

// Draws the sprite lists over the back buffer, puts the other creature layer
// on top next time, and shows the buffer in the map area.
void AnimateView(Game& g);

// Paints what DrawView and AnimateView noted since the last painting (only
// the last redraw and the ticks after it matter) into the back buffer and
// the field.  Reading the back buffer directly needs this first; the field's
// reads run it themselves.
void ComposeView(Game& g);

}  // namespace mv
