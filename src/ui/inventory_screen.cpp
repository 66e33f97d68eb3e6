/*
 * Lists a pile of items or the worn equipment in one window and, on Enter, hands the choice to the
 * action waiting in PendingAction. Keys, filter and mouse change state in g.core and g.piles, and
 * whatever alters the list ends in ViewPile, which redraws the rows and the panel. InvRowItems
 * ties each row to its slot, below 1 for an empty row, so the key handlers depend on the last
 * listing. An opener calls ShowInvscreen first and ViewPile next, which completes the activation.
 * While a demo is recorded, choices, take-offs and Esc are written to it.
 */
#include "ui/inventory_screen.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "content/pile.h"
#include "core/demo_file.h"
#include "core/events.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "platform/text.h"
#include "ui/item_info.h"
#include "ui/resource_pictures.h"
#include "ui/view.h"

namespace mv {

namespace {

// Rows on the left, the item panel on the right.
constexpr int kRowTop = 92, kRowPitch = 34, kPanelLeft = 470;
constexpr forms::Rect kTitleRect{8, 6, 452, 42};

constexpr int kKeyEnter = 13, kKeyEsc = 27, kKeySpace = 32, kKeyDigit0 = 48, kKeyDigit9 = 57;
constexpr int kShiftOnly = 1;
constexpr int kLeftButton = 1;
// Each is the first byte of a demo command written below, and so part of the recording's format.
constexpr Byte kRecordTakeOff = 7, kRecordEsc = 8, kRecordChosen = 9, kRecordMarked = 22;

// Feature sheet tiles: an empty row, and the mark with its mask.
constexpr Integer kEmptyTile = 0, kMarkTile = 30, kMarkMask = 31;
// The resource pictures: class icons shown c + 1, hidden c + 11; the armour pictures.
constexpr int kShownIcon = 1, kHiddenIcon = 11, kFirstArmourPicture = 101;
// A name this long or longer is set in the smaller size.
constexpr std::size_t kLongName = 50;
constexpr int kNameSize = 12, kLongNameSize = 10;

constexpr forms::Rgb kSelectedBack{0, 0, 90}, kRowBack{0, 0, 0};
constexpr forms::Rgb kCursedName{255, 0, 0}, kUncursedName{0, 125, 125}, kBlessedName{0, 250, 0};
constexpr forms::Rgb kUnknownBlessingName{200, 200, 200}, kEmptyName{128, 128, 128};

// Entry 0 is unused, so that a slot number from 1 up indexes directly.
constexpr std::array<const char*, kInvRows + 1> kSlotCaptions{
    "",     "Шлем", "Амулет", "Броня", "Пояс", "Плащ", "Правая Рука", "Левая Рука", "Правое кольцо", "Левое Кольцо",
    "Браслет", "Перчатки", "Ботинки", "Дальний Бой", "Стрелы", "Предмет"};

// The classes each equipment slot takes, as the mask of the classes hidden.
constexpr Long kOnlyJewels = 1015, kOnlyWeapons = 1022, kWeaponsAndArmour = 1020, kOnlyMissiles = 511,
               kOnlyMisc = 1019, kOnlyArmour = 1021;
// A set bit hides the class of that number. 1015 has bits 0 to 9 set except bit 3, so a slot with
// kOnlyJewels lists class 3 alone. 1020 leaves bits 0 and 1 clear, so the left hand is offered two
// classes.
constexpr std::array<Long, kInvRows + 1> kSlotMasks{
    kAllClassesHidden, kOnlyArmour,  kOnlyJewels, kOnlyArmour, kOnlyArmour,  kOnlyArmour,
    kOnlyWeapons,      kWeaponsAndArmour, kOnlyJewels, kOnlyJewels, kOnlyJewels, kOnlyArmour,
    kOnlyArmour,       kOnlyWeapons, kOnlyMissiles, kOnlyMisc};
// A larger kInvRows would still compile without this check, with null captions and zero masks in
// the new entries.
static_assert(kSlotMasks.size() == 16 && kSlotCaptions.size() == 16);

constexpr const char* kNoRoom = "Тебе некуда это положить.";

forms::Label& AddLabel(forms::Form& f, forms::Rect r, const std::string& text = {}) {
  forms::Label& l = f.AddLabel(r);
  l.SetCaption(text);
  return l;
}

std::size_t At(int i) { return static_cast<std::size_t>(i); }
// Keeps a selected row outside 1 to kInvRows from indexing past the row arrays; 0 is treated as
// the first row.
Integer RowOf(Integer row) { return std::clamp<Integer>(row, 1, kInvRows); }

bool Recording(const Game& g) { return g.core.DemoMode == 1; }
bool Replaying(const Game& g) { return g.core.DemoMode == 2; }

// No viewed pile means the player's pack, so code that works on a list need not tell the two
// apart.
PileClass& Viewed(Game& g) { return g.core.ViewedPile != nullptr ? *g.core.ViewedPile : g.player.Pack; }
bool EquipmentView(const Game& g) { return g.core.InvMode == kInvEquipment; }

// The bound keeps the shift within a signed 32-bit value. A class of 31 or more counts as shown.
bool ClassHidden(Long mask, Byte cls) { return cls < 31 && (mask & (Long{1} << cls)) != 0; }

// The title band: 255 lines from each edge inward, fading from full green.
void DrawTitleBand(Surface& s) {
  s.Fill(0);
  const int w = s.Width(), h = s.Height();
  for (int i = 1; i <= 255; ++i) {
    const Pixel c = MakePixel(0, static_cast<std::uint8_t>(255 - i), 0);
    s.DrawLine(i - 1, 0, i - 1, h - 1, c);
    s.DrawLine(w - i, 0, w - i, h - 1, c);
  }
}

// A built-in picture into a box; a number without a picture draws nothing.
void ShowPicture(forms::PictureBox* box, const Surface& pic) {
  // Copies no more than the smaller of the two sizes: a larger picture is cut off at the right and
  // bottom, and a smaller one leaves the cleared ground around it.
  if (box == nullptr || pic.Empty()) return;
  Surface& s = box->Image();
  s.Fill(0);
  s.Blit(pic, 0, 0, std::min(pic.Width(), s.Width()), std::min(pic.Height(), s.Height()), 0, 0);
  box->Refresh();
}

// The name's colour by what is known of the blessing; other blessing values
// keep the colour the row had.
void ColourName(forms::Label& l, const ItemRecord& it) {
  // The blessing shows only once kKnowBlessing is set. A cursed item not yet known as such gets
  // the neutral grey, so the list does not give it away.
  if ((it.Known & kKnowBlessing) == 0) return l.SetForeColor(kUnknownBlessingName);
  if (it.Blessing == kCursed) l.SetForeColor(kCursedName);
  if (it.Blessing == kUncursed) l.SetForeColor(kUncursedName);
  if (it.Blessing == kBlessed) l.SetForeColor(kBlessedName);
}

// A length of 49 is still set in size 12, a length of 50 in size 10.
void SetName(forms::Label& l, const std::string& name) {
  l.SetCaption(name);
  l.SetFontSize(text::Length(name) < kLongName ? kNameSize : kLongNameSize);
}

// The item's own picture (the true one once its kind is known), and the
// mark over it when it is marked.
void DrawItemPicture(Game& g, forms::PictureBox& box, const ItemRecord& it, bool marked) {
  // The mark has to be drawn after the item's tile, which would otherwise cover it.
  const ItemKind& kind = g.items.Kind(it.Kind);
  Surface& s = box.Image();
  DrawTileAt(s, g.ui.ItemSheetDC, (it.Known & kKnowKind) != 0 ? kind.Tile : kind.UnidTile, -1);
  if (marked) DrawTileAt(s, g.ui.FeatureSheetDC, kMarkTile, kMarkMask);
  box.Refresh();
}

void DrawEmptyPicture(Game& g, forms::PictureBox& box) {
  DrawTileAt(box.Image(), g.ui.FeatureSheetDC, kEmptyTile, -1);
  box.Refresh();
}

// Marks are slots of the pile, not rows of the window, so they stay with their items while the
// list scrolls or the filter changes.
bool Marked(const Game& g, Integer slot) {
  const IdList& m = g.core.MarkedItems;
  for (int i = 1; i <= m.UBound(); ++i)
    if (m[i] == slot) return true;
  return false;
}

// The weight label: the piece's weight by its material, rounded, times the count.
std::string WeightText(const Game& g, const ItemRecord& it) {
  return std::to_string(g.player.ItemWeight(it, it.Count)) + "s";
}

void FillRow(Game& g, InvscreenForm& s, int row, const ItemRecord& it, const std::string& name, bool marked) {
  ColourName(*s.ItemSlot[At(row)], it);
  SetName(*s.ItemSlot[At(row)], name);
  s.Weight[At(row)]->SetCaption(WeightText(g, it));
  DrawItemPicture(g, *s.ItemPicture[At(row)], it, marked);
}

void EmptyRow(Game& g, InvscreenForm& s, int row) {
  s.ItemSlot[At(row)]->SetForeColor(kEmptyName);
  SetName(*s.ItemSlot[At(row)], "--");
  s.Weight[At(row)]->SetCaption("");
  DrawEmptyPicture(g, *s.ItemPicture[At(row)]);
}

// With class 3 shown its box gets picture 4, with class 3 hidden picture 14. The pictures are
// renewed only when the icons are turned on.
void ShowFilterIcons(Game& g, InvscreenForm& s, bool on) {
  for (int c = 0; c < 10; ++c) {
    forms::PictureBox* box = s.FilterPict[At(c)];
    box->SetVisible(on);
    if (on) ShowPicture(box, ResourcePicture(g, c + (ClassHidden(g.piles.InvMask, static_cast<Byte>(c)) ? kHiddenIcon : kShownIcon)));
  }
}

void ClearRowBacks(InvscreenForm& s) {
  for (int i = 1; i <= kInvRows; ++i) s.ItemSlot[At(i)]->SetBackColor(kRowBack);
}

// The panel for the selected row, or blank numbers for an empty one.
void RefreshPanel(Game& g) {
  // Reads the slot from InvRowItems, so the rows must have been listed before. In the equipment
  // view the row number is itself the slot; in a pile it is not.
  CoreState& c = g.core;
  const Integer row = RowOf(c.SelectedRow);
  const Integer item = c.InvRowItems[At(row)];
  if (item < 1) return ClearInfo(g, 0);
  g.items.ShownItem = EquipmentView(g) ? g.player.GetEquip(row) : Viewed(g).GetItem(g, item);
  ViewInfo(g);
}

// A pile's list from StartAdr along the shown items.
void ListPile(Game& g, InvscreenForm& s, Integer StartAdr) {
  CoreState& c = g.core;
  PileClass& pile = Viewed(g);
  ShowFilterIcons(g, s, true);
  for (int i = 1; i <= kInvRows; ++i) s.EqLabel[At(i)]->SetVisible(false);
  int row = 1;
  Integer a = StartAdr >= 1 ? StartAdr : 0;
  for (int steps = 0; steps <= pile.Capacity() && a > 0 && row <= kInvRows; ++steps) {
    // A slot without an item ends the list, whatever its link says.
    if (pile.Slot(a).Kind == 0) break;
    const ItemRecord it = pile.GetItem(g, a);
    // ShownItem changes with each item walked over. After the listing RefreshPanel sets it to the
    // selected row's item, if that row has one.
    g.items.ShownItem = it;
    if (!ClassHidden(g.piles.InvMask, g.items.Kind(it.Kind).ItemClass)) {
      c.InvRowItems[At(row)] = a;
      FillRow(g, s, row, it, pile.ItemName(a), Marked(g, a));
      ++row;
    }
    a = pile.NextItem(a);
  }
  for (; row <= kInvRows; ++row) {
    EmptyRow(g, s, row);
    c.InvRowItems[At(row)] = 0;
  }
}

// The fifteen slots, an empty one as -1.
void ListEquipment(Game& g, InvscreenForm& s) {
  CoreState& c = g.core;
  ShowFilterIcons(g, s, false);
  for (int slot = 1; slot <= kInvRows; ++slot) {
    s.EqLabel[At(slot)]->SetVisible(true);
    const ItemRecord it = g.player.GetEquip(slot);
    g.items.ShownItem = it;
    if (it.Kind < 1) {
      EmptyRow(g, s, slot);
      // Like the 0 of a pile's empty row this is below 1, which is what the key handlers test for.
      c.InvRowItems[At(slot)] = -1;
    } else {
      c.InvRowItems[At(slot)] = static_cast<Integer>(slot);
      FillRow(g, s, slot, it, ItemTitle(g, it), false);
    }
  }
}

// ---- The keys ----

void RecordBytes(Game& g, const std::vector<Byte>& bytes) { WriteDemoCommand(g, std::span<const Byte>(bytes)); }

// Low byte first: 300 is written as 44, 1 and -1 as 255, 255. The unsigned copy keeps the shift
// free of sign extension.
void PutInt(std::vector<Byte>& b, Integer v) {
  const auto u = static_cast<std::uint16_t>(v);
  b.push_back(static_cast<Byte>(u & 0xFF));
  b.push_back(static_cast<Byte>(u >> 8));
}
// The same order over four bytes: 1015 becomes 247, 3, 0, 0.
void PutLong(std::vector<Byte>& b, Long v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<Byte>((u >> (8 * k)) & 0xFF));
}

// Enter in a several-item choice: the start, the mask and the marked slots.
void RecordMarked(Game& g) {
  const CoreState& c = g.core;
  std::vector<Byte> b{kRecordMarked};
  PutInt(b, c.InvPileStart);
  PutLong(b, g.piles.InvMask);
  PutInt(b, static_cast<Integer>(c.MarkedItems.UBound()));
  for (int i = 1; i <= c.MarkedItems.UBound(); ++i) PutInt(b, c.MarkedItems[i]);
  RecordBytes(g, b);
}

// Enter in a one-item choice: the action and the view it was chosen in.
void RecordChosen(Game& g) {
  const CoreState& c = g.core;
  const std::string name = text::ToCp1251(c.PendingAction);
  std::vector<Byte> b{kRecordChosen};
  PutInt(b, static_cast<Integer>(name.size()));
  b.insert(b.end(), name.begin(), name.end());
  PutInt(b, c.InvMode);
  PutLong(b, g.piles.InvMask);
  PutInt(b, c.InvPileStart);
  PutInt(b, c.PutOnSlot);
  PutInt(b, c.SelectedRow);
  RecordBytes(g, b);
}

// Browsing and dropping keep the player's filter for the next opening.
void KeepFilter(Game& g) {
  const std::string& a = g.core.PendingAction;
  if (a == "None" || a == "Drop") g.core.SavedInvMask = g.piles.InvMask;
}

// Also reached from the window's close button through InvscreenCloseRequest. No action runs, and
// the marks are left as they are.
void Escape(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  if (Recording(g)) RecordBytes(g, {kRecordEsc});
  s.JobDone = false;
  KeepFilter(g);
  HighlightInvRow(g, g.core.SelectedRow, false);
  HideInvscreen(g);
}

// The choice is made: the window goes and the member named runs.
void Complete(Game& g) {
  // A leading 1 selects the abilities: "1Abc" stores "Abc" back into PendingAction and calls it
  // there, while "Abc" alone goes to Ops. The name is copied because the called member may set
  // PendingAction itself. Hiding comes first, so that the action starts with the map active again.
  // The marks are cleared only after the call, since the action may still need them.
  CoreState& c = g.core;
  HideInvscreen(g);
  const std::string action = c.PendingAction;
  if (!action.empty() && action[0] == '1') {
    c.PendingAction = action.substr(1);
    Integer x = 0, y = 0;
    g.effects.Abilities.Call(c.PendingAction, x, y);
  } else {
    g.effects.Ops.Call(action, 0);
  }
  c.MarkedItems.Reset();
}

// Whether the pack takes all of these at once: each stacks onto an item
// there or gets a free slot of its own.
bool PackTakes(Game& g, std::span<const ItemRecord> items) {
  // Compares the free slots with the items that stack onto nothing in the pack. With one free
  // slot, a launcher that does not stack and arrows that do need 1 and fit; if the arrows do not
  // stack either, 2 are needed and both are refused. Nothing is changed here.
  PileClass& pack = g.player.Pack;
  int free = 0;
  for (Integer i = 1; i <= pack.Capacity(); ++i)
    if (pack.Slot(i).Kind == 0) ++free;
  int needed = 0;
  for (const ItemRecord& it : items) {
    bool stacks = false;
    Integer i = pack.FIP != 0 ? pack.GetFirstItem(pack.FIP) : 0;
    for (int steps = 0; steps < pack.Capacity() && i > 0 && pack.Slot(i).Kind != 0 && !stacks; ++steps) {
      stacks = CanStack(g, it, pack.Slot(i));
      i = pack.NextLink(i);
    }
    if (!stacks) ++needed;
  }
  return needed <= free;
}

// A weapon brand that runs gives the right hand's weapon its own affixes back.
void EndBrand(Game& g, ItemRecord& it) {
  const Integer e = FindEvent(g, "RemBrand", 0, 1, kGlobalQueue, kAnyEventArg);
  if (e < 1) return;
  const TimedEvent& ev = g.core.GlobalEvents.items[At(e)];
  it.Prefix = static_cast<Byte>(std::clamp<Integer>(ev.Arg1, 0, 255));
  it.Suffix = static_cast<Byte>(std::clamp<Integer>(ev.Arg2, 0, 255));
  RemoveEvent(g, e, kGlobalQueue);
}

// Enter on a filled slot while browsing the equipment.
void TakeOff(Game& g) {
  // Checks come first and changes last: the curse, then room for everything that has to go, and
  // only then are slots emptied. A refusal leaves the item worn and puts its reason in the title.
  InvscreenForm& s = LoadInvscreen(g);
  CoreState& c = g.core;
  PlayerData& p = g.player;
  const Integer row = RowOf(c.SelectedRow);
  s.JobDone = true;
  // Recorded ahead of the checks, so a refused attempt is in the demo too. It has to be, because
  // an attempt on a cursed item can change the game by making its blessing known.
  if (Recording(g)) {
    std::vector<Byte> b{kRecordTakeOff};
    PutInt(b, row);
    RecordBytes(g, b);
  }
  ItemRecord it = p.GetEquip(row);
  g.items.ShownItem = it;
  // Ammunition comes off even when cursed. For other slots the attempt reveals the curse: the
  // changed copy has to be stored with SetEquip, and the redraw then shows the name in the cursed
  // colour.
  if (it.Blessing == kCursed && row != kEquipAmmo) {
    s.LblClassName->SetCaption("Ты не можешь снять проклятую вещь!");
    if ((it.Known & kKnowBlessing) == 0) {
      it.Known = static_cast<Byte>(it.Known | kKnowBlessing);
      g.items.ShownItem = it;
      p.SetEquip(row, it);
      ViewPile(g, c.InvPileStart);
    }
    return;
  }
  // Taking off the launcher takes its ammunition along, and the two are checked for room together
  // so that one cannot move without the other. For other slots ammo stays an empty record and the
  // steps for it are skipped.
  const ItemRecord ammo = row == kEquipLauncher ? p.GetEquip(kEquipAmmo) : ItemRecord{};
  std::vector<ItemRecord> going{it};
  if (ammo.Kind > 0) going.push_back(ammo);
  // Nothing is lost to a full pack: what it cannot take stays worn.
  if (!PackTakes(g, going)) {
    s.LblClassName->SetCaption(kNoRoom);
    return;
  }
  if (ammo.Kind > 0) {
    p.SetEquip(kEquipAmmo, ItemRecord{});
    p.Pack.AddItem(g, ammo, kMainPile);
  }
  // Done after the room check, so a refused attempt leaves the brand running, and before AddItem,
  // so the pack receives the weapon with its own affixes.
  if (row == kEquipRightHand) EndBrand(g, it);
  g.items.ShownItem = it;
  p.SetEquip(row, ItemRecord{});
  p.Pack.AddItem(g, it, kMainPile);
  // A pack that was empty has its first slot only now.
  if (c.InvPileStart < 1) c.InvPileStart = p.Pack.FIP;
  ViewPile(g, c.InvPileStart);
}

// A waiting action is completed with the selected item. With the action "None", Enter works only
// in the equipment view: an empty slot turns the window into a choice of what to put on, and a
// filled one is taken off.
void Enter(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  CoreState& c = g.core;
  s.JobDone = false;
  // During a replay only a synthetic key may choose; a viewer's own Enter while it is paused ends
  // here.
  if (Replaying(g) && c.SyntheticKey == 0) return;
  // Has to come before the mask is narrowed for an empty slot further down, or the narrowed mask
  // would be saved as the player's filter.
  KeepFilter(g);
  const Integer row = RowOf(c.SelectedRow);
  const Integer item = c.InvRowItems[At(row)];
  const std::string& action = c.PendingAction;
  // A paused replay's view only browses.
  if (action == "Bibibi") return;
  if (action != "None" && item > 0) {
    if (EquipmentView(g)) {
      g.items.CurItem = g.player.GetEquip(row);
    } else if (c.InvSelectMode == 2) {
      // Enter without marks takes the selected row as the single mark, so the action finds at
      // least one entry in MarkedItems.
      if (c.MarkedItems.UBound() == 0) c.MarkedItems.Append(item);
    } else {
      g.items.CurItem = Viewed(g).GetItem(g, item);
    }
    if (Recording(g)) {
      if (c.InvSelectMode == 2) {
        RecordMarked(g);
      } else {
        RecordChosen(g);
      }
    }
    return Complete(g);
  }
  if (action != "None" || !EquipmentView(g)) return;
  if (item < 1) {
    // An empty slot lists what fits it.
    g.piles.InvMask = SlotClassMask(row);
    s.LblClassName->SetCaption("Надеть вещь");
    // The same window goes on with a new task: PutOnSlot remembers where the item belongs, the
    // pack is listed under the slot's mask from row 1, and the next Enter on an item completes
    // "PutOn". The old row's highlight is removed while its number is still at hand.
    c.PutOnSlot = row;
    HighlightInvRow(g, row, false);
    c.SelectedRow = 1;
    c.PendingAction = "PutOn";
    c.InvMode = kInvPack;
    ViewPile(g, c.InvPileStart);
  } else {
    TakeOff(g);
  }
}

void Space(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  CoreState& c = g.core;
  if (c.InvSelectMode != 2) return;
  const Integer row = RowOf(c.SelectedRow);
  const Integer item = c.InvRowItems[At(row)];
  if (item < 1) return;
  IdList& m = c.MarkedItems;
  for (int i = 1; i <= m.UBound(); ++i) {
    if (m[i] == item) {
      // Entries count from 1 in items as well, so i serves as the offset unshifted. Removing a
      // mark needs a redraw because it was painted over the item's picture; setting one only has
      // to paint it on top.
      m.items.erase(m.items.begin() + i);
      return ViewPile(g, c.InvPileStart);
    }
  }
  m.Append(item);
  forms::PictureBox& box = *s.ItemPicture[At(row)];
  DrawTileAt(box.Image(), g.ui.FeatureSheetDC, kMarkTile, kMarkMask);
  box.Refresh();
}

// The highlight moved within the rows: the panel follows.
void MoveTo(Game& g, Integer row) {
  // The old highlight goes while SelectedRow still names its row. The panel comes last, since it
  // shows the item of the new row.
  HighlightInvRow(g, g.core.SelectedRow, false);
  g.core.SelectedRow = row;
  HighlightInvRow(g, row, true);
  RefreshPanel(g);
}

// On row 1 of a pile the list scrolls instead: it is drawn again from the preceding item, and the
// selection stays on row 1, which now holds that item. The equipment does not scroll.
void Up(Game& g) {
  CoreState& c = g.core;
  const Integer row = RowOf(c.SelectedRow);
  if (row > 1) return MoveTo(g, static_cast<Integer>(row - 1));
  if (EquipmentView(g) || c.InvRowItems[1] <= 0) return;
  const Integer prev = Viewed(g).PrevItem(c.InvRowItems[1]);
  if (prev > 0) ViewPile(g, prev);
}

// In the equipment each slot can be reached, while in a pile the highlight stops at the last
// filled row. On row 15 with another item to follow, the list starts again from the item of row 2:
// the rest moves up by one, the new item takes row 15 and the selection stays there.
void Down(Game& g) {
  CoreState& c = g.core;
  const Integer row = RowOf(c.SelectedRow);
  if (row < kInvRows && (EquipmentView(g) || c.InvRowItems[At(row + 1)] > 0))
    return MoveTo(g, static_cast<Integer>(row + 1));
  if (row != kInvRows || EquipmentView(g) || c.InvRowItems[kInvRows] <= 0) return;
  if (Viewed(g).NextItem(c.InvRowItems[kInvRows]) > 0) ViewPile(g, c.InvRowItems[2]);
}

void SwitchView(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  CoreState& c = g.core;
  // Switching is for browsing and putting on, where the select mode is 0. A view that is neither
  // the pack nor the equipment is left as it is.
  if (c.InvSelectMode != 0) return;
  if (c.InvMode == kInvPack) {
    // Leaving the pack gives up putting on, so that Enter in the equipment browses slots again and
    // does not complete "PutOn" there.
    if (c.PendingAction == "PutOn") c.PendingAction = "None";
    s.LblClassName->SetCaption("Экипировка");
    c.InvMode = kInvEquipment;
  } else if (c.InvMode == kInvEquipment) {
    s.LblClassName->SetCaption(kInvscreenCaption);
    c.InvMode = kInvPack;
    // Filter lists from OpenPileStart, so it has to follow the list now shown.
    s.OpenPileStart = c.InvPileStart;
  } else {
    return;
  }
  ViewPile(g, c.InvPileStart);
}

void SelectAll(Game& g) {
  // The marks are rebuilt from nothing, so a slot marked by hand is not entered twice. The walk
  // begins from GetFirstItem and not at the top row, so items scrolled out above are taken too.
  CoreState& c = g.core;
  if (c.InvSelectMode != 2) return;
  PileClass& pile = Viewed(g);
  c.MarkedItems.Reset();
  Integer a = c.InvPileStart >= 1 ? pile.FirstProperItem(pile.GetFirstItem(c.InvPileStart)) : 0;
  for (int steps = 0; steps <= pile.Capacity() && a > 0; ++steps) {
    c.MarkedItems.Append(a);
    a = pile.NextItem(a);
  }
  ViewPile(g, c.InvPileStart);
}

// The class filter: toggle one class, or show it alone (all again when it
// already was), then list the opened pile from its first shown item.
void Filter(Game& g, int cls, bool toggle) {
  InvscreenForm& s = LoadInvscreen(g);
  // For class 2 the bit is 4: toggling turns the mask 5 into 1 and the next time back into 5.
  // Because the bit is tested first, adding or subtracting it cannot disturb its neighbours.
  // Showing one class alone a second time finds its mask already set and turns it into 0, which
  // hides nothing.
  Long& mask = g.piles.InvMask;
  const Long bit = Long{1} << cls;
  if (toggle) {
    mask = (mask & bit) != 0 ? mask - bit : mask + bit;
  } else {
    mask = mask != kAllClassesHidden - bit ? kAllClassesHidden - bit : 0;
  }
  PileClass& pile = Viewed(g);
  const Integer start = s.OpenPileStart >= 1 ? pile.FirstProperItem(pile.GetFirstItem(s.OpenPileStart)) : 0;
  ViewPile(g, start);
}

void Wire(Game& g, InvscreenForm& s) {
  // The handlers keep the game and an index, and find the form through g.ui when they run, so none
  // holds on to a form that has been unloaded. The pictures get the key handler as well, so a key
  // is not lost when one of them has the focus.
  forms::Form& f = *s.Form;
  auto keys = [&g](int key, int shift) { InvscreenKeyDown(g, key, shift); };
  f.OnKeyDown(keys);
  f.OnCloseRequest([&g] { return InvscreenCloseRequest(g); });
  // While ActivationDue is set the list has not been drawn yet. The activation that comes from
  // Show is ignored, and ViewPile runs it after drawing.
  f.OnActivate([&g] {
    if (g.ui.Invscreen && !g.ui.Invscreen->ActivationDue) InvscreenActivate(g);
  });
  for (int i = 1; i <= kInvRows; ++i) {
    s.ItemPicture[At(i)]->OnKeyDown(keys);
    s.ItemPicture[At(i)]->OnPaint([&g, i] { ItemPicturePaint(g, i); });
  }
  for (int c = 0; c < 10; ++c) {
    s.FilterPict[At(c)]->OnKeyDown(keys);
    s.FilterPict[At(c)]->OnMouseUp([&g, c](int button, int shift) { FilterPictMouseUp(g, c, button, shift); });
  }
  g.ui.FocusInventory = [&g] {
    if (g.ui.Invscreen && g.ui.Invscreen->Form->Visible()) g.ui.Invscreen->Form->Focus();
  };
}

}  // namespace

