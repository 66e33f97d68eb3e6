// The console's three pages and the ability descriptions.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/hiscore.h"
#include "content/textdata.h"
#include "core/game.h"
#include "core/messages.h"
#include "platform/text.h"
#include "ui/console.h"

namespace mv::con {

namespace {

constexpr Byte kSpellKind = 4;
constexpr Byte kReloading = 1;
constexpr int kChanceWords = 2600;
constexpr int kChanceStep = 20;
constexpr int kLastChanceWord = 10;
constexpr int kBookEntries = 10;
constexpr int kScoreBoxText = 2690;
// What the message field holds before it pages (the messages' own limit).
constexpr std::size_t kFieldLimit = 270;
// A description is a few lines; the file's length bounds the reading too.
constexpr int kMaxDescriptionLines = 64;

const std::vector<std::string> kBlankScoreRow(3);
const std::vector<std::string> kBlankAbilityRow(kAbilityCols);

std::string Num(long v) { return std::to_string(v); }

std::string Letter(int row) { return std::string(1, static_cast<char>('A' + row - 1)); }

// The chance column of a spell that is ready: the threshold and the power
// in debug mode, the word otherwise.
std::string Chance(const Game& g, Integer a, Byte mode) {
  const Integer t = g.player.FailRate(a, mode);
  if (g.core.DebugMode != 0) return Num(t) + " " + Num(g.player.SpellPower(a, mode));
  return ChanceWord(g, t);
}

std::string SchoolAndLevel(const Ability& a) { return text::TrimRight(a.School) + " " + Num(a.Level); }

void CastMenuRow(Game& g, int row, Integer n) {
  const Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
  const bool digit = a.Hotkey >= '0' && a.Hotkey <= '9';
  std::string chance;
  if (a.State == kReloading) {
    chance = "|rПодожди";
  } else if (a.Kind == kSpellKind) {
    chance = Chance(g, n, 0);
  }
  Row(g, static_cast<Byte>(row), n,
      {digit ? "|l" + std::string(1, static_cast<char>(a.Hotkey)) : "", "|y" + Letter(row), text::TrimRight(a.Name),
       a.Kind == kSpellKind ? SchoolAndLevel(a) : "", Num(a.ManaCost), chance});
}

}  // namespace

std::string ChanceWord(const Game& g, Integer t) {
  // A threshold is 1..200; one outside still names the nearest word.
  const int step = std::clamp(t / kChanceStep, 1, kLastChanceWord);
  return g.strings.Get(kChanceWords + step);
}

void HighScore(Game& g) {
  UiState::ConsoleTable& k = g.ui.Con;
  for (Byte r = 0; r < kScoreRows; ++r) {
    Row(g, r, -1, kBlankScoreRow);
    const std::size_t middle = static_cast<std::size_t>(r) * 3 + 1;
    if (middle < k.Label.size()) k.Label[middle]->SetRightAligned(true);
  }
  std::string why;
  const std::optional<HiscoreTable> table = ReadHiscore(g, why);
  if (!table) {
    std::string box = g.strings.Get(kScoreBoxText);
    if (const std::size_t at = box.find("{}"); at != std::string::npos) box.replace(at, 2, why);
    g.frontend.MessageBox(box, "Таблица рекордов", forms::BoxButtons::Ok, forms::BoxIcon::Warning);
    return;
  }
  for (int n = k.VVV; n <= k.VVV + 9; ++n) {
    if (n < 1 || n > static_cast<int>(kHiscoreRecords)) continue;
    const HiscoreRecord& rec = (*table)[static_cast<std::size_t>(n - 1)];
    if (rec.Score <= 0) continue;
    Row(g, static_cast<Byte>(n - k.VVV), -1,
        {"|y" + Num(n), "|g" + Num(rec.Score) + "  ", text::TrimRight(text::FromCp1251(rec.Epitaph))});
  }
}

Integer NextAva(const Game& g, Integer bej) {
  Integer p = static_cast<Integer>(std::max<Integer>(bej, 0) + 1);
  while (p <= kAbilityCount) {
    const Integer a = g.core.AbilityOrder[static_cast<std::size_t>(p)];
    if (a >= 1 && a <= kAbilityCount && g.records.AbilityTable[static_cast<std::size_t>(a)].State != 0) return p;
    ++p;
  }
  return 0;
}

void Bugaga(Game& g) {
  UiState::ConsoleTable& k = g.ui.Con;
  Row(g, 0, -1, {"", "", "Спец. приёмы и заклинания", "Школа", "М", "Шанс"});
  k.VVV2 = k.VVV;
  k.PendingDigit = 0;
  for (int row = 1; row < kAbilityRows; ++row) {
    if (k.VVV < 1 || k.VVV > kAbilityCount) {
      k.VVV = 0;
      Row(g, static_cast<Byte>(row), -1, kBlankAbilityRow);
      continue;
    }
    const Integer a = g.core.AbilityOrder[static_cast<std::size_t>(k.VVV)];
    if (a >= 1 && a <= kAbilityCount) {
      CastMenuRow(g, row, a);
    } else {
      Row(g, static_cast<Byte>(row), -1, kBlankAbilityRow);
    }
    k.VVV = NextAva(g, k.VVV);
  }
}

void Bugaga2(Game& g) {
  const UiState::ConsoleTable& k = g.ui.Con;
  const ItemKind& book = g.items.WorkKind;
  Row(g, 0, -1, {"", "", text::TrimRight(book.Name1), "", "", ""});
  for (int row = 1; row < kAbilityRows; ++row) Row(g, static_cast<Byte>(row), -1, kBlankAbilityRow);
  for (int i = 1; i <= kBookEntries && book.Res[static_cast<std::size_t>(i)] >= 1; ++i) {
    const Integer s = book.Res[static_cast<std::size_t>(i)];
    // An entry that names no spell stays an empty row.
    if (s > kAbilityCount) continue;
    const Ability& a = g.records.AbilityTable[static_cast<std::size_t>(s)];
    if (a.Kind != kSpellKind) continue;
    Row(g, static_cast<Byte>(i), s,
        {"", "|y" + Letter(i), text::TrimRight(a.Name), SchoolAndLevel(a), Num(a.ManaCost),
         k.ItemP == 0 ? "" : Chance(g, s, 1)});
  }
}

void ShowDescription(Game& g, Integer n) {
  if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();
  char key[8];
  std::snprintf(key, sizeof key, "%03d", static_cast<int>(n));
  // A missing section is named by the section finder's own box.
  if (!SeekSection(g, key, "MagInfo.dat")) return;
  for (int i = 0; i < kMaxDescriptionLines && !SectionEnded(g); ++i) {
    const std::string line = ReadLine(g);
    if (g.textdata.pastEnd || text::TrimRight(line) == "#") break;
    const std::size_t shown = g.ui.MsgField != nullptr ? g.ui.MsgField->Length() : 0;
    // The field pages before a message that takes it past its limit,
    // counting the markup too; each line also brings its leading blank.
    if (shown + 1 + text::Length(line) > kFieldLimit) break;
    ShowMessage(g, line, kMsgNoLog);
  }
  CloseSection(g);
}

}  // namespace mv::con
