/*
 * Builds the character sheet's window once, then fills its labels from the player's current values
 * each time it is drawn. LoadCharInfo lays out the form, stores it in g.ui.CharInfo and wires its
 * events. After that, activation and the debug key both lead to DrawCharSheet, which ends with the
 * weapon rows. The form's FK flag carries the choice between known and true values from the key
 * handlers to the drawing. Drawing borrows two pieces of game state, FakeStatsMode and the weapon
 * slot in use, and sets both again before it returns.
 */
#include "ui/char_sheet.h"

#include <algorithm>
#include <string>

#include "content/character_dump.h"
#include "core/game.h"
#include "platform/keys.h"
#include "platform/surface.h"
#include "ui/resource_pictures.h"
#include "ui/sheet_look.h"

namespace mv {

namespace {

constexpr const char* kCaption = "Информация о персонаже";
constexpr int kRaceTexts = 120;
constexpr int kClassTexts = 100;
constexpr int kAttributeTexts = 190;
constexpr int kDamagePictures = 100;  // + the damage type

constexpr forms::Rgb kValueColour{255, 255, 255};
constexpr forms::Rgb kBelow{192, 0, 0};
constexpr forms::Rgb kEqual{128, 255, 128};
constexpr forms::Rgb kAbove{0, 120, 255};
constexpr forms::Rgb kZeroRes{255, 224, 192};

using sheet::AddLabel;

// For resistances only: zero has a colour of its own, and the attributes' "equal" green stands for
// a positive value.
forms::Rgb BySign(Integer v) { return v < 0 ? kBelow : v == 0 ? kZeroRes : kEqual; }

// The box is blacked out first, so a null or empty picture leaves it blank and a smaller one shows
// no remains of the last. The copy is cut to the smaller of the two sizes.
void ShowPicture(forms::PictureBox* box, const Surface* pic) {
  if (box == nullptr) return;
  Surface& s = box->Image();
  s.Fill(0);
  if (pic != nullptr && !pic->Empty())
    s.Blit(*pic, 0, 0, std::min(pic->Width(), s.Width()), std::min(pic->Height(), s.Height()), 0, 0);
  box->Refresh();
}

// The handlers capture the game and not the form, and look the form up when they run.
// FocusCharSheet lives in g.ui and can be called after the form is gone, hence its null test.
void Wire(Game& g, CharInfoForm& s) {
  s.Form->OnKeyDown([&g](int key, int shift) { CharInfoKeyDown(g, key, shift); });
  s.Form->OnActivate([&g] { DrawCharSheet(g); });
  s.Form->OnCloseRequest([&g] {
    // Closed by the user: hidden, and the map has the keys again.
    if (g.ui.CharInfo) g.ui.CharInfo->Form->Hide();
    g.ui.ActiveWindow = kWindowMap;
    if (g.ui.Field != nullptr) g.ui.Field->Focus();
    return false;
  });
  g.ui.FocusCharSheet = [&g] {
    if (g.ui.CharInfo && g.ui.CharInfo->Form->Visible()) g.ui.CharInfo->Form->Focus();
  };
}

// The three weapon slots' damage and to-hit.  Drawing walks the slots, so
// the slot in use is put back after: looking changes nothing.
void DrawWeapons(Game& g, CharInfoForm& s) {
  PlayerData& p = g.player;
  Destroyer& d = p.Weapon;
  const Byte current = d.CW;
  for (Byte j = 0; j <= 2; ++j) {
    // None of the reads below is passed j: CW selects the slot for them, so it has to be set
    // first.
    d.CW = j;
    bool any = false;
    for (Byte k = 0; k <= 3; ++k) {
      Integer mn = 0, mx = 0;
      Byte type = 0;
      if (s.FK) {
        // The known range comes scaled by the hand's multiplier already;
        // scaling it again would show two weapons weaker than they strike.
        p.FakeDamage(k, mn, mx, type);
      } else {
        d.Damage(k, mn, mx, type);
      }
      const std::size_t at = static_cast<std::size_t>(j * 4 + k);
      // Type 0 marks an unused component; its text and picture are cleared so that nothing of an
      // earlier weapon stays on the sheet.
      if (type != 0) {
        any = true;
        s.DmgText[at]->SetCaption(std::to_string(mn) + "-" + std::to_string(mx));
        ShowPicture(s.DmgTypeImg[at], &ResourcePicture(g, kDamagePictures + type));
      } else {
        s.DmgText[at]->SetCaption("");
        ShowPicture(s.DmgTypeImg[at], nullptr);
      }
    }
    // A slot without a single typed component gets no to-hit either. The difference is taken in
    // Long, so two Integers of opposite sign cannot overflow it.
    s.ToHitText[j]->SetCaption(any ? std::to_string(Long{d.ToHit()} - Long{p.FTH()}) : "");
  }
  d.CW = current;
}

}  // namespace

// Later calls return the same form, so layout and wiring happen once until UnloadCharInfo. The
// reference is good only until then.
CharInfoForm& LoadCharInfo(Game& g) {
  if (g.ui.CharInfo) return *g.ui.CharInfo;
  auto s = std::make_shared<CharInfoForm>();
  s->Form = g.frontend.CreateForm({200, 60, 560, 545});
  forms::Form& f = *s->Form;
  f.SetCaption(kCaption);
  if (g.ui.Main) f.SetOwner(*g.ui.Main);
  const auto cap = sheet::kCaptionColour;
  s->Label1 = &AddLabel(f, {8, 8, 60, 18}, " Имя", cap);
  s->NameText = &AddLabel(f, {72, 8, 200, 18}, "", kValueColour);
  s->Label2 = &AddLabel(f, {8, 30, 60, 18}, "Раса", cap);
  s->RaceText = &AddLabel(f, {72, 30, 200, 18}, "", kValueColour);
  s->Label4 = &AddLabel(f, {8, 52, 60, 18}, "Класс", cap);
  s->ClassText = &AddLabel(f, {72, 52, 200, 18}, "", kValueColour);
  s->Label6 = &AddLabel(f, {8, 82, 200, 18}, "Атрибуты", cap);
  for (int i = 0; i < 8; ++i) {
    const int y = 104 + i * 22;
    // Their names are the string table's (the window's load).
    s->Label3[i] = &AddLabel(f, {8, y, 110, 18}, g.strings.Get(kAttributeTexts + i), cap);
    s->AtrNatText[i] = &AddLabel(f, {122, y, 40, 18}, "", kValueColour);
    s->AtrTotText[i] = &AddLabel(f, {166, y, 40, 18}, "", kValueColour);
  }
  s->Label5 = &AddLabel(f, {290, 8, 260, 18}, "Броня и сопротивления", cap);
  for (int i = 0; i < 10; ++i) {
    const int y = 30 + i * 22;
    s->ResImg[i] = &f.AddPictureBox({290, y, 16, 16});
    // The icons are set here once, since drawing changes only the numbers: row 0 takes picture
    // 101, row 9 picture 110.
    ShowPicture(s->ResImg[i], &ResourcePicture(g, kDamagePictures + 1 + i));
    s->ResName[i] = &AddLabel(f, {310, y, 120, 18}, std::string(kDamageTypeNames[i]), cap);
    s->ResText[i] = &AddLabel(f, {434, y, 60, 18}, "", kValueColour);
  }
  for (int i = 0; i < 6; ++i) {
    // Continues the column above, whose tenth row starts at 228 and ends at 246.
    const int y = 256 + i * 22;
    s->ResSpcName[i] = &AddLabel(f, {310, y, 120, 18}, std::string(kSpecialResNames[i]), cap);
    s->ResSpcText[i] = &AddLabel(f, {434, y, 60, 18}, "", kValueColour);
  }
  s->Label12 = &AddLabel(f, {8, 286, 200, 18}, "Прочее", cap);
  s->Label11 = &AddLabel(f, {8, 308, 110, 18}, "Скорость", cap);
  s->SpeedText = &AddLabel(f, {122, 308, 80, 18}, "", kValueColour);
  s->Label15 = &AddLabel(f, {8, 330, 110, 18}, "Заклинания", cap);
  s->SpellsText = &AddLabel(f, {122, 330, 80, 18}, "", kValueColour);
  s->Label9 = &AddLabel(f, {8, 352, 110, 18}, "Уклонение", cap);
  s->EvasionText = &AddLabel(f, {122, 352, 80, 18}, "", kValueColour);
  s->Label10 = &AddLabel(f, {8, 374, 110, 18}, "Щит", cap);
  s->ShieldText = &AddLabel(f, {122, 374, 80, 18}, "", kValueColour);
  s->Label13 = &AddLabel(f, {8, 396, 110, 18}, "Нагрузка", cap);
  s->TotWeightText = &AddLabel(f, {122, 396, 80, 18}, "", kValueColour);
  s->Label14 = &AddLabel(f, {8, 418, 110, 18}, "Макс. Нагрузка", cap);
  s->MaxWeightText = &AddLabel(f, {122, 418, 80, 18}, "", kValueColour);
  // The weapon slots, one row each (right hand, left hand, launcher), the
  // four damage components side by side, then the to-hit.
  s->Label20 = &AddLabel(f, {8, 448, 200, 18}, "Повреждение", cap);
  s->Label21[0] = &AddLabel(f, {8, 470, 110, 18}, "Ближний бой", cap);
  // 514 is the third weapon row (470 + 2 * 22), the launcher's; the caption above it serves both
  // hands.
  s->Label21[1] = &AddLabel(f, {8, 514, 110, 18}, "Дальний бой", cap);
  for (int j = 0; j < 3; ++j) {
    const int y = 470 + j * 22;
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = static_cast<std::size_t>(j * 4 + k);
      // Components start at 122, 206, 290 and 374; the last text ends at 454, just short of the
      // to-hit at 462.
      const int x = 122 + k * 84;
      s->DmgTypeImg[at] = &f.AddPictureBox({x, y, 16, 16});
      s->DmgText[at] = &AddLabel(f, {x + 20, y, 60, 18}, "", kValueColour);
    }
    s->ToHitText[j] = &AddLabel(f, {462, y, 60, 18}, "", kValueColour);
  }
  g.ui.CharInfo = s;
  Wire(g, *s);
  return *s;
}