// A number outside the slots hides everything, so an unknown slot is offered no item.
Long SlotClassMask(Integer slot) {
  return slot >= 1 && slot <= kInvRows ? kSlotMasks[At(slot)] : kAllClassesHidden;
}

InvscreenForm& LoadInvscreen(Game& g) {
  // Built on the first call and taken from g.ui afterwards, so the functions here can ask for the
  // form without checking whether it exists. Bringing it up is left to ShowInvscreen.
  if (g.ui.Invscreen) return *g.ui.Invscreen;
  auto s = std::make_shared<InvscreenForm>();
  // Fifteen rows of 34 starting at 92 end at 602, and 12 more give a height of 614. The width is
  // 470 + 330 = 800.
  s->Form = g.frontend.CreateForm({160, 40, kPanelLeft + 330, kRowTop + 15 * kRowPitch + 12});
  forms::Form& f = *s->Form;
  f.SetCaption(kInvscreenCaption);
  if (g.ui.Main) f.SetOwner(*g.ui.Main);
  // The band first, so that the title line lies over it.
  s->TitleBand = &f.AddPictureBox(kTitleRect);
  DrawTitleBand(s->TitleBand->Image());
  s->TitleBand->Refresh();
  s->LblClassName = &AddLabel(f, kTitleRect, kInvscreenCaption);
  // The label covers the same rectangle as the band, so it must have no ground of its own or the
  // band would be hidden.
  s->LblClassName->ClearBackColor();
  s->LblClassName->SetForeColor({255, 255, 255});
  s->LblClassName->SetFontSize(14);
  for (int c = 0; c < 10; ++c) s->FilterPict[At(c)] = &f.AddPictureBox({8 + c * 36, 54, 32, 32});
  for (int i = 1; i <= kInvRows; ++i) {
    // The labels' tops are the picture's: the name and the weight start level with it.
    const int y = kRowTop + (i - 1) * kRowPitch;
    s->ItemPicture[At(i)] = &f.AddPictureBox({8, y, 32, 32});
    s->EqLabel[At(i)] = &AddLabel(f, {44, y, 104, 32}, kSlotCaptions[At(i)]);
    s->EqLabel[At(i)]->SetForeColor({200, 200, 200});
    s->EqLabel[At(i)]->SetBackColor(kRowBack);
    s->EqLabel[At(i)]->SetVisible(false);
    s->ItemSlot[At(i)] = &AddLabel(f, {150, y, 250, 32});
    s->ItemSlot[At(i)]->SetBackColor(kRowBack);
    s->Weight[At(i)] = &AddLabel(f, {404, y, 56, 32});
    s->Weight[At(i)]->SetForeColor({200, 200, 200});
    s->Weight[At(i)]->SetBackColor(kRowBack);
  }
  const int x = kPanelLeft;
  s->ItemLabel = &AddLabel(f, {x, 8, 320, 40});
  s->WeightLabel = &AddLabel(f, {x, 54, 110, 18}, "Масса");
  s->WeightText = &AddLabel(f, {x + 114, 54, 200, 18});
  s->DmgLabel = &AddLabel(f, {x, 78, 110, 18}, "Повреждение");
  for (int i = 0; i < 4; ++i) {
    s->DmgImg[At(i)] = &f.AddPictureBox({x + 114, 78 + i * 22, 16, 16});
    s->DmgText[At(i)] = &AddLabel(f, {x + 134, 78 + i * 22, 180, 18});
  }
  s->SpeedLabel = &AddLabel(f, {x, 170, 110, 18}, "Скорость атаки");
  s->SpeedText = &AddLabel(f, {x + 114, 170, 200, 18});
  s->ACLabel = &AddLabel(f, {x, 194, 110, 18}, "Броня");
  for (int i = 1; i <= 3; ++i) {
    s->ACImg[At(i)] = &f.AddPictureBox({x + 114 + (i - 1) * 64, 194, 16, 16});
    s->ACText[At(i)] = &AddLabel(f, {x + 134 + (i - 1) * 64, 194, 40, 18});
    ShowPicture(s->ACImg[At(i)], ResourcePicture(g, kFirstArmourPicture + i - 1));
  }
  s->EVLabel = &AddLabel(f, {x, 218, 110, 18}, "Уклонение");
  s->EVText = &AddLabel(f, {x + 114, 218, 200, 18});
  s->ToHitLabel = &AddLabel(f, {x, 242, 110, 18}, "Точность");
  s->ToHitText = &AddLabel(f, {x + 114, 242, 200, 18});
  s->Features = &f.AddRichText({x, 270, 320, kRowTop + 15 * kRowPitch - 270});
  // Stored before the handlers are attached, since they look the form up through g.ui.
  g.ui.Invscreen = s;
  Wire(g, *s);
  return *s;
}

