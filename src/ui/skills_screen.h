#pragma once
// The skills and talents screen "Умения и Навыки": skill points are spent
// here, one point raising a skill by its learning rate, a talent's cost
// learning it.  Nine skills and nine learnable talents scroll around the
// selected row 5; the selected entry's description comes from SkillInfo.dat.
// Driven by keys only; a replay feeds the same key handler (records 23, 24).
#include <array>
#include <memory>
#include <vector>

#include "platform/forms.h"
#include "platform/types.h"

namespace mv {

struct Game;

struct SkillsForm {
  std::unique_ptr<forms::Form> Form;
  forms::Label* Label1 = nullptr;  // "Умения и Навыки"
  forms::Label* Label2 = nullptr;  // "Навыки"
  forms::Label* Label3 = nullptr;  // "Осталось очков для распределения:"
  forms::Label* Label4 = nullptr;  // "Таланты"
  forms::Label* SpLeftText = nullptr;
  // Rows 1..9 at 0..8; row 5 holds the selection.
  std::array<forms::Label*, 9> skNameText{}, skValueText{}, skRaiseText{};
  std::array<forms::Label*, 9> taNameText{}, taValueText{};
  forms::RichTextBox* Descr = nullptr;
  // The progress strips beside the skill rows; drawn in form coordinates.
  forms::PictureBox* Strips = nullptr;

  Integer SelSlot = 0;   // the selected skill, 1..32
  Integer Mode = 0;      // 0 the skills have the keys, 1 the talents
  Integer SelSlot2 = 0;  // the selected position in TalentList
  // The talents CanLearnTalent accepts, in number order (element 0 unused).
  std::vector<Integer> TalentList{0};
  // How often the window was activated (a second Show of a visible window
  // activates it by hand when the front end did not).
  long Activations = 0;
};

// Where the strips lie on the form: x 266..329, a row's strip from its
// top + 1 to its top + 21.
inline constexpr int kSkillsStripLeft = 266;
inline constexpr int kSkillsStripRight = 329;
inline constexpr int kSkillsRowTop = 64;
inline constexpr int kSkillsRowPitch = 24;
// The top of skill row d (1..9) on the form.
constexpr int SkillsRowTop(int d) { return kSkillsRowTop + (d - 1) * kSkillsRowPitch; }

// Makes the window on first use.
SkillsForm& LoadSkills(Game& g);
// The Skills key: shows the window, which activates it.
void ShowSkills(Game& g);
bool SkillsVisible(const Game& g);
// Form_Activate: the points, Mode 0, the selections kept from the last
// visit (1 the first time), both lists drawn.
void SkillsActivate(Game& g);
// Skills SkID - 4 .. SkID + 4 in rows 1..9, SkID selected.
void RenewInfo(Game& g, Integer SkID);
// Positions TaID - 4 .. TaID + 4 of TalentList in rows 1..9, TaID selected.
void RenewTals(Game& g, Integer TaID);
// Rebuilds TalentList and shows it around the selected position (kept
// within the list).
void ListLearnableTalents(Game& g);
// The number of positions in TalentList.
Integer TalentCount(const Game& g);
// A replayed choice: the list given the keys, its row selected.
void ChooseSkillsRow(Game& g, Integer mode, Integer id);
// The window's keys: Esc, Enter, and the U, D, L, R bindings.
void SkillsKeyDown(Game& g, int KeyCode, int Shift);
// The user closes the window: as Esc.  Never lets the form go.
bool SkillsQueryUnload(Game& g);
// The main window's unloading: the form goes.
void UnloadSkills(Game& g);

}  // namespace mv
