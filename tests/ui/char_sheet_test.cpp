/*
 * Opens the character sheet through the map's key handler, as a player would, and reads the
 * captions, colours and visibility of its labels. The tests set the player's values first, because
 * the sheet shows what it found when it was last drawn; a later change needs a redraw. The sheet
 * has two views: the values the player knows, and in debug mode the true ones, with what
 * unidentified items add.
 */
#include "ui/char_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "player/player.h"
#include "ui/map_keys.h"
#include "ui/resource_pictures.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::MapWorld;

constexpr int kEnter = 13, kEsc = 27;

struct Sheet : MapWorld {
  Sheet() {
    g.ui.GameRunning = -1;
    p.Name = "Тест";
    // The number picks the string: class 1 is string 101 and race 1 is string 121.
    p.Class = 1;
    p.Race = 1;
  }
  // The returned form stays valid when the sheet is hidden and opened again.
  CharInfoForm& Open() {
    Integer k = 50, s = 1;  // Shift+2
    Field_KeyDown(g, k, s);
    return *g.ui.CharInfo;
  }
};

struct CharSheetTest : ::testing::Test, Sheet {};

// The cast holds because the tests run on the headless front end, whose labels can tell their
// colour.
forms::Rgb Colour(const forms::Label* l) { return static_cast<const headless::Label*>(l)->ForeColor(); }

TEST_F(CharSheetTest, TheInfoKeyShowsTheKnownValuesAndLooksChangeNothing) {
  // Not the first slot, so the check below can tell a restored slot from one reset to 0.
  p.Weapon.CW = 1;
  for (int a = 0; a < kAtrCount; ++a) p.Atr(a, kAtrBase, 10);
  p.Atr(kAtrST, kAtrMagic, -2);  // weakened: the total below its base
  CharInfoForm& s = Open();
  EXPECT_TRUE(s.Form->Visible());
  EXPECT_EQ(s.Form->Caption(), "Информация о персонаже");
  EXPECT_EQ(g.ui.ActiveWindow, kWindowCharSheet);
  EXPECT_EQ(s.NameText->Caption(), "Тест");
  EXPECT_EQ(s.RaceText->Caption(), g.strings.Get(121));
  EXPECT_EQ(s.ClassText->Caption(), g.strings.Get(101));
  EXPECT_EQ(s.Label3[0]->Caption(), g.strings.Get(190));
  EXPECT_EQ(s.AtrTotText[kAtrST]->Caption(), std::to_string(p.Atr(kAtrST, kAtrTotal)));
  EXPECT_EQ(Colour(s.AtrTotText[kAtrST]), (forms::Rgb{192, 0, 0}));
  EXPECT_EQ(Colour(s.AtrTotText[kAtrIN]), (forms::Rgb{128, 255, 128}));
  EXPECT_EQ(s.TotWeightText->Caption(), std::to_string(p.Weight()) + "s");
  // Walking the weapon slots puts the one in use back; the stats mode is off again.
  EXPECT_EQ(p.Weapon.CW, 1);
  // Drawing switches this mode on for a while; left on, it would affect what comes after.
  EXPECT_EQ(g.core.FakeStatsMode, 0);
  EXPECT_TRUE(g.core.DemoChannel.empty());
}

TEST_F(CharSheetTest, ResistancesAreColouredBySignAndAShieldOfZeroIsHidden) {
  // Resistances count from 1 and their labels from 0, so Res(1) shows in ResText[0]. The third
  // stays 0 and gets the neutral colour.
  p.Res(1, -5);
  p.Res(2, 7);
  CharInfoForm& s = Open();
  EXPECT_EQ(s.ResText[0]->Caption(), "-5");
  EXPECT_EQ(Colour(s.ResText[0]), (forms::Rgb{192, 0, 0}));
  EXPECT_EQ(Colour(s.ResText[1]), (forms::Rgb{128, 255, 128}));
  EXPECT_EQ(Colour(s.ResText[2]), (forms::Rgb{255, 224, 192}));
  EXPECT_EQ(s.ResSpcText[0]->Caption(), std::to_string(p.ResSpc(1)) + "%");
  ASSERT_EQ(p.Shield(), 0);
  EXPECT_FALSE(s.Label10->Visible());
  EXPECT_FALSE(s.ShieldText->Visible());
  // Free spell capacity never shows below 0.
  p.Spells = 500;
  // The sheet is already open, so the new value shows only after a redraw.
  DrawCharSheet(g);
  EXPECT_EQ(s.SpellsText->Caption(), "0");
}

TEST_F(CharSheetTest, DebugModesEnterShowsWhatUnidentifiedItemsAdd) {
  // An unidentified ring's +3 strength: in the total, but hidden from the player.
  p.Atr(kAtrST, kAtrEquipment, 3);
  // The same 3 is entered as hidden, which the known view takes off the total again.
  p.Atr(kAtrST, kAtrHidden, 3);
  const Integer shown = p.Atr(kAtrST, kAtrTotal) - 3;
  CharInfoForm& s = Open();
  EXPECT_EQ(s.AtrTotText[kAtrST]->Caption(), std::to_string(shown));
  // Outside debug mode Enter does nothing.
  CharInfoKeyDown(g, kEnter, 0);
  EXPECT_EQ(s.AtrTotText[kAtrST]->Caption(), std::to_string(shown));
  g.core.DebugMode = 1;
  CharInfoKeyDown(g, kEnter, 0);
  // False while the true values are shown; opening the sheet sets it back.
  EXPECT_FALSE(s.FK);
  EXPECT_EQ(s.AtrTotText[kAtrST]->Caption(), std::to_string(shown + 3));
  // The next Info key shows the known values again.
  CharInfoKeyDown(g, kEsc, 0);
  EXPECT_FALSE(s.Form->Visible());
  EXPECT_EQ(g.ui.ActiveWindow, kWindowMap);
  Open();
  EXPECT_TRUE(s.FK);
  EXPECT_EQ(s.AtrTotText[kAtrST]->Caption(), std::to_string(shown));
}

TEST_F(CharSheetTest, ASlotWithoutDamageShowsEmptyCells) {
  p.Weapon.CW = 2;
  p.Weapon.Clear();  // no launcher
  p.Weapon.CW = 0;
  p.Weapon.SetDamage(0, 2, 5, 3);
  CharInfoForm& s = Open();
  // Each slot has four damage cells, so slot 2 owns 2 * 4 = 8 to 11.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.DmgText[8 + k]->Caption(), "") << k;
  EXPECT_EQ(s.ToHitText[2]->Caption(), "");
  g.core.DebugMode = 1;
  CharInfoKeyDown(g, kEnter, 0);  // the true values: the attack object's own
  EXPECT_EQ(s.DmgText[0]->Caption(), "2-5");
  EXPECT_EQ(s.ToHitText[0]->Caption(), std::to_string(p.Weapon.ToHit() - p.FTH()));
}

TEST_F(CharSheetTest, TheCloseBoxHidesTheSheetAndTheMapTakesTheKeys) {
  CharInfoForm& s = Open();
  // The close is only queued here; PumpEvents delivers it.
  fe.PushClose();
  fe.PumpEvents();
  EXPECT_FALSE(s.Form->Visible());
  EXPECT_EQ(g.ui.ActiveWindow, kWindowMap);
}

TEST(DamagePictures, AllTenAreBuiltIn) {
  test::TestGame tg;
  for (int id = 101; id <= 110; ++id) EXPECT_FALSE(ResourcePicture(tg.g(), id).Empty()) << id;
}

}  // namespace
}  // namespace mv