void ShowInvscreen(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  // The opener draws its list next; the activation follows it.
  s.ActivationDue = true;
  // ActivationDue has to be set before this call, because showing the window may raise its
  // activation at once. Disabling the main window then makes this one modal until HideInvscreen
  // enables it again.
  s.Form->Show();
  if (g.ui.Main) g.ui.Main->SetEnabled(false);
  g.ui.ActiveWindow = kWindowInventory;
}

// Clearing ActivationDue keeps a listing made while the window is hidden from running the
// activation, which would disable the main window again. The call does nothing when the form was
// never built.
void HideInvscreen(Game& g) {
  if (!g.ui.Invscreen) return;
  g.ui.Invscreen->ActivationDue = false;
  g.ui.Invscreen->Form->Hide();
  if (g.ui.Main) {
    // Enabled before it is brought forward, as a disabled window cannot take the input.
    g.ui.Main->SetEnabled(true);
    // The main window is the active one again, as the system makes a
    // secondary window's owner when it goes.
    if (g.ui.Main->Visible()) g.ui.Main->Show();
  }
  g.ui.ActiveWindow = kWindowMap;
  if (g.ui.Field != nullptr) g.ui.Field->Focus();
}

bool InvscreenVisible(const Game& g) { return g.ui.Invscreen && g.ui.Invscreen->Form->Visible(); }

