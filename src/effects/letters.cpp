// Reading the written quest items.  None of them cares for the blessing;
// the read verb spends the reading time afterwards.
#include "effects/letters.h"

#include <array>
#include <string>

#include "combat/combat_state.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/points.h"
#include "effects/item_ops.h"
#include "effects/quest_words.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr Integer kNecromancerKind = 81;
constexpr std::size_t kNecromancerUnique = 43;
constexpr Integer kBanishingXP = 120;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

void Read(Game& g, const std::string& text, Long flags) { ShowMessage(g, text, flags); }

void ReadTablet(Game& g) {
  Read(g, "На табличке написаны какие-то иероглифы, которые ты не в состоянии прочитать.", 0);
}

void ReadCipher(Game& g) { Read(g, "Этот шифр ты понять не в состоянии.", 0); }

// The joke note from the old man's chest.  Reading it, even again, tells the
// quest the note was found.
constexpr std::array<const char*, 7> kNoteLines{{
    "Если ты это читаешь, значит я ещё не убрал из сундука эти вещи.",
    "Это и есть те загадочные сокровища Чазора.",
    "Хотя на самом деле их положил сюда я.",
    "Раз ты всё-таки нашёл их, мне придётся их убрать.",
    "Потому что эти шмотки нужны были мне для тестирования :)",
    "Да, и вот ещё что: ДАЖЕ И НЕ ДУМАЙ ЕСТЬ ЭТО УХО!!!",
    "P.S. Чазор ДЕЙСТВИТЕЛЬНО Существует!",
}};

void ReadNote(Game& g) {
  Read(g, "На пожелтевшем листе бумаги написано:", kMsgMoreAfter);
  for (std::size_t i = 0; i + 1 < kNoteLines.size(); ++i) Read(g, Quoted(kNoteLines[i]), kMsgMoreAfter);
  Read(g, "Дальше в записке нарисованы расколотый камень и жёлтый дом. Под рисунком есть надпись:", kMsgMoreAfter);
  Read(g, Quoted(kNoteLines.back()), kMsgMoreAfter);
  g.core.QuestState[quest::kTreasure] = quest::kNoteFound;
}

// A cell the player sees now: explored, and not faded out of view.  A cell
// never explored is out of view whatever its flags say; (0, 0) is where a
// monster off the map stands.
bool InView(Game& g, Integer x, Integer y) {
  if ((x == 0 && y == 0) || !g.world.OnMap(x, y)) return false;
  const MapCell& c = g.world.Cell(x, y);
  return c.Explored != 0 && (c.Flags & kCellOutOfView) == 0;
}

const std::string& Text(Game& g, int id) { return g.strings.Get(id); }

void Banish(Game& g, Monster& m) {
  Read(g, "Ты прочитал\\а слова из книги, написанные под Заходящим Знаком.", kMsgPlayerEndings | kMsgMoreAfter);
  Read(g, Quoted("|v" + Text(g, kBookSettingFormula) + "|q"), kMsgMoreAfter);
  Read(g, Text(g, kBookFrozenWords), kMsgMoreAfter);
  Read(g, Text(g, kBookTurnedBack), kMsgMoreAfter);
  Read(g, "|yТы убил\\а Джозефа Корвина!", kMsgPlayerEndings | kMsgMoreAfter);
  m.Destroy();
  g.core.UniqueStatus[kNecromancerUnique] = quest::kUniqueKilled;
  g.player.XP(kBanishingXP);
  g.core.QuestState[quest::kNecromancer] = quest::kDone;
}

void ReadPages(Game& g) {
  Read(g, "Книга исписана корявым почерком, часто его невозможно разобрать.", kMsgMoreAfter);
  for (int i = 0; i < kBookFragments; ++i) Read(g, Quoted(Text(g, kBookFirstFragment + i)), kMsgMoreAfter);
  Read(g, "Единственное, что тут более-менее понятно, это только две страницы:", kMsgMoreAfter);
  Read(g, "Нарисована голова дракона. " + Text(g, kBookRisingName) + ": " + Quoted(Text(g, kBookRisingFormula)),
       kMsgMoreAfter);
  Read(g, "Нарисован хвост дракона. " + Text(g, kBookSettingName) + ": " + Quoted(Text(g, kBookSettingFormula)),
       kMsgMoreAfter);
}

// The old book banishes the necromancer when he is in sight; otherwise it
// is only read.
void ReadOldBook(Game& g) {
  const Byte slot = FindMonsterOfKind(g, kNecromancerKind);
  if (slot != 0) {
    Monster& m = g.combat.MonsterSlots[slot];
    if (InView(g, m.X, m.Y)) {
      Banish(g, m);
      return;
    }
  }
  ReadPages(g);
}

}  // namespace

void RegisterLetters(Game& g) {
  OpTypeCtrl& ops = g.effects.Ops;
  ops.Register("ChestMsg", [&g](Byte) { ReadNote(g); });
  ops.Register("MysticLetter", [&g](Byte) { ReadTablet(g); });
  ops.Register("Poslanie", [&g](Byte) { ReadCipher(g); });
  ops.Register("Fhtagn", [&g](Byte) { ReadOldBook(g); });
}

}  // namespace mv