void DrawCharSheet(Game& g) {
  if (!g.ui.CharInfo) return;
  CharInfoForm& s = *g.ui.CharInfo;
  PlayerData& p = g.player;
  // Must be set before the first value is read and stay set through DrawWeapons. A return added in
  // between would leave the mode on for the rest of the game.
  g.core.FakeStatsMode = s.FK ? 1 : 0;
  g.ui.ActiveWindow = kWindowCharSheet;
  s.NameText->SetCaption(p.Name);
  s.RaceText->SetCaption(g.strings.Get(kRaceTexts + p.Race));
  s.ClassText->SetCaption(g.strings.Get(kClassTexts + p.Class));
  for (int i = 0; i < 8; ++i) {
    // Selector 2 is the natural value, 1 the total. A natural 50 with a total of 45 shows red, 50
    // green and 55 blue.
    const Integer base = p.Atr(i, 2), total = p.Atr(i, 1);
    s.AtrNatText[i]->SetCaption(std::to_string(base));
    s.AtrTotText[i]->SetCaption(std::to_string(total));
    s.AtrTotText[i]->SetForeColor(total < base ? kBelow : total == base ? kEqual : kAbove);
  }
  for (int i = 0; i < 10; ++i) {
    const Integer r = p.Res(i + 1);
    s.ResText[i]->SetCaption(std::to_string(r));
    s.ResText[i]->SetForeColor(BySign(r));
  }
  for (int i = 0; i < 6; ++i) {
    const Integer r = p.ResSpc(i + 1);
    s.ResSpcText[i]->SetCaption(std::to_string(r) + "%");
    s.ResSpcText[i]->SetForeColor(BySign(r));
  }
  s.SpeedText->SetCaption(std::to_string(p.Speed()));
  // What is left is counted in spell levels, not spells: learning adds the spell's level to
  // Spells. Should the capacity drop below what is already known, say 12 + 3 - 17 = -2, the sheet
  // shows 0.
  s.SpellsText->SetCaption(std::to_string(std::max<Long>(Long{p.SCSkill} + p.SpellCap - p.Spells, 0)));
  s.EvasionText->SetCaption(std::to_string(p.Evasion()));
  const Integer shield = p.Shield();
  // With no shield value the caption and number are both hidden; the old text may stay, as it is
  // rewritten before it is next seen.
  s.Label10->SetVisible(shield != 0);
  s.ShieldText->SetVisible(shield != 0);
  if (shield != 0) s.ShieldText->SetCaption(std::to_string(shield));
  s.TotWeightText->SetCaption(std::to_string(p.Weight()) + "s");
  s.MaxWeightText->SetCaption(std::to_string(p.MaxWeight) + "s");
  DrawWeapons(g, s);
  g.core.FakeStatsMode = 0;
}