// Rows outside the list are ignored, so a SelectedRow of 0 highlights nothing.
void HighlightInvRow(Game& g, Integer row, bool on) {
  if (row < 1 || row > kInvRows) return;
  LoadInvscreen(g).ItemSlot[At(row)]->SetBackColor(on ? kSelectedBack : kRowBack);
}

// The one place where the rows are redrawn. The start is stored even in the equipment view, which
// does not use it, so that SwitchView finds the place to return to. Old highlights are cleared
// before the selected row gets its own.
void ViewPile(Game& g, Integer StartAdr) {
  InvscreenForm& s = LoadInvscreen(g);
  CoreState& c = g.core;
  ClearRowBacks(s);
  c.InvPileStart = StartAdr;
  HighlightInvRow(g, c.SelectedRow, true);
  if (EquipmentView(g)) {
    ListEquipment(g, s);
  } else {
    ListPile(g, s, StartAdr);
  }
  // Follows the listing because the panel takes its item from the InvRowItems just filled.
  RefreshPanel(g);
  if (s.ActivationDue) {
    s.ActivationDue = false;
    InvscreenActivate(g);
  }
}

// Notes where the opened list starts. Scrolling moves InvPileStart but leaves OpenPileStart alone,
// and Filter goes back to the latter.
void InvscreenActivate(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  if (g.ui.Main) g.ui.Main->SetEnabled(false);
  s.OpenPileStart = g.core.InvPileStart;
  if (!EquipmentView(g)) ShowFilterIcons(g, s, true);
  ClearRowBacks(s);
  HighlightInvRow(g, g.core.SelectedRow, true);
}

