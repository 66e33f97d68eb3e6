/*
 * Turns the state of an ended game into its closing text and its final score, then stores both.
 * The text grows in stages: a template chosen by the death cause, the gender markers resolved for
 * the character, the place added behind, and name, race, class and level put in front. The score
 * is a running Single that begins at ScoreStart, grows through AddTerm and is closed by
 * FinishScore. WriteFinalRecord runs CharacterDump first, because its result supplies the file's
 * bytes, the head line and the whole score handed to the high-score table.
 */
#include "content/final_record.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/character_dump.h"
#include "content/hiscore.h"
#include "core/game.h"
#include "core/init_tables.h"
#include "platform/text.h"

namespace mv {

namespace {

// The text of a cause; a killer's name, where there is one, stands between
// `before` and `after`.
struct EpitaphText {
  Integer cause;
  const char* before;
  bool killer;
  const char* after;
};

// Cause 3 has no row because EpitaphTemplate answers poison before it searches here. The size is
// written out: an added row needs it raised, and a size larger than the list would leave zeroed
// rows with null text, which cannot be made into a string.
constexpr std::array<EpitaphText, 36> kEpitaphs{{
    {1, "трусливо смотал\\с из игры", false, ""},
    {2, "был\\а убит\\а ", true, ""},
    {4, "был\\а стёрт\\а с лица земли гневом Великого Уха", false, ""},
    {5, "разбил\\а голову о падающий кирпич", false, ""},
    {6, "умер\\л\\а от взорвавшейся двери", false, ""},
    {7, "умер\\л\\а от высокого напряжения", false, ""},
    {8, "неудачно наступил\\а на грабли", false, ""},
    {9, "превратил\\с в гренку", false, ""},
    {10, "подавил\\с колючкой", false, ""},
    {11, "был\\а нанизан\\а на копья", false, ""},
    {12, "был\\а застрелен\\а дротиком", false, ""},
    {13, "помер\\л\\а с голодухи", false, ""},
    {14, "выплюнул\\а желудок", false, ""},
    {15, "был\\а испепел\\ён\\а огненной аурой ", true, ""},
    {16, "убил\\а себя об стену", false, ""},
    {17, "был\\а аннигилирован\\а ", true, ""},
    {18, "был испепел\\ён\\а ", true, ""},
    {19, "был\\а превращ\\ён\\а в сосульку ", true, ""},
    {20, "был\\а застрелен\\а ", true, ""},
    {21, "посмотрел\\а на ", true, " и скончал\\с от увиденного"},
    {22, "был\\а раствор\\ён\\а ", true, ""},
    {23, "был\\а насквозь очищен\\а от зла ", true, ""},
    {24, "был\\а смертельно проклят ", true, ""},
    {25, "был\\а досмерти искусан\\а ", true, ""},
    {26, "был\\а разорван\\а в клочья ", true, ""},
    {27, "был\\а досмерти изжален\\а ", true, ""},
    {28, "получил\\а убойный пендаль от ", true, ""},
    {29, "заработал\\а смертельную язву желудка", false, ""},
    {30, "застрелил\\с", false, ""},
    {31, "разрезал\\а себя лазерным лучом", false, ""},
    {32, "разобрал\\а себя на молекулы", false, ""},
    {33, "доиграл\\с с волшебной палочкой", false, ""},
    {34, "был\\а превращ\\ён\\а ", true, " в подушечку для иголок"},
    {35, "заморозил\\а себя до лучших времён", false, ""},
    {36, "обескровил\\а свой организм", false, ""},
    {kCauseVictory, "благополучно преодолел\\а горный перевал", false, ""},
}};
constexpr const char* kUnknownCause = "здох\\л\\а непонятно от чего";

struct PoisonText {
  const char* poisoner;
  const char* text;
};
// These exact names in the poisoner field select a sentence of their own and do not show in the
// epitaph; another name is put behind kPoisonedBy.
constexpr std::array<PoisonText, 3> kPoisons{{
    {"АБЫРВАЛГ", "отравил\\с ядовитым газом"},
    {"МуууМууу", "выпил\\а яду"},
    {"КЛОПИДЗЕ", "нанюхал\\с клоповьего аромата"},
}};
constexpr const char* kPoisonedBy = "был\\а отравлен\\а ";

// The place of K in lo..hi: `before`, then (with a depth) K's depth less
// `minus`, then `after`.
struct PlaceEntry {
  Integer lo;
  Integer hi;
  const char* before;
  bool depth;
  Integer minus;
  const char* after;
};
// The ranges do not overlap, so the order of the rows does not matter; a new row must keep it so,
// as the first match wins. `minus` restarts the level count where lower depths of a branch are
// something else: K 402 gives level 1 of the tomb, K 411 level 1 of the anthill. A K in a gap,
// such as 406, has no text.
constexpr std::array<PlaceEntry, 18> kPlaces{{
    {101, 101, " в деревне Мухоморово", false, 0, ""},
    {102, 102, " на берегу озера рядом с деревней", false, 0, ""},
    {103, 103, " в Геладане", false, 0, ""},
    {199, 199, " на главной карте", false, 0, ""},
    {201, 204, " на уровне ", true, 0, " катакомб под деревней"},
    {301, 304, " на уровне ", true, 0, " какой-то пещеры"},
    {901, 999, " на уровне ", true, 0, " какой-то пещеры"},
    {401, 401, " у входа в гробницу Ар'Кхамета", false, 0, ""},
    {402, 405, " на уровне ", true, 1, " гробницы Ар'Кхамета"},
    {411, 499, " на уровне ", true, 10, " гигантского муравейника"},
    {601, 601, " в смрадном болоте", false, 0, ""},
    {602, 604, " на уровне ", true, 1, " болотного подземелья"},
    {605, 605, " в храме Кшадаарга", false, 0, ""},
    {701, 703, " на уровне ", true, 0, " густой чащобы"},
    {704, 704, " в землянке в гуще леса", false, 0, ""},
    {801, 801, " в загадочном доме", false, 0, ""},
    {802, 803, " на уровне ", true, 1, " подвала загадочного дома"},
    {1000, 1010, " на уровне ", true, 0, " горного перевала."},
}};

// The four markers in the order they are replaced; male, then any other gender.
struct Marker {
  const char* mark;
  const char* male;
  const char* female;
};
// Worked through: "умер\л\а" becomes "умер" or "умерла", "смотал\с" becomes "смотался" or
// "смоталась", and "испепел\ён\а" becomes "испепелён" or "испепелена".
constexpr std::array<Marker, 4> kMarkers{{
    {"\\л", "", "л"},
    {"\\а", "", "а"},
    {"\\с", "ся", "ась"},
    {"\\ё", "ё", "е"},
}};

void ShowEndBox(Game& g, const std::string& text) {
  g.frontend.MessageBox(text, "Конец игры", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
}

}  // namespace

std::string EpitaphTemplate(Integer deathCause, std::string_view killerName, std::string_view poisonerName) {
  if (deathCause == kCausePoison) {
    const std::string who = text::Trim(poisonerName);
    for (const PoisonText& p : kPoisons) {
      if (who == p.poisoner) return p.text;
    }
    return kPoisonedBy + who;
  }
  for (const EpitaphText& e : kEpitaphs) {
    if (e.cause != deathCause) continue;
    // A row without a killer ignores killerName, so a name still standing in the field does not
    // reach the text.
    return std::string(e.before) + (e.killer ? text::TrimRight(killerName) : std::string()) + e.after;
  }
  // Causes without a row, 0 among them, end here, so the template is never empty.
  return kUnknownCause;
}

std::string ApplyGender(std::string_view text, Byte gender) {
  std::string out(text);
  for (const Marker& m : kMarkers) out = text::ReplaceAll(out, m.mark, gender == 0 ? m.male : m.female);
  return out;
}

std::string PlaceText(Integer branch, Integer depth) {
  // Depth 3 of branch 4 gives K 403, which falls in 402..405 and prints level 3 - 1 = 2.
  const long k = static_cast<long>(branch) * 100 + depth;
  for (const PlaceEntry& p : kPlaces) {
    if (k < p.lo || k > p.hi) continue;
    std::string s = p.before;
    if (p.depth) s += std::to_string(static_cast<long>(depth) - p.minus);
    return s + p.after;
  }
  return {};
}

std::string Epitaph(const Game& g) {
  // The markers are resolved after the killer or poisoner is put in, in one pass over the whole
  // cause text; the place texts hold no markers and can follow afterwards.
  std::string e = ApplyGender(EpitaphTemplate(g.core.DeathCause, g.core.KillerName, g.core.PoisonerName),
                              g.player.Gender);
  // The victory text already names the mountain pass, so a place behind it would say where the
  // game ended twice.
  if (g.core.DeathCause != kCauseVictory) e += PlaceText(g.world.CurBranch, g.world.CurDepth);
  return e;
}

std::string HeadLine(const Game& g) {
  const PlayerData& p = g.player;
  return text::TrimRight(p.Name) + ", " + g.strings.Get(120 + p.Race) + " " + g.strings.Get(100 + p.Class) +
         " ур " + std::to_string(p.Level) + ", " + Epitaph(g);
}

Single ScoreStart(const Game& g) {
  return g.core.DeathCause == kCauseVictory ? kScoreStartVictory : kScoreStart;
}

// The sum is rounded back to Single after each term, so the order in which terms are added can
// change the last digits of the score.
Single AddTerm(Single score, double term) { return static_cast<Single>(static_cast<double>(score) + term); }

// Expects the sum of all other terms. The quest bonus must come before the quit rule: a quitter
// with 45 points and one finished quest reaches 65 and keeps them, while testing first would wipe
// out the 45.
Single FinishScore(const Game& g, Single score) {
  for (const JournalKey& key : kJournalKeys) {
    if (g.core.QuestState[key.Quest] == kQuestDone) score = AddTerm(score, kQuestBonus);
  }
  // The rule compares the rounded-down score, so 59.9 counts as 59 and becomes 0, while exactly 60
  // stays.
  if (g.core.DeathCause == kCauseQuit && WholeScore(score) < kQuitScoreFloor) score = 0.0f;
  return score;
}

long long WholeScore(Single score) {
  // NaN is sorted out first because clamping would let it through, and converting it to an integer
  // is undefined.
  if (std::isnan(score)) return 0;
  constexpr double kLimit = 1e15;  // far beyond any score, well inside long long
  // Rounds toward minus infinity, so -0.5 gives -1 and not 0. The clamp comes before the cast
  // because a double outside the range of long long has no defined conversion.
  return static_cast<long long>(std::floor(std::clamp<double>(score, -kLimit, kLimit)));
}

void WriteFinalRecord(Game& g) {
  // This call also changes the game's state, as its declaration says, and the file name and the
  // high-score entry below rely on its result.
  const DumpResult dump = CharacterDump(g);
  const std::string file = DumpFileName(g);
  // A name no file can have (only a damaged game has one) leaves the dump unwritten.
  if (!file.empty() && !g.folder.WriteAtomic(file, dump.Bytes())) ShowEndBox(g, "Не удалось записать файл «" + file + "».");
  // The dump is written before this test, so a game that scored 0 or less still leaves its report
  // but makes no high-score entry. A failed dump does not stop the entry either.
  if (dump.total < 1) return;
  std::string why;
  switch (EnterHiscore(g, dump.total, dump.head, why)) {
    case HiscoreEntry::Damaged:
      ShowEndBox(g, "Таблица рекордов повреждена: " + why + ". Рекорд не записан, файл " + kHiscoreFile +
                        " оставлен как был.");
      break;
    case HiscoreEntry::WriteFailed:
      ShowEndBox(g, std::string("Не удалось записать файл «") + kHiscoreFile + "».");
      break;
    case HiscoreEntry::Entered:
    case HiscoreEntry::Unchanged:
      break;
  }
}

}  // namespace mv