void ShowCharSheet(Game& g) {
  CharInfoForm& s = LoadCharInfo(g);
  // Enter in debug mode leaves FK false, and activation alone would keep it so. It is reset before
  // Show because showing can already draw.
  s.FK = true;
  // Read before Show, after which the answer would no longer tell a new opening from a repeated
  // one.
  const bool shown = s.Form->Visible();
  s.Form->Show();
  // Already up: showing it again makes it active, which draws it.
  if (shown) DrawCharSheet(g);
}

void CharInfoKeyDown(Game& g, int KeyCode, int Shift) {
  (void)Shift;
  if (!g.ui.CharInfo) return;
  CharInfoForm& s = *g.ui.CharInfo;
  // The true values stay on through later redraws until ShowCharSheet is called again.
  if (KeyCode == keys::kReturn && g.core.DebugMode != 0) {
    s.FK = false;
    DrawCharSheet(g);
  } else if (KeyCode == keys::kEscape) {
    // Hiding keeps the form and its labels for the next opening; the keys go back to the map as
    // when the window is closed.
    s.Form->Hide();
    g.ui.ActiveWindow = kWindowMap;
    if (g.ui.Field != nullptr) g.ui.Field->Focus();
  }
}

// Drawing and the key handler do nothing from here on, and the next LoadCharInfo builds a new
// form.
void UnloadCharInfo(Game& g) { g.ui.CharInfo.reset(); }

}  // namespace mv
