#include "ui/console.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/demo_file.h"
#include "core/game.h"
#include "core/messages.h"
#include "platform/text.h"
#include "world/ability_use.h"

namespace mv::con {

namespace {

constexpr Integer kKeyEsc = 27;
constexpr Integer kKeyDigit0 = 48;
constexpr Integer kKeyDigit9 = 57;
constexpr Integer kKeyFirstLetter = 65;  // A
constexpr Integer kKeyLastLetter = 83;   // S
constexpr Integer kShiftOnly = 1;
constexpr Byte kRecordConsoleKey = 25;
constexpr Byte kRecordConsoleEsc = 26;
// The grid fills the map's 544 pixels: rows share 538 of them with a gap of
// 6 below each, the last column reaches the right edge.
constexpr int kGridHeight = 538;
constexpr int kRowGap = 6;
constexpr int kRowPitchExtra = 5;
constexpr int kGridRight = 544;
// The console lies over the map with the map's position and size.
constexpr forms::Rect kConsoleRect{19, 100, 544, 544};
// The cells: the monospaced font on black, small enough for a row of 20
// pixels and the chance words within their 99.
constexpr const char* kCellFont = "Fixedsys";
constexpr int kCellPoints = 9;
constexpr forms::Rgb kBlack{0, 0, 0};
constexpr forms::Rgb kWhite{255, 255, 255};

// The message colours a cell's "|" prefix may name.
constexpr std::span<const ColourCode> kPrefixes = std::span(kColourCodes).first<kCellColourCodes>();

UiState::ConsoleTable& Con(Game& g) { return g.ui.Con; }

void StyleCell(forms::Label& l) {
  l.SetFont(kCellFont, kCellPoints);
  l.SetBackColor(kBlack);
  l.SetForeColor(kWhite);
}

// The console moves the focus away itself: no lost focus comes of it.
struct OwnMove {
  explicit OwnMove(Game& g) : con(g.ui.Con), was(con.OwnMove) { con.OwnMove = true; }
  ~OwnMove() { con.OwnMove = was; }
  UiState::ConsoleTable& con;
  bool was;
};

void EmptyMessageField(Game& g) {
  if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();
}

void FocusMap(Game& g) {
  if (g.ui.Field != nullptr) g.ui.Field->Focus();
}

void Hide(Game& g) {
  if (Con(g).Panel != nullptr) Con(g).Panel->SetVisible(false);
}

// Esc: the field emptied, the map focused, the console hidden, and the
// close recorded.
void Close(Game& g) {
  {
    const OwnMove own(g);
    EmptyMessageField(g);
    FocusMap(g);
    Hide(g);
  }
  const Byte rec[1] = {kRecordConsoleEsc};
  WriteDemoCommand(g, std::span<const Byte>(rec, 1));
}

bool KnownAbility(const Game& g, Integer a) {
  return a >= 1 && a <= kAbilityCount && g.records.AbilityTable[static_cast<std::size_t>(a)].State != 0;
}

// A digit pressed before the letter binds the letter's ability to it.  A
// hotkey casts from memory, so an ability not known is never bound (a
// book's unlearned spell would be cast without the book for ever).
void Bind(Game& g, Integer c) {
  UiState::ConsoleTable& k = Con(g);
  const Integer code = k.PendingDigit;
  k.PendingDigit = 0;
  if (!KnownAbility(g, c)) return;
  // Recorded, so that a replay ends with the same hotkeys.
  BindHotkey(g, static_cast<Byte>(code - kKeyDigit0), c);
  if (k.Mode == kBookPage) {
    Bugaga2(g);
  } else {
    k.VVV = k.VVV2;
    Bugaga(g);
  }
}

void Cast(Game& g, Integer c) {
  PutAwayForCast(g);
  UseAbility(g, c, Con(g).ItemP);
}

void Learn(Game& g, Integer KeyCode, Integer c) {
  std::array<Byte, 3> rec{kRecordConsoleKey, static_cast<Byte>(KeyCode & 0xFF),
                          static_cast<Byte>((static_cast<std::uint16_t>(KeyCode) >> 8) & 0xFF)};
  WriteDemoCommand(g, std::span<const Byte>(rec));
  EmptyMessageField(g);
  Ability& a = g.records.AbilityTable[static_cast<std::size_t>(c)];
  const int skill = a.Skill <= kSkillCount ? static_cast<int>(g.records.SkillTable[a.Skill].Level) : 0;
  PlayerData& p = g.player;
  if (skill < 2 * a.Level - 1) {
    ShowMessage(g, "Ты не можешь пока выучить это заклинание.", 0);
  } else if (a.State != 0) {
    ShowMessage(g, "Ты и так знаешь это заклинание!", 0);
  } else if (p.SCSkill + p.SpellCap - p.Spells < a.Level) {
    ShowMessage(g, "Ты не можешь пока знать так много заклинаний!", 0);
  } else {
    ShowMessage(g, "Ты выучил заклинание \"" + text::TrimRight(a.Name) + "\"", 0);
    a.State = 2;
    p.Spells = static_cast<Integer>(p.Spells + a.Level);
  }
}

}  // namespace

CellText SplitCellText(std::string_view s) {
  if (s.empty() || s[0] != '|') return {std::string(s), kWhite};
  CellText out{text::Mid(s, 2), std::nullopt};
  if (s.size() >= 2) {
    for (const ColourCode& p : kPrefixes)
      if (p.letter == s[1]) out.color = p.rgb;
  }
  return out;
}

void Create(Game& g) {
  UiState::ConsoleTable& k = Con(g);
  if (g.ui.Main == nullptr || k.Panel != nullptr) return;
  k.Panel = &g.ui.Main->AddPanel(kConsoleRect);
  k.Panel->SetBackColor(kBlack);
  k.Panel->SetVisible(false);
  forms::Label& zero = k.Panel->AddLabel({0, 0, kConsoleRect.width, 0});
  StyleCell(zero);
  k.Label.assign(1, &zero);
  k.Panel->OnKeyDown([&g](int key, int shift) {
    UserControl_KeyDown(g, static_cast<Integer>(key), static_cast<Integer>(shift));
  });
}

bool Visible(const Game& g) { return g.ui.Con.Panel != nullptr && g.ui.Con.Panel->Visible(); }

void Clear(Game& g) {
  UiState::ConsoleTable& k = Con(g);
  if (k.Panel == nullptr || k.Label.empty()) return;
  for (std::size_t i = 1; i < k.Label.size(); ++i) k.Panel->RemoveLabel(*k.Label[i]);
  k.Label.resize(1);
}

void SetTabl(Game& g, Byte NumRow, Byte NumCol, std::initializer_list<Integer> Coord) {
  UiState::ConsoleTable& k = Con(g);
  if (k.Panel == nullptr || NumRow == 0 || NumCol == 0 || Coord.size() != NumCol) return;
  // A layout never stacks on another: whatever is left goes first.
  Clear(g);
  k.NumRow = NumRow;
  k.NumCol = NumCol;
  k.RowHeight = static_cast<Integer>((kGridHeight - kRowGap * NumRow) / NumRow);
  k.RowValues.assign(NumRow, 0);
  k.RowTexts.assign(NumRow, std::vector<std::string>(NumCol));
  const std::vector<Integer> x(Coord);
  for (int r = 0; r < NumRow; ++r) {
    for (int c = 0; c < NumCol; ++c) {
      const int right = c + 1 < NumCol ? x[static_cast<std::size_t>(c + 1)] : kGridRight;
      const forms::Rect cell{x[static_cast<std::size_t>(c)], (k.RowHeight + kRowPitchExtra) * r,
                             right - x[static_cast<std::size_t>(c)], k.RowHeight};
      if (r == 0 && c == 0) {
        k.Label[0]->SetBounds(cell);
      } else {
        forms::Label& l = k.Panel->AddLabel(cell);
        StyleCell(l);
        k.Label.push_back(&l);
      }
      k.Label.back()->SetVisible(true);
    }
  }
}

void Row(Game& g, Byte Num, Integer Vall, const std::vector<std::string>& Sss) {
  UiState::ConsoleTable& k = Con(g);
  if (Num >= k.NumRow || Sss.size() != k.NumCol) return;
  k.RowValues[Num] = Vall;
  k.RowTexts[Num] = Sss;
  for (std::size_t c = 0; c < Sss.size(); ++c) {
    forms::Label& cell = *k.Label[Num * static_cast<std::size_t>(k.NumCol) + c];
    const CellText t = SplitCellText(Sss[c]);
    if (t.color) cell.SetForeColor(*t.color);
    cell.SetCaption(t.text);
  }
}

Integer ColVal(const Game& g, Byte Num) {
  const UiState::ConsoleTable& k = g.ui.Con;
  return Num < k.RowValues.size() ? k.RowValues[Num] : Integer{-1};
}

void Display(Game& g) {
  UiState::ConsoleTable& k = Con(g);
  if (k.Panel == nullptr) return;
  k.Panel->SetVisible(true);
  k.Panel->Focus();
}

void UserControl_KeyDown(Game& g, Integer KeyCode, Integer Shift) {
  CoreState& c = g.core;
  UiState::ConsoleTable& k = Con(g);
  // 1. A replay's console takes only the replay's keys.
  if (c.DemoMode == 2 && c.SyntheticKey == 0) return;
  const bool inGame = g.ui.GameRunning != 0;
  // 2.
  if (KeyCode == kKeyEsc) return Close(g);
  // 3-4. The bindings are matched without modifiers, so a binding with one
  // never matches the bare code.
  if (KeyCode == g.settings.KeyBinding("U")) {
    if (inGame) {
      // From a book page the key goes to the cast menu as the Cast key
      // does: a page kept in book mode would cast "from the book" or learn.
      if (k.Mode == kBookPage) return OpenCastMenu(g);
      k.VVV = NextAva(g, 0);
      Bugaga(g);
    } else if (k.VVV > 10) {
      k.VVV = static_cast<Integer>(k.VVV - 10);
      HighScore(g);
    }
    return;
  }
  if (KeyCode == g.settings.KeyBinding("D")) {
    if (inGame) {
      if (k.Mode != kBookPage && k.VVV != 0) Bugaga(g);
    } else if (k.VVV < 91) {
      k.VVV = static_cast<Integer>(k.VVV + 10);
      HighScore(g);
    }
    return;
  }
  // 5. Letters act only on an ability page, and only on its rows.
  if (KeyCode >= kKeyFirstLetter && KeyCode <= kKeyLastLetter) {
    if (!inGame) return;
    const Integer row = static_cast<Integer>(KeyCode - (kKeyFirstLetter - 1));
    if (row >= k.NumRow) return;
    const Integer ability = ColVal(g, static_cast<Byte>(row));
    if (ability < 1 || ability > kAbilityCount) return;
    if (Shift == kShiftOnly) return ShowDescription(g, ability);
    if (k.Mode != kBookPage || k.ItemP != 0) {
      if (k.PendingDigit != 0) return Bind(g, ability);
      return Cast(g, ability);
    }
    return Learn(g, KeyCode, ability);
  }
  // 6.
  if (KeyCode >= kKeyDigit0 && KeyCode <= kKeyDigit9) k.PendingDigit = KeyCode;
}

void Label_KeyDown(Game& g, Integer /*Index*/, Integer KeyCode, Integer Shift) {
  UserControl_KeyDown(g, KeyCode, Shift);
}

void LostFocus(Game& g) {
  UiState::ConsoleTable& k = Con(g);
  if (k.OwnMove || !Visible(g)) return;
  {
    const OwnMove own(g);
    Hide(g);
    // The map takes the keys back unless another control took them.
    const UiState& ui = g.ui;
    const bool elsewhere = (ui.direceiver != nullptr && ui.direceiver->HasFocus()) ||
                           (ui.NumberInput != nullptr && ui.NumberInput->HasFocus());
    if (ui.Main != nullptr && ui.Main->Enabled() && !elsewhere) FocusMap(g);
    // During a game it closes as Esc does, unless a prompt took the keys
    // and its question stands in the field.
    if (ui.GameRunning != 0 && !elsewhere) EmptyMessageField(g);
  }
  // During a game the close is recorded as Esc's, so a replay closes it too.
  if (g.ui.GameRunning != 0) {
    const Byte rec[1] = {kRecordConsoleEsc};
    WriteDemoCommand(g, std::span<const Byte>(rec, 1));
  }
}

void LayOutHighScores(Game& g) { SetTabl(g, kScoreRows, 3, {1, 23, 68}); }

void LayOutAbilities(Game& g) {
  Clear(g);
  SetTabl(g, kAbilityRows, kAbilityCols, {5, 20, 40, 300, 410, 445});
}

void OpenHighScores(Game& g) {
  EmptyMessageField(g);
  ShowMessage(g, "Стрелками можно прокручивать таблицу.", kMsgNoLog);
  Con(g).VVV = 1;
  HighScore(g);
  Display(g);
}

void OpenCastMenu(Game& g) {
  UiState::ConsoleTable& k = Con(g);
  EmptyMessageField(g);
  k.Mode = kCastMenu;
  k.ItemP = 0;
  ShowMessage(g, "|yA..S |q - использовать заклинание\r\n", kMsgNoLog);
  ShowMessage(g, "|y0..9, потом A..S |q - установить горячую клавишу\r\n", kMsgNoLog);
  ShowMessage(g, "|yShift + A..S |q - информация о навыке", kMsgNoLog);
  k.VVV = NextAva(g, 0);
  Bugaga(g);
  Display(g);
}

void OpenBookPage(Game& g, Integer ItemP) {
  UiState::ConsoleTable& k = Con(g);
  EmptyMessageField(g);
  k.Mode = kBookPage;
  k.ItemP = ItemP;
  // A digit pressed on an earlier page binds nothing here.
  k.PendingDigit = 0;
  Bugaga2(g);
  Display(g);
}

// A letter casts with the console put away first: the field emptied, the
// map focused, the console hidden (its record is the ability's own).
void PutAwayForCast(Game& g) {
  const OwnMove own(g);
  EmptyMessageField(g);
  FocusMap(g);
  Hide(g);
}

}  // namespace mv::con