// The answer is false in each case: the form is hidden by Escape and kept for the next opening,
// not closed by the front end.
bool InvscreenCloseRequest(Game& g) {
  // A running replay closes its windows itself.
  if (Replaying(g) && g.core.DemoPause == 0) return false;
  if (InvscreenVisible(g)) Escape(g);
  return false;
}

void ItemPicturePaint(Game& g, int Index) {
  // Paint calls can come before the form is stored or after it was unloaded, so its absence is not
  // an error. The picture is made again from InvRowItems and the current marks.
  if (Index < 1 || Index > kInvRows || !g.ui.Invscreen) return;
  InvscreenForm& s = *g.ui.Invscreen;
  const Integer item = g.core.InvRowItems[At(Index)];
  forms::PictureBox& box = *s.ItemPicture[At(Index)];
  if (item < 1) return DrawEmptyPicture(g, box);
  if (EquipmentView(g)) return DrawItemPicture(g, box, g.player.GetEquip(Index), false);
  DrawItemPicture(g, box, Viewed(g).Slot(item), Marked(g, item));
}

void FilterPictMouseUp(Game& g, int Index, int Button, int /*Shift*/) {
  if (Index < 0 || Index > 9) return;
  // The left button toggles the class, and another button shows it alone, as a digit with and
  // without Shift does.
  Filter(g, Index, Button == kLeftButton);
}

