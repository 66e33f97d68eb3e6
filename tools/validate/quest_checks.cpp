// The quests' content: the journal's ten sections of Texts.dat, read as the
// journal reads them, and the item kinds and affixes the quest givers hand
// out by number.
#include <cstdint>
#include <string>

#include "checks.h"
#include "core/init_tables.h"
#include "monsters_content.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

constexpr std::size_t kJournalWidth = 120;
constexpr std::size_t kJournalMinLines = 2;
constexpr std::size_t kJournalMaxLines = 5;

// Bread, the healing potion, the chief's gifts, water, money, the tomb's
// bracelet and the elder's letter.
constexpr int kQuestItems[] = {28, 30, 42, 49, 50, 51, 52, 66, 117, 147, 181, 261};
// The chief's weapon: a prefix of 1..7 and suffix 4.
constexpr int kGiftWeapon = 147;
constexpr int kGiftPrefixes = 7;
constexpr int kGiftSuffix = 4;
constexpr std::size_t kAffixRecordSize = 117;
// The prefixes fill records 1..200 of Affixes.dat, so the suffix list begins at record 201.
constexpr int kAffixListLength = 200;

bool Blank(const std::string& s) { return text::Trim(s).empty(); }
// The line is taken untrimmed and needs at least one character between the brackets: "[]" is no
// header, nor is "[x]" with a space after it.
bool IsHeader(const std::string& t) { return t.size() >= 3 && t.front() == '[' && t.back() == ']'; }

// Walks each section of kJournalKeys by line index: header, one title line, the body, then a
// closing "#". A section that is missing or has no title is reported and skipped, so the others
// still get checked.
void CheckJournal(Validator& v, const TextFile& f) {
  for (const JournalKey& k : kJournalKeys) {
    const std::string key = k.Section;
    const auto at = f.FindSection(key);
    if (!at) {
      v.Error(f.Origin(), "the journal's section [" + key + "] is missing: quest " + std::to_string(k.Quest) +
                              " would show nothing");
      continue;
    }
    const auto& lines = f.Lines();
    // FindSection gives the index of the line after the header, which equals lines.size() when the
    // header ends the file. The size test must therefore come first, and the error points at the
    // header, one line back.
    if (*at >= lines.size() || lines[*at].text == "#" || IsHeader(lines[*at].text)) {
      v.Error(lines[*at - 1].where, "[" + key + "] has no title line");
      continue;
    }
    const Line& title = lines[*at];
    if (title.text.find(',') != std::string::npos || title.text.find('"') != std::string::npos) {
      v.Error(title.where, "[" + key + "]'s title holds a comma or a quote: the journal reads it as one field");
    }
    std::size_t i = *at + 1;
    std::size_t body = 0;
    // Stops at "#", the next header or the end of the file, and leaves i there for the test below.
    // Blank lines are reported but still count: a title at index 10 and "#" at 14 give a body of
    // 3.
    for (; i < lines.size() && lines[i].text != "#" && !IsHeader(lines[i].text); ++i, ++body) {
      if (Blank(lines[i].text)) v.Error(lines[i].where, "[" + key + "] has an empty line");
      CheckWidth(v, lines[i].where, "a journal line", lines[i].text, kJournalWidth);
    }
    CheckWidth(v, title.where, "a journal title", title.text, kJournalWidth);
    // The length is judged only for a closed section, since without the "#" the count says nothing
    // about where the text was meant to end.
    if (i >= lines.size() || lines[i].text != "#") {
      v.Error(title.where, "[" + key + "] does not end with a line \"#\": the journal would read on past it");
    } else if (body < kJournalMinLines || body > kJournalMaxLines) {
      v.Error(title.where, "[" + key + "] tells its quest in " + std::to_string(body) + " lines; 2 to 5 are wanted");
    }
  }
}

// Reports at most one error per affix; the null test has to precede AffixFits, which takes the
// record by reference.
void CheckGiftAffix(Validator& v, const RecordFile& affixes, const ItemKind& item, std::size_t first, int n,
                    const char* what) {
  const std::string* r = AffixRecord(affixes, first, n);
  const Location at{affixes.Name(), 0};
  const std::string name = std::string(what) + " " + std::to_string(n);
  if (r == nullptr) {
    v.Error(at, name + ", which the goblin chief's gift gives item " + std::to_string(kGiftWeapon) +
                    ", is not in its list");
  } else if (!AffixFits(*r, item)) {
    v.Error(at, name + " does not fit item " + std::to_string(kGiftWeapon) + ", the goblin chief's gift");
  }
}

}  // namespace

// The journal needs only Texts.dat, so it is checked before the return for absent item kinds.
void CheckQuests(Validator& v) {
  if (const TextFile* texts = v.Text("Texts.dat")) CheckJournal(v, *texts);
  const MonsterContent c = ReadMonsterContent(v);
  if (!c.HasItems()) return;
  // Used only to locate errors; the names come from the content already read.
  const RecordFile* items = v.Records("Items.dat", kItemKindRecordSize);
  for (int n : kQuestItems) {
    if (!Blank(c.Item(n).Name1)) continue;
    v.Error(items ? items->Where(static_cast<std::size_t>(n)) : Location{"Items.dat", 0},
            "item kind " + std::to_string(n) + ", which a quest giver hands out, is empty");
  }
  // The gift weapon is also in kQuestItems, so an empty one has been reported above, and testing
  // affixes against it would only add follow-on errors.
  if (Blank(c.Item(kGiftWeapon).Name1)) return;
  if (const RecordFile* affixes = v.Records("Affixes.dat", kAffixRecordSize)) {
    const ItemKind& weapon = c.Item(kGiftWeapon);
    for (int p = 1; p <= kGiftPrefixes; ++p) CheckGiftAffix(v, *affixes, weapon, 1, p, "prefix");
    CheckGiftAffix(v, *affixes, weapon, kAffixListLength + 1, kGiftSuffix, "suffix");
  }
}

}  // namespace mv::validate
