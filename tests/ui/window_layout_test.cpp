// The windows the map's keys open lay their controls side by side: none
// covers another, so every caption and value can be read (a description
// box laid over the points line hid half of it under GTK).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/char_sheet.h"
#include "ui/map_keys.h"
#include "ui/skills_screen.h"
#include "world/map_actions.h"

namespace mv {
namespace {

// A printed name with a copy of the bounds, so the pair check needs no form and no control type.
struct Placed {
  std::string name;
  forms::Rect at;
};

// Both the control type and the length come from the array, so label, text and image rows share
// this helper. A null slot is skipped but still counts: if only slot 0 is null, the first entry is
// named "[1]", matching the array index.
template <class Control, std::size_t N>
void AddRows(std::vector<Placed>& out, const std::string& name, const std::array<Control*, N>& rows) {
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i] != nullptr) out.push_back({name + "[" + std::to_string(i) + "]", rows[i]->Bounds()});
}

// The comparisons are strict, so controls that merely touch do not overlap: with lefts 0 and 10
// and widths 10, 10 < 0 + 10 fails. A rectangle of zero size strictly inside another still counts
// as overlapping.
bool Overlap(const forms::Rect& a, const forms::Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Bounds are compared as they stand, so the controls in one list must share an origin. Visibility
// plays no part.
void ExpectNoneCoversAnother(const std::vector<Placed>& controls) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // Starting at i + 1 takes each pair once and never sets a control against itself.
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const forms::Rect &a = controls[i].at, &b = controls[j].at;
      // EXPECT rather than ASSERT lets one run report every clash.
      EXPECT_FALSE(Overlap(a, b)) << controls[i].name << " {" << a.left << ", " << a.top << ", " << a.width << ", "
                                  << a.height << "} and " << controls[j].name << " {" << b.left << ", " << b.top
                                  << ", " << b.width << ", " << b.height << "}";
    }
  }
}

struct Windows : ::testing::Test, test::MapWorld {
  Windows() {
    // No start screen runs here, so the state of a running game is set by hand.
    g.ui.GameRunning = -1;
    p.Name = "Тест";
    p.Class = 1;
    p.Race = 1;
  }
  // Calls the map's key handler directly, with no event queue to pump, so the tests can look for
  // the form as soon as this returns.
  void Press(Integer key, Integer shift) { Field_KeyDown(g, key, shift); }
};

TEST_F(Windows, TheSkillsScreensControlsLieSideBySide) {
  Press(65, 1);  // Shift+A
  ASSERT_TRUE(g.ui.Skills);
  const SkillsForm& s = *g.ui.Skills;
  // Only controls listed here or added below are compared; a new control on the form must be added
  // by hand.
  std::vector<Placed> c = {{"Label1", s.Label1->Bounds()}, {"Label2", s.Label2->Bounds()},
                           {"Label3", s.Label3->Bounds()}, {"Label4", s.Label4->Bounds()},
                           {"SpLeftText", s.SpLeftText->Bounds()}, {"Descr", s.Descr->Bounds()},
                           {"Strips", s.Strips->Bounds()}};
  AddRows(c, "skNameText", s.skNameText);
  AddRows(c, "skValueText", s.skValueText);
  AddRows(c, "skRaiseText", s.skRaiseText);
  AddRows(c, "taNameText", s.taNameText);
  AddRows(c, "taValueText", s.taValueText);
  ExpectNoneCoversAnother(c);
}

TEST_F(Windows, TheCharacterSheetsControlsLieSideBySide) {
  // Without Shift, 50 is a plain digit, which calls its bound ability.
  Press(50, 1);  // Shift+2
  ASSERT_TRUE(g.ui.CharInfo);
  const CharInfoForm& s = *g.ui.CharInfo;
  std::vector<Placed> c = {
      {"Label1", s.Label1->Bounds()},       {"NameText", s.NameText->Bounds()},
      {"Label2", s.Label2->Bounds()},       {"RaceText", s.RaceText->Bounds()},
      {"Label4", s.Label4->Bounds()},       {"ClassText", s.ClassText->Bounds()},
      {"Label6", s.Label6->Bounds()},       {"Label5", s.Label5->Bounds()},
      {"Label12", s.Label12->Bounds()},     {"Label11", s.Label11->Bounds()},
      {"SpeedText", s.SpeedText->Bounds()}, {"Label15", s.Label15->Bounds()},
      {"SpellsText", s.SpellsText->Bounds()}, {"Label9", s.Label9->Bounds()},
      {"EvasionText", s.EvasionText->Bounds()}, {"Label10", s.Label10->Bounds()},
      {"ShieldText", s.ShieldText->Bounds()}, {"Label13", s.Label13->Bounds()},
      {"TotWeightText", s.TotWeightText->Bounds()}, {"Label14", s.Label14->Bounds()},
      {"MaxWeightText", s.MaxWeightText->Bounds()}, {"Label20", s.Label20->Bounds()}};
  // Label3 and Label21 are arrays, unlike the labels listed above, so they go through AddRows.
  AddRows(c, "Label3", s.Label3);
  AddRows(c, "AtrNatText", s.AtrNatText);
  AddRows(c, "AtrTotText", s.AtrTotText);
  AddRows(c, "ResName", s.ResName);
  AddRows(c, "ResText", s.ResText);
  AddRows(c, "ResImg", s.ResImg);
  AddRows(c, "ResSpcName", s.ResSpcName);
  AddRows(c, "ResSpcText", s.ResSpcText);
  AddRows(c, "Label21", s.Label21);
  AddRows(c, "DmgText", s.DmgText);
  AddRows(c, "DmgTypeImg", s.DmgTypeImg);
  AddRows(c, "ToHitText", s.ToHitText);
  ExpectNoneCoversAnother(c);
}

}  // namespace
}  // namespace mv