void SetInvscreenTitle(Game& g, const std::string& text) { LoadInvscreen(g).LblClassName->SetCaption(text); }

void InvscreenKeyDown(Game& g, int KeyCode, int Shift) {
  const CoreState& c = g.core;
  if (!g.ui.Invscreen) return;
  // A replay's keys are its own, unless the viewer paused it.
  if (Replaying(g) && c.DemoPause == 0 && c.SyntheticKey == 0) return;
  const SettingsState& k = g.settings;
  // The bindings against the plain key: one with a modifier never matches.
  if (KeyCode == kKeyEsc) return Escape(g);
  // The fixed keys are tested before the bindings, so a command bound to Enter, Esc or Space
  // cannot be reached here.
  if (KeyCode == kKeyEnter) return Enter(g);
  if (KeyCode == kKeySpace) return Space(g);
  if (KeyCode == k.KeyBinding("U")) return Up(g);
  if (KeyCode == k.KeyBinding("D")) return Down(g);
  if (KeyCode == k.KeyBinding("V")) return SwitchView(g);
  if (KeyCode == k.KeyBinding("SelAll")) return SelectAll(g);
  if (KeyCode >= kKeyDigit0 && KeyCode <= kKeyDigit9) {
    // Digits follow the icons from the left: 1 is class 0, 9 is class 8, and 0 stands last as
    // class 9.
    const int cls = KeyCode == kKeyDigit0 ? 9 : KeyCode - kKeyDigit0 - 1;
    return Filter(g, cls, Shift == kShiftOnly);
  }
}

// The next LoadInvscreen builds a new form with blank rows, so a listing has to follow before it
// shows anything.
void UnloadInvscreen(Game& g) {
  g.ui.FocusInventory = nullptr;
  g.ui.Invscreen.reset();
}

}  // namespace mv
