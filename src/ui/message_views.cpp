#include "ui/message_views.h"

#include <string>
#include <vector>

#include "content/textdata.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "core/items.h"
#include "core/messages.h"
#include "platform/text.h"

namespace mv {

namespace {

// The field's own place above the map, and the enlarged one over it.
constexpr forms::Rect kFieldPlace{19, 17, 545, 80};
constexpr forms::Rect kBigPlace{64, 128, 457, 529};

constexpr std::string_view kLogFile = "Messages.log";
constexpr std::string_view kTextsFile = "Texts.dat";
constexpr std::string_view kMonInfoFile = "MonInfo.dat";
constexpr std::string_view kSectionEnd = "#";
constexpr Integer kQuestDone = 100;
constexpr Long kShowsEquipment = 1;
constexpr int kEquipmentSlots = 15;

void Print(Game& g, const std::string& text) {
  if (g.ui.MsgField != nullptr) PrintColored(text, *g.ui.MsgField);
}

// The first line of a journal section is read as one field: up to its first
// comma, its quotes removed; the rest of that line follows as a line of its
// own.  Then whole lines up to "#".
void PrintJournalSection(Game& g, const std::string& key) {
  if (!LookUpSection(g, text::TrimRight(key), kTextsFile)) return;
  std::string line = ReadField(g);
  while (line != kSectionEnd && !g.textdata.pastEnd) {
    Print(g, line + "\r\n");
    line = ReadLine(g);
  }
  Print(g, "\r\n");
  CloseSection(g);
}

void PrintQuests(Game& g, bool done) {
  for (const JournalKey& key : kJournalKeys) {
    const Integer word = g.core.QuestState[key.Quest];
    if (done ? word == kQuestDone : word >= 1 && word < kQuestDone) PrintJournalSection(g, key.Section);
  }
}

}  // namespace

void OpenBigView(Game& g) {
  g.core.InputState = kInputBigView;
  forms::RichTextBox* f = g.ui.MsgField;
  if (f == nullptr) return;
  f->Clear();
  f->SetBounds(kBigPlace);
  f->BringToFront();
}

void CloseBigView(Game& g) {
  if (g.core.InputState != kInputBigView) return;
  g.core.InputState = 0;
  forms::RichTextBox* f = g.ui.MsgField;
  if (f == nullptr) return;
  f->SetBounds(kFieldPlace);
  f->Clear();
}

void ShowMessageHistory(Game& g) {
  OpenBigView(g);
  const std::vector<std::string> lines = FileLines(g, kLogFile);
  const std::size_t first = lines.size() > kHistoryLines ? lines.size() - kHistoryLines : 0;
  for (std::size_t i = first; i < lines.size(); ++i) Print(g, lines[i] + "\r\n");
}

void ShowJournal(Game& g) {
  OpenBigView(g);
  Print(g, "|yВзятые квесты:\r\n");
  PrintQuests(g, false);
  Print(g, "\r\n|yВыполненные квесты:\r\n");
  PrintQuests(g, true);
}

void DescribeCreature(Game& g, Integer X, Integer Y) {
  if (!g.world.OnMap(X, Y)) return;
  const MapCell& cell = g.world.Cell(X, Y);
  // What the view does not show is not described either.
  if ((cell.Flags & kCellOutOfView) != 0 || cell.Occupant < 1) return;
  // A pair's first code is the mount's (or the lower creature's).
  const Integer slot = cell.Occupant % 160;
  if (slot < 1 || slot > kMonsterSlots) return;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  if (m.Tip == 0) return;
  if (g.core.DebugMode != 0) m.Preved();
  OpenBigView(g);
  g.ui.ActiveWindow = kWindowMap;
  if (LookUpSection(g, std::to_string(m.Tip), kMonInfoFile)) {
    for (std::string line = ReadLine(g); line != kSectionEnd && !g.textdata.pastEnd; line = ReadLine(g))
      Print(g, line + "\r\n");
    CloseSection(g);
  }
  if ((g.content.MonsterKinds[m.Tip].ClassBits & kShowsEquipment) == 0) return;
  Print(g, "\r\n|yЭкипировка:\r\n");
  const ItemRecord shown = g.items.ShownItem;
  for (int s = 1; s <= kEquipmentSlots; ++s) {
    const ItemRecord item = m.GetSlotItem(s);
    if (item.Kind <= 0) continue;
    g.items.ShownItem = item;
    Print(g, "      |y" + ItemTitle(g, item) + "\r\n");
  }
  g.items.ShownItem = shown;
}

}  // namespace mv
