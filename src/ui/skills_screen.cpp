/*
 * Draws two lists around a fixed middle row, so scrolling changes what the rows show and not which
 * row is marked. Keys arrive in SkillsKeyDown, which moves a selection through RenewInfo or
 * RenewTals, switches Mode, or hands over to Enter and Escape. Enter takes the points, changes the
 * player's skill or talent and then redraws; reaching a new whole level or learning a talent also
 * rebuilds TalentList. Mode decides which list answers the keys and whose description is shown, so
 * it has to be set before a redraw. While a recording is being made, Enter and Escape also write
 * demo records.
 */
#include "ui/skills_screen.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "content/textdata.h"
#include "core/demo_file.h"
#include "core/formulas.h"
#include "core/game.h"
#include "core/messages.h"
#include "platform/keys.h"
#include "platform/surface.h"
#include "ui/sheet_look.h"

namespace mv {

namespace {

constexpr const char* kCaption = "Умения и Навыки";
constexpr std::string_view kInfoFile = "SkillInfo.dat";
constexpr std::string_view kSectionEnd = "#";
constexpr int kRows = 9;
// Five of nine leaves four rows on either side. The redraws subtract this from the row number to
// find the entry a row shows.
constexpr int kMiddleRow = 5;
constexpr Byte kRecordChoice = 23;
constexpr Byte kRecordClose = 24;

constexpr forms::Rgb kSelected{0, 0, 90};
constexpr forms::Rgb kCapped{200, 0, 0};
constexpr forms::Rgb kKnownName{0, 192, 0};
constexpr forms::Rgb kKnownLevel{0, 255, 255};
constexpr forms::Rgb kRate{128, 255, 128};
constexpr forms::Rgb kUnknown{160, 100, 0};
constexpr Pixel kStripBack = MakePixel(125, 90, 90);
constexpr Pixel kStripFill = MakePixel(0, 255, 255);

constexpr int kTalentsLeft = 344;
// The points line lies a row below the last skill; the description starts
// below that line, which it would otherwise cover.
constexpr int kPointsTop = SkillsRowTop(kRows) + kSkillsRowPitch + 4;
// With row 1 at 64 and a pitch of 24, row 9 starts at 256, the points line at 284 and the
// description at 310.
constexpr int kDescrTop = kPointsTop + 18 + 8;

// Screen rows count from 1 and the label arrays from 0. A row of 0 would wrap to a huge index, so
// callers must pass 1..9.
std::size_t At(int row) { return static_cast<std::size_t>(row - 1); }

// DemoMode 2 plays a recording back and 1 writes one; any other value counts as neither here.
bool Replaying(const Game& g) { return g.core.DemoMode == 2; }
bool Recording(const Game& g) { return g.core.DemoMode == 1; }
// A pause of the game's own is under way (a flight, a question's wait):
// a record written now would land inside that command's.
bool DelayRunning(const Game& g) { return g.ui.Timer1 != nullptr && g.ui.Timer1->Enabled(); }

using sheet::AddLabel;

// Progress inside a level is kept as the fraction of Level: 3.7 is whole level 3 with 0.7 of the
// next one done.
Long WholeLevel(Single level) { return static_cast<Long>(std::floor(static_cast<double>(level))); }

// The learning rate as a percentage, "##.00": no digit before the point
// below 1 % (0.005 shows ".50%").
std::string RateText(Single r) {
  // Works in hundredths of a percent: a rate of 0.125 gives 1250, which splits into "12" and
  // ".50%". The two-digit format keeps a leading zero, so 505 reads "5.05%" and not "5.5%".
  const long long hundredths = std::llround(static_cast<double>(r) * 10000.0);
  char buf[32];
  std::snprintf(buf, sizeof buf, ".%02lld%%", hundredths % 100);
  return (hundredths >= 100 ? std::to_string(hundredths / 100) : std::string()) + buf;
}

// A filled box from (x1, y1) to (x2, y2), both ends included, on the form.
void StripBox(SkillsForm& s, int x1, int y1, int x2, int y2, Pixel c) {
  // Callers pass form coordinates, while the picture's own start at its top left corner. Row 1's
  // strip, y 65 to 85 on the form, becomes y 1 with a height of 21; the + 1 is there because both
  // ends are included.
  const forms::Rect at = s.Strips->Bounds();
  s.Strips->Image().FillRect(x1 - at.left, y1 - at.top, x2 - x1 + 1, y2 - y1 + 1, c);
}

// Which list's row 5 shows the selection.
void MarkMode(SkillsForm& s) {
  // Both backgrounds are written on every call, so the highlight leaves one list as it enters the
  // other.
  s.skNameText[At(kMiddleRow)]->SetBackColor(s.Mode == 0 ? kSelected : sheet::kBack);
  s.taNameText[At(kMiddleRow)]->SetBackColor(s.Mode == 1 ? kSelected : sheet::kBack);
}

void ShowPoints(Game& g, SkillsForm& s) { s.SpLeftText->SetCaption(std::to_string(g.player.SP())); }

// Position 0 is only a placeholder, so a TalentList of size 1 is an empty list and no position
// passes.
bool Listed(const SkillsForm& s, Integer i) {
  return i >= 1 && static_cast<std::size_t>(i) < s.TalentList.size();
}

// The description of the section `key`: emptied, then a line break and each
// line up to "#".  A name without a section shows nothing.
void ShowSkillDescr(Game& g, SkillsForm& s, const std::string& key) {
  // Clearing comes before the lookup, so a name without a section does not leave the previous
  // entry's text on show.
  s.Descr->Clear();
  if (!LookUpSection(g, key, kInfoFile)) return;
  // The pastEnd test ends the loop when the file runs out before a "#" line.
  for (std::string line = ReadLine(g); line != kSectionEnd && !g.textdata.pastEnd; line = ReadLine(g))
    PrintColored("\r\n" + line, *s.Descr);
  CloseSection(g);
}

void ShowTalentDescr(Game& g, SkillsForm& s) {
  if (Listed(s, s.SelSlot2)) {
    // SelSlot2 is a position, not a talent number: the list turns it into the number, and the
    // talent's name then serves as the section key.
    const Integer t = s.TalentList[static_cast<std::size_t>(s.SelSlot2)];
    ShowSkillDescr(g, s, g.records.TalentTable[static_cast<std::size_t>(t)].Name);
  } else {
    s.Descr->Clear();
  }
}

void ShowSelectedSkillDescr(Game& g, SkillsForm& s) {
  if (s.SelSlot >= 1 && s.SelSlot <= kSkillCount)
    ShowSkillDescr(g, s, g.records.SkillTable[static_cast<std::size_t>(s.SelSlot)].Name);
  else
    s.Descr->Clear();
}

void Record(Game& g, std::span<const Byte> bytes) { WriteDemoCommand(g, bytes); }

// Holds QuietProgress at -1 while Enter applies its change: the raise and
// the talent print nothing then, and nothing else is silenced.
struct Quiet {
  // The old value is saved before -1 goes in, and the destructor puts it back however the block is
  // left. Copying is deleted so that it is restored only once.
  explicit Quiet(Game& g) : g(g), was(g.core.QuietProgress) { g.core.QuietProgress = -1; }
  ~Quiet() { g.core.QuietProgress = was; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
  Game& g;
  Integer was;
};

void Escape(Game& g, SkillsForm& s) {
  const Byte input = g.core.InputState;
  // A question waits for its answer, or a pause of play runs.
  if (input == kInputYes || input == kInputWaiting) return;
  // Applies to live play only; a replayed Esc goes through even while the timer runs.
  if (!Replaying(g) && DelayRunning(g)) return;
  s.Form->Hide();
  g.ui.ActiveWindow = kWindowMap;
  if (g.ui.Field != nullptr) g.ui.Field->Focus();
  // Reached only once the window has been put away, so a refused Esc leaves no record.
  if (Recording(g)) {
    const Byte rec[1] = {kRecordClose};
    Record(g, rec);
  }
}

void Enter(Game& g, SkillsForm& s) {
  CoreState& c = g.core;
  // A replay presses its own Enter; the viewer's is not the game's.
  if (Replaying(g) && c.SyntheticKey == 0) return;
  // Nothing is bought during a question, in an enlarged view or after death.
  if (c.InputState != kInputIdle) return;
  if (!Replaying(g) && DelayRunning(g)) return;
  // Stands before the recording step, so Enter on an empty talent list is neither recorded nor
  // carried out, and the index into TalentList further down is valid.
  if (s.Mode == 1 && !Listed(s, s.SelSlot2)) return;
  PlayerData& p = g.player;
  if (p.SP() > 0 && Recording(g)) {
    const Integer id = s.Mode == 1 ? s.SelSlot2 : s.SelSlot;
    // The record is the code followed by two 16-bit values, low byte first: the talent at position
    // 3 gives 23, 1, 0, 3, 0. For a talent it holds the position in TalentList and not the talent
    // number, so a replay needs the same list at this moment.
    const auto mode = static_cast<std::uint16_t>(s.Mode);
    const auto at = static_cast<std::uint16_t>(id);
    const Byte rec[5] = {kRecordChoice, static_cast<Byte>(mode & 0xFF), static_cast<Byte>(mode >> 8),
                         static_cast<Byte>(at & 0xFF), static_cast<Byte>(at >> 8)};
    // Written before the cap and cost checks, so a press that buys nothing is recorded too as long
    // as there is a point left.
    Record(g, rec);
  }
  // Points never go below 0: a point is spent only when there is one.
  if (p.SP() <= 0) return;
  if (s.Mode == 0) {
    if (s.SelSlot < 1 || s.SelSlot > kSkillCount) return;
    // Held by reference, because Level is read again after ChSkill to see whether a whole level
    // was gained.
    const Skill& sk = g.records.SkillTable[static_cast<std::size_t>(s.SelSlot)];
    if (WholeLevel(sk.Level) >= sk.Cap) return;
    p.SP(static_cast<Integer>(p.SP() - 1));
    ShowPoints(g, s);
    // Has to be taken before the raise. From 3.8 with a rate of 0.3 the level becomes 4.1, 4 is
    // greater than 3, and the talents are listed again; from 3.2 to 3.5 they are not.
    const Long before = WholeLevel(sk.Level);
    {
      const Quiet quiet(g);
      p.ChSkill(s.SelSlot, SkillRate(g, s.SelSlot));
    }
    RenewInfo(g, s.SelSlot);
    // A new whole level may open talents.
    if (WholeLevel(sk.Level) > before) ListLearnableTalents(g);
  } else {
    // Copied out of the list because ListLearnableTalents rebuilds TalentList at the end of this
    // branch.
    const Integer t = s.TalentList[static_cast<std::size_t>(s.SelSlot2)];
    const Integer cost = p.TalCost(t);
    // Nothing has been changed yet at this point, so a talent that is too dear or already learned
    // costs no points.
    if (p.SP() < cost || g.records.TalentTable[static_cast<std::size_t>(t)].Learned == 1) return;
    p.SP(static_cast<Integer>(p.SP() - cost));
    ShowPoints(g, s);
    {
      const Quiet quiet(g);
      p.LearnTalent(t);
    }
    ListLearnableTalents(g);
  }
}

void Wire(Game& g, SkillsForm& s) {
  // The handlers hold a reference to g and look the window up through g.ui.Skills when they run,
  // so g must outlive the form.
  s.Form->OnKeyDown([&g](int key, int shift) { SkillsKeyDown(g, key, shift); });
  s.Form->OnActivate([&g] { SkillsActivate(g); });
  s.Form->OnCloseRequest([&g] { return SkillsQueryUnload(g); });
}

}  // namespace

SkillsForm& LoadSkills(Game& g) {
  if (g.ui.Skills) return *g.ui.Skills;
  auto s = std::make_shared<SkillsForm>();
  s->Form = g.frontend.CreateForm({180, 50, 600, kDescrTop + 150});
  forms::Form& f = *s->Form;
  f.SetCaption(kCaption);
  if (g.ui.Main) f.SetOwner(*g.ui.Main);
  // The strips first, so that the labels lie above the picture.
  s->Strips = &f.AddPictureBox({kSkillsStripLeft, SkillsRowTop(1), kSkillsStripRight - kSkillsStripLeft + 1,
                                kRows * kSkillsRowPitch});
  s->Strips->Image().Fill(0);
  const auto cap = sheet::kCaptionColour;
  s->Label1 = &AddLabel(f, {8, 6, 580, 20}, kCaption, cap);
  s->Label1->SetFontSize(12);
  s->Label2 = &AddLabel(f, {8, 38, 250, 18}, "Навыки", cap);
  s->Label4 = &AddLabel(f, {kTalentsLeft, 38, 240, 18}, "Таланты", cap);
  for (int d = 1; d <= kRows; ++d) {
    const int y = SkillsRowTop(d) + 2;
    s->skNameText[At(d)] = &AddLabel(f, {8, y, 170, 20}, "", cap);
    s->skValueText[At(d)] = &AddLabel(f, {182, y, 30, 20}, "", cap);
    s->skRaiseText[At(d)] = &AddLabel(f, {214, y, 50, 20}, "", cap);
    s->taNameText[At(d)] = &AddLabel(f, {kTalentsLeft, y, 190, 20}, "", cap);
    s->taValueText[At(d)] = &AddLabel(f, {kTalentsLeft + 194, y, 40, 20}, "", cap);
  }
  s->Label3 = &AddLabel(f, {8, kPointsTop, 260, 18}, "Осталось очков для распределения:", cap);
  s->SpLeftText = &AddLabel(f, {272, kPointsTop, 60, 18}, "", {255, 255, 255});
  s->Descr = &f.AddRichText({8, kDescrTop, 584, 140});
  // Stored before Wire, so that a handler finds the window through g.ui.Skills from the start.
  g.ui.Skills = s;
  Wire(g, *s);
  return *s;
}

bool SkillsVisible(const Game& g) { return g.ui.Skills && g.ui.Skills->Form->Visible(); }

void ShowSkills(Game& g) {
  SkillsForm& s = LoadSkills(g);
  // Show may run the activation handler itself. Comparing the counter before and after keeps one
  // key press from starting the visit twice.
  const long before = s.Activations;
  s.Form->Show();
  // Already up and active: the key still starts the visit afresh.
  if (s.Activations == before) SkillsActivate(g);
}

void SkillsActivate(Game& g) {
  if (!g.ui.Skills) return;
  SkillsForm& s = *g.ui.Skills;
  ++s.Activations;
  g.ui.ActiveWindow = kWindowSkills;
  ShowPoints(g, s);
  // Set before the two redraws below: with Mode 0, RenewInfo writes the skill's description and
  // RenewTals leaves it alone.
  s.Mode = 0;
  MarkMode(s);
  if (s.SelSlot == 0) s.SelSlot = 1;
  if (s.SelSlot2 == 0) s.SelSlot2 = 1;
  RenewInfo(g, s.SelSlot);
  ListLearnableTalents(g);
}

void RenewInfo(Game& g, Integer SkID) {
  if (!g.ui.Skills || SkID < 1 || SkID > kSkillCount) return;
  SkillsForm& s = *g.ui.Skills;
  for (int d = 1; d <= kRows; ++d) {
    // Selecting skill 1 gives rows 1..4 the numbers -3..0, which are blanked, and puts skill 1 in
    // row 5.
    const int i = SkID + d - kMiddleRow;
    const int top = SkillsRowTop(d);
    forms::Label& name = *s.skNameText[At(d)];
    forms::Label& value = *s.skValueText[At(d)];
    forms::Label& rate = *s.skRaiseText[At(d)];
    if (i < 1 || i > kSkillCount) {
      // The picture keeps what was drawn earlier, so a row without a skill has its old strip
      // painted over in black.
      StripBox(s, kSkillsStripLeft, top + 1, kSkillsStripRight, top + 21, 0);
      name.SetCaption("");
      value.SetCaption("");
      rate.SetCaption("");
      continue;
    }
    const Skill& sk = g.records.SkillTable[static_cast<std::size_t>(i)];
    const Long whole = WholeLevel(sk.Level);
    name.SetCaption(sk.Name);
    value.SetCaption(std::to_string(whole));
    rate.SetCaption(RateText(SkillRate(g, i)));
    const double fraction = static_cast<double>(sk.Level) - static_cast<double>(whole);
    StripBox(s, kSkillsStripLeft, top + 1, kSkillsStripRight, top + 21, kStripBack);
    // A fraction of 0.5 gives floor(31.5) = 31, so x 266 to 297 is filled. With fraction 0 one
    // column is still drawn, and since the fraction stays below 1 the last column, 329, is never
    // reached.
    StripBox(s, kSkillsStripLeft, top + 1, kSkillsStripLeft + static_cast<int>(std::floor(63.0 * fraction)), top + 21,
             kStripFill);
    if (sk.Level >= sk.Cap) {
      name.SetForeColor(kCapped);
      value.SetForeColor(kCapped);
      // Black on black: the rate stays in the caption but cannot be seen on a skill at its cap.
      rate.SetForeColor(sheet::kBack);
    } else if (sk.Level != 0) {
      name.SetForeColor(kKnownName);
      value.SetForeColor(kKnownLevel);
      rate.SetForeColor(kRate);
    } else {
      name.SetForeColor(kUnknown);
      value.SetForeColor(kUnknown);
      rate.SetForeColor(kRate);
    }
  }
  s.Strips->Refresh();
  // Stored before the description is shown, because ShowSelectedSkillDescr reads SelSlot.
  s.SelSlot = SkID;
  if (s.Mode == 0) ShowSelectedSkillDescr(g, s);
}

void RenewTals(Game& g, Integer TaID) {
  if (!g.ui.Skills) return;
  SkillsForm& s = *g.ui.Skills;
  for (int a = 1; a <= kRows; ++a) {
    const Integer i = static_cast<Integer>(TaID + a - kMiddleRow);
    forms::Label& name = *s.taNameText[At(a)];
    forms::Label& value = *s.taValueText[At(a)];
    if (!Listed(s, i)) {
      name.SetCaption("");
      value.SetCaption("");
      continue;
    }
    const Integer t = s.TalentList[static_cast<std::size_t>(i)];
    const Talent& ta = g.records.TalentTable[static_cast<std::size_t>(t)];
    name.SetCaption(ta.Name);
    if (ta.Learned == 1) {
      // A learned talent shows no cost, so only its name needs a colour.
      name.SetForeColor(kKnownName);
      value.SetCaption("");
    } else {
      name.SetForeColor(kUnknown);
      value.SetForeColor(kUnknown);
      value.SetCaption(std::to_string(g.player.TalCost(t)));
    }
  }
  s.SelSlot2 = TaID;
  if (s.Mode == 1) ShowTalentDescr(g, s);
}

void ListLearnableTalents(Game& g) {
  if (!g.ui.Skills) return;
  SkillsForm& s = *g.ui.Skills;
  // Element 0 is put back first, which keeps positions counting from 1 and lets TalentCount
  // subtract 1 without going below 0.
  s.TalentList.assign(1, 0);
  for (int t = 1; t <= kTalentCount; ++t)
    if (g.player.CanLearnTalent(t) == 1) s.TalentList.push_back(static_cast<Integer>(t));
  // A list that came out shorter (an attribute lost) keeps the selection on it.
  const auto count = static_cast<Integer>(s.TalentList.size() - 1);
  // The order of the two limits matters. Position 5 in a list cut to 3 becomes 3; with an empty
  // list it becomes 0 and then 1, a position that Listed rejects.
  if (s.SelSlot2 > count) s.SelSlot2 = count;
  if (s.SelSlot2 < 1) s.SelSlot2 = 1;
  RenewTals(g, s.SelSlot2);
}

Integer TalentCount(const Game& g) {
  return g.ui.Skills ? static_cast<Integer>(g.ui.Skills->TalentList.size() - 1) : Integer{0};
}

void ChooseSkillsRow(Game& g, Integer mode, Integer id) {
  SkillsForm& s = LoadSkills(g);
  s.Mode = mode;
  MarkMode(s);
  if (mode != 0)
    RenewTals(g, id);
  else
    RenewInfo(g, id);
}

void SkillsKeyDown(Game& g, int KeyCode, int Shift) {
  (void)Shift;
  if (!g.ui.Skills) return;
  SkillsForm& s = *g.ui.Skills;
  // Esc and Enter are compared before the bindings, so they keep their meaning even if a binding
  // has the same code. If two bindings share a key, the first branch wins.
  const SettingsState& k = g.settings;
  // The bindings against the plain key: one with a modifier never matches.
  if (KeyCode == keys::kEscape) {
    Escape(g, s);
  } else if (KeyCode == keys::kReturn) {
    Enter(g, s);
  } else if (KeyCode == k.KeyBinding("U")) {
    // The list stops at its ends instead of wrapping round; only the list that Mode names moves.
    if (s.Mode == 0 && s.SelSlot > 1) RenewInfo(g, static_cast<Integer>(s.SelSlot - 1));
    if (s.Mode == 1 && s.SelSlot2 > 1) RenewTals(g, static_cast<Integer>(s.SelSlot2 - 1));
  } else if (KeyCode == k.KeyBinding("D")) {
    if (s.Mode == 0 && s.SelSlot < kSkillCount) RenewInfo(g, static_cast<Integer>(s.SelSlot + 1));
    if (s.Mode == 1 && s.SelSlot2 < TalentCount(g)) RenewTals(g, static_cast<Integer>(s.SelSlot2 + 1));
  } else if (KeyCode == k.KeyBinding("L")) {
    // Both selections stay where they were, so changing sides needs only the mark and the
    // description, not a redraw of the rows.
    s.Mode = 0;
    MarkMode(s);
    ShowSelectedSkillDescr(g, s);
  } else if (KeyCode == k.KeyBinding("R")) {
    // With no talent to select, the keys stay with the skills.
    if (TalentCount(g) == 0) return;
    s.Mode = 1;
    MarkMode(s);
    ShowTalentDescr(g, s);
  }
}

bool SkillsQueryUnload(Game& g) {
  // Escape may refuse during a question or a pause, and then the window simply stays open.
  if (SkillsVisible(g)) Escape(g, *g.ui.Skills);
  return false;
}

void UnloadSkills(Game& g) {
  // Cleared before the window is released. From then on the functions that test g.ui.Skills do
  // nothing, while LoadSkills would make a new window.
  g.ui.FocusSkills = nullptr;
  g.ui.Skills.reset();
}

}  // namespace mv
