#pragma once
// The main window's controls and shared values that the game core writes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/destroyer.h"
#include "core/points.h"
#include "platform/forms.h"
#include "platform/surface.h"
#include "platform/types.h"

namespace mv {

struct StartForm;
struct InvscreenForm;
struct CharInfoForm;
struct ConfigForm;  // the settings dialog
struct SkillsForm;
// The character name the build configured to switch the debug mode on.
extern const char kBuildDebugName[];

// ActiveWindow: which window should own the keyboard focus.
inline constexpr Byte kWindowMap = 0;
inline constexpr Byte kWindowPrompt = 1;
inline constexpr Byte kWindowInventory = 2;
inline constexpr Byte kWindowCharSheet = 3;
inline constexpr Byte kWindowSkills = 4;

// One queued sprite of the map view: the view cell (column x 100 + row), the
// sprite code (sheet x 10000 + tile) and a pixel shift.
struct SpriteEntry {
  Integer Pos = 0;
  Integer Code = 0;
  Integer DX = 0;
  Integer DY = 0;
  friend bool operator==(const SpriteEntry&, const SpriteEntry&) = default;
};

struct UiState {
  std::unique_ptr<forms::Form> Main;
  forms::PictureBox* Field = nullptr;
  forms::PictureBox* direceiver = nullptr;
  forms::RichTextBox* MsgField = nullptr;
  forms::RichTextBox* StatusBar = nullptr;
  forms::TextBox* NumberInput = nullptr;
  forms::ListBox* ChatList = nullptr;
  forms::Label* ChatText = nullptr;
  forms::Timer* Timer1 = nullptr;
  forms::Timer* Animator = nullptr;
  forms::Label* Kabzda = nullptr;
  forms::Label* Label1 = nullptr;
  forms::Label* Label2 = nullptr;
  forms::Label* Label3 = nullptr;
  forms::Label* HPText = nullptr;
  forms::Label* PPText = nullptr;
  forms::Label* HPDrainText = nullptr;
  forms::Label* PPDrainText = nullptr;
  forms::Label* MoneyText = nullptr;
  forms::Label* ExpText = nullptr;
  forms::Label* LevelText = nullptr;
  // The captions in front of the values: "HP:", "PP:", "Exp:", "УРОВЕНЬ", "Деньги:".
  forms::Label* Label4 = nullptr;
  forms::Label* Label5 = nullptr;
  forms::Label* Label7 = nullptr;
  forms::Label* Label8 = nullptr;
  forms::Label* Label9 = nullptr;

  forms::MenuEntry* newgame = nullptr;
  forms::MenuEntry* configbtn = nullptr;
  forms::MenuEntry* Hiscorebtn = nullptr;
  forms::MenuEntry* mAbout = nullptr;

  // "0": a click on the answer list closes it; "1": the list stays open.
  std::string ChatListTag = "0";

  // 0 until a game has been started, loaded or replayed; -1 from then on.
  Integer GameRunning = 0;
  // -1 once the running game was saved: unloading then writes no record.
  Integer SavedFlag = 0;
  Byte ActiveWindow = kWindowMap;

  // The secondary windows hand the focus to themselves through these when the
  // prompt control is told to route it (empty while a window does not exist).
  std::function<void()> FocusInventory;
  std::function<void()> FocusCharSheet;
  std::function<void()> FocusSkills;

  // A close that came while a question or a pause waited: it is acted on once
  // the event handler that waited has returned.
  bool ClosePending = false;
  // The last typed question's wait ended with nothing entered in its box:
  // left open as the game ended or the program stopped (a replay's "no" for
  // that), or shut by a close that came during the wait.
  bool TypedAnswerDropped = false;
  // The close ended the answer wait now running (set by the close, cleared as
  // each wait starts): that wait's answer is "no", whether or not an earlier
  // close is already pending.
  bool CloseEndedWait = false;
  // The window has run its unloading; nothing of the game runs after it.
  bool Unloaded = false;

  // The view's top-left cell as last drawn, and how often it was drawn.
  Integer ViewLeft = 0;
  Integer ViewTop = 0;
  long DrawCount = 0;

  // The data archive the game starts unpack (found beside the executable).
  std::filesystem::path DataArchivePath;

