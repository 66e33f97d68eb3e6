#pragma once
// The table console `Con` over the map: a grid of coloured text cells laid
// out on demand.  It shows the high-score table before a game, and the cast
// menu and a spell book's page during one; its keys page the tables, print
// the ability descriptions, bind the digit hotkeys, use abilities and learn
// spells.  Its state is UiState::Con.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.h"
#include "platform/types.h"

namespace mv {

struct Game;

namespace con {

// The two layouts: the high-score grid (start-up) and the ability grid
// (every game start).
inline constexpr Byte kScoreRows = 10;
inline constexpr Byte kAbilityRows = 20;
inline constexpr Byte kAbilityCols = 6;
// The modes of the page during a game.
inline constexpr Byte kCastMenu = 1;
inline constexpr Byte kBookPage = 2;

// A cell text as the cell shows it: without a leading "|" and its letter,
// and the colour the letter names (none for a letter the table lacks, which
// leaves the cell's colour; white for a text without the prefix).
struct CellText {
  std::string text;
  std::optional<forms::Rgb> color;
};
CellText SplitCellText(std::string_view s);

// Makes the console's panel over the map with its cell 0, hidden.
void Create(Game& g);
bool Visible(const Game& g);
// What a letter does before it casts: the field emptied, the map focused,
// the console hidden.  The replay of a cast does it too.
void PutAwayForCast(Game& g);

// Unloads every cell but cell 0.
void Clear(Game& g);
// Lays the grid out: NumRow rows of NumCol cells at the given x positions.
void SetTabl(Game& g, Byte NumRow, Byte NumCol, std::initializer_list<Integer> Coord);
// Fills row Num: its value and one text per column.  A row outside the
// layout, or texts that are not one per column, change nothing.
void Row(Game& g, Byte Num, Integer Vall, const std::vector<std::string>& Sss);
// RowValues(Num); -1 outside the layout.
Integer ColVal(const Game& g, Byte Num);
// Shows the console and gives it the keys.
void Display(Game& g);

// The high-score page from record VVV.
void HighScore(Game& g);
// The cast-menu page from AbilityOrder position VVV.
void Bugaga(Game& g);
// The page of the spell book whose kind is in WorkKind.
void Bugaga2(Game& g);
// The word the chance column shows for a success threshold t (1..200):
// one for each step of 20, the lowest also for the first step.
std::string ChanceWord(const Game& g, Integer t);
// The first AbilityOrder position after bej whose ability is known; 0 none.
Integer NextAva(const Game& g, Integer bej);

// Prints the description of ability n from MagInfo.dat, section "[NNN]",
// line by line up to its "#", none of it logged.  The lines that would make
// the message field page are left out: nobody could answer a more-prompt
// while the console holds the keys.
void ShowDescription(Game& g, Integer n);

// The console's key handler (the replay feeds it too).
void UserControl_KeyDown(Game& g, Integer KeyCode, Integer Shift);
// A key in any cell.
void Label_KeyDown(Game& g, Integer Index, Integer KeyCode, Integer Shift);

// The console lost the focus: during a game it closes as Esc does (the
// recording then shows the close), before one it only hides.
void LostFocus(Game& g);

// The callers' openings.
// The high-score grid, laid out at start-up and not filled.
void LayOutHighScores(Game& g);
// The ability grid, laid out at every game start.
void LayOutAbilities(Game& g);
// The menu entry: the table from its first record, with the arrows' hint.
void OpenHighScores(Game& g);
// The Cast key: the help lines and the first page of the known abilities.
void OpenCastMenu(Game& g);
// A spell book's page: for learning (ItemP 0) or for casting from the book
// in pack slot ItemP.  WorkKind holds the book's kind.
void OpenBookPage(Game& g, Integer ItemP);

}  // namespace con
}  // namespace mv