  // The three tile sheets and the view's back buffer; empty before the
  // first game start.
  Surface FeatureSheetDC;
  Surface ItemSheetDC;
  Surface MonsterSheetDC;
  Surface BackBufferDC;
  // The sprites of the last DrawView: two creature layers that take turns
  // on top, and the cell effects always drawn above both.
  std::vector<SpriteEntry> SpriteLayer1;
  std::vector<SpriteEntry> SpriteLayer2;
  std::vector<SpriteEntry> EffectSprites;
  // 0 before the first animation, then 1 or 2: 2 draws layer 2 first.
  Byte AnimPhase = 0;
  // What the map field holds since the view was last copied to it, one
  // value per view cell (column x 17 + row): the tiles painted there and
  // whether a sprite reached into it.  A redraw copies only the cells whose
  // value changed or that a sprite covers, now or then; a full copy of
  // 544 x 544 pixels per ray step is most of a monster turn.  Whatever else
  // draws on the field clears ShownValid.
  std::array<std::uint64_t, 17 * 17> ShownPaint{};
  bool ShownValid = false;
  const Pixel* ShownPixels = nullptr;  // the field's pixels the values are of
  // The same of the back buffer since the last redraw: a cell whose value
  // stays and that no sprite covers is not painted again.
  std::array<std::uint64_t, 17 * 17> BackPaint{};
  bool BackValid = false;
  const Pixel* BackPixels = nullptr;
  // The corners of a bouncing ray (x1, y1, x2, y2, ... from element 1) and
  // the colour it is drawn in (red in the low byte), set by whoever fires it.
  IdList RayPath;
  Long RayColor = 0;
  // The traps' attack object (one slot), made with its reports at the game start.
  std::unique_ptr<Destroyer> Trap;

  // The end of a run (endgame): run once at the start of the unloading,
  // before the end-of-game record changes the attack object and the level
  // files go.  Only the headless runner sets it, to take its digest and dump.
  std::function<void()> BeforeUnload;
  // ---- The start screen and the game start ----
  // The start screen once "Новая игра" made it; a start or its close box
  // only puts it away, and it goes with the main window.
  std::shared_ptr<StartForm> StartScreen;
  // The name that switches the debug mode on; empty matches no name.
  std::string DebugName = kBuildDebugName;
  // Told each step of a game start as it begins.
  std::function<void(std::string_view step)> OnStartStep;

  // ---- The map view's late painting ----
  // DrawView and AnimateView note what they would paint; the pixels are
  // made from the note only when the field or the back buffer is read or
  // shown (ComposeView), so redraws nobody looks at cost no painting.
  struct ViewNote {
    bool Draw = false;     // a redraw not yet painted
    bool Animate = false;  // animation ticks since it (or since the last painting)
    Byte DrawPhase = 0;     // AnimPhase as the redraw found it
    Byte AnimatePhase = 0;  // AnimPhase as the last tick found it
    std::array<std::uint64_t, 17 * 17> Paint{};  // the cells' values at the redraw
    std::vector<SpriteEntry> Layer1, Layer2, Effects;
    IdList Ray;  // the ray as it stood, with the origin it is drawn from
    Long RayColor = 0;
    Integer Left = 0, Top = 0;
  };
  ViewNote PendingView;
  long ViewCompositions = 0;                 // paintings made from a note
  forms::PictureBox* ViewHookedField = nullptr;  // the field whose reads paint the note

  // ---- The inventory window ----
  // Made at its first opening; it goes with the main window.
  std::shared_ptr<InvscreenForm> Invscreen;
  // ---- The character sheet ----
  // Made at its first showing; it goes with the main window.
  std::shared_ptr<CharInfoForm> CharInfo;
  // ---- The settings dialog ----
  // Made at its first showing; it goes with the main window.
  std::shared_ptr<ConfigForm> Config;
  // ---- The skills and talents screen ----
  // Made at its first showing; it goes with the main window.
  std::shared_ptr<SkillsForm> Skills;

  // ---- The table console over the map ----
  // The high-score table before a game, the cast menu and a spell book's
  // page during one (ui/console.h).
  struct ConsoleTable {
    forms::Panel* Panel = nullptr;
    // The grid's cells, row by row; element 0 stays for the program's run,
    // the others come with a layout and go with the next Clear.
    std::vector<forms::Label*> Label;
    Byte NumRow = 0, NumCol = 0;
    // The high-score table: the first record shown (1, 11, ... 91).  The cast
    // menu: the AbilityOrder position of the next ability to show, 0 none.
    Integer VVV = 0;
    // The cast menu: where the page shown last began.
    Integer VVV2 = 0;
    // 1 the cast menu, 2 a spell book's page.
    Byte Mode = 0;
    // A spell book's page: the book's pack slot when casting from it, 0 when
    // learning from it.
    Integer ItemP = 0;
    // One value per row of the page on the screen (-1 an empty row).
    std::vector<Integer> RowValues;
    // Each row's texts as the page gave them, colour prefixes included.
    std::vector<std::vector<std::string>> RowTexts;
    Integer RowHeight = 0;
    // The key code 48..57 of a digit pressed before a letter; 0 none.
    Integer PendingDigit = 0;
    // Set while the console moves the focus away itself (Esc, a use), so
    // that the move is no lost focus.
    bool OwnMove = false;
  };
  ConsoleTable Con;

  // ---- The replay ----
  // True while PlayDemo runs: a Space during one of its pauses only toggles
  // DemoPause, so that one loop reads the recording.
  bool DemoPlaying = false;
};

}  // namespace mv
