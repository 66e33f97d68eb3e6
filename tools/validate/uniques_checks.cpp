// The uniques of Uniks.dat with their name sections in Texts.dat, and the
// creature descriptions of MonInfo.dat.
#include <algorithm>
#include <map>
#include <string>

#include "checks.h"
#include "monsters_content.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

// Longest name form that passes, counted by CheckWidth: 20 characters fit, 21 are an error.
constexpr std::size_t kUniqueNameWidth = 20;
constexpr int kUniqueForms = 4;
constexpr std::size_t kHPMax = 1, kMoveEC = 7, kGroupSize = 11, kPE = 12;  // Deltas
constexpr Long kNameFirst = 1, kEffectsOnSlot0 = 4, kRandomGroup = 8;
// Two bits in one mask: a kind with either of them in TraitBits counts as a group kind in
// CheckPlacement.
constexpr Long kGroupClass = 0x1800;
constexpr Long kClassHumanoid = 1;
// An exclusive bound: an XPValue of 9999 passes, 10000 does not.
constexpr int kMaxExperience = 10000;
// Each monster level 1..6 needs this many random uniques within one level,
// or the choice soon runs dry there.
constexpr int kUniquesPerLevel = 3;
// Random uniques may have a level one above this, so those of level 7 still count towards monster
// level 6.
constexpr int kTopMonsterLevel = 6;

template <std::size_t N>
bool In(const int (&list)[N], int v) {
  return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// The text is taken as it stands, untrimmed: "[Key] " with a trailing blank is no header, while
// "[]" is one.
bool Header(const std::string& t) { return t.size() >= 2 && t.front() == '[' && t.back() == ']'; }

// Empty fields are kept, so the result has one field more than the line has commas: "a, b,," gives
// "a", "b", "" and "", and an empty line gives one empty field. The count of forms in
// CheckNameSection relies on this.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> f;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    f.push_back(text::Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return f;
    start = comma + 1;
  }
}

// The unique's name lines: the variants 1 .. FirstVariant + VariantCount - 1
// after its section's header (the game skips to the drawn one).  The lines
// of the first variant the game can draw, or empty when it cannot read them.
std::vector<std::string> CheckNameSection(Validator& v, const MonsterContent& c, int u) {
  const UniqueKind& q = c.Unique(u);
  const Location at = c.UniqueAt(u);
  const std::string who = "unique " + std::to_string(u);
  const std::string key = text::Trim(q.SectionKey);
  if (key.empty()) {
    v.Error(at, who + " has no SectionKey for its names");
    return {};
  }
  // With no Texts.dat loaded there is nothing to compare. The empty result makes CheckStoryName
  // pass over this unique too.
  if (!c.texts) return {};
  // The index found is that of the line after the header, so *start - 1 below is the header
  // itself, where a short section is reported.
  const auto start = c.texts->FindSection(key);
  if (!start) {
    v.Error(at, who + ": Texts.dat has no section [" + key + "] with its names");
    return {};
  }
  const auto& lines = c.texts->Lines();
  // Lines before the first variant count too, because the game has to skip them: FirstVariant 3
  // with VariantCount 2 needs 3 + 2 - 1 = 4 lines.
  const std::size_t need = static_cast<std::size_t>(q.FirstVariant) + q.VariantCount - 1;
  std::vector<std::string> first;
  for (std::size_t i = 0; i < need; ++i) {
    const std::size_t l = *start + i;
    // The section ends at the next header or at the end of the file. At that point i is the number
    // of lines it really holds, which the message gives.
    if (l >= lines.size() || Header(lines[l].text)) {
      v.Error(lines[*start - 1].where, "[" + key + "] holds " + std::to_string(i) + " name lines; " + who +
                                           " reads " + std::to_string(need));
      return {};
    }
    const std::vector<std::string> forms = Split(lines[l].text);
    if (forms.size() != static_cast<std::size_t>(kUniqueForms)) {
      v.Error(lines[l].where, "[" + key + "]: a name line holds four forms separated by commas, not " +
                                  std::to_string(forms.size()));
      // The remaining lines are still checked. If this was the line of the first variant, the
      // result stays empty and the story name is not compared against a broken line.
      continue;
    }
    for (std::size_t f = 0; f < forms.size(); ++f) {
      if (forms[f].empty()) v.Error(lines[l].where, "[" + key + "]: name form " + std::to_string(f + 1) + " is empty");
      CheckWidth(v, lines[l].where, "[" + key + "]: name form " + std::to_string(f + 1), forms[f], kUniqueNameWidth);
    }
    // FirstVariant counts from 1 and i from 0: FirstVariant 3 takes the line with i = 2.
    if (i + 1 == q.FirstVariant) first = forms;
  }
  return first;
}

// Compares the forms that CheckNameSection returned with the name the story expects. They are
// either empty, when that check gave up or had no texts, or exactly four, so the index needs no
// further test. The first difference ends the comparison, giving one error per call.
void CheckStoryName(Validator& v, const MonsterContent& c, int u, const std::vector<std::string>& forms,
                    const StoryName& name) {
  if (forms.empty()) return;
  for (int f = 0; f < kUniqueForms; ++f) {
    if (forms[static_cast<std::size_t>(f)] != name.forms[f]) {
      v.Error(c.UniqueAt(u), "unique " + std::to_string(u) + " is " + name.forms[0] + ": its name form " +
                                 std::to_string(f + 1) + " reads \"" + name.forms[f] + "\", not \"" +
                                 forms[static_cast<std::size_t>(f)] + "\"");
      return;
    }
  }
}

// Works in two stages. The first judges the record by its own fields; the second, after BaseOf,
// adds the deltas to the kind's values and so needs a kind. A new check that reads the kind
// belongs below the null test.
void CheckUnique(Validator& v, const MonsterContent& c, int u) {
  const UniqueKind& q = c.Unique(u);
  const Location at = c.UniqueAt(u);
  const std::string who = "unique " + std::to_string(u);
  if (q.BaseKind < 1 || q.BaseKind > kMonsterKindCount)
    v.Error(at, who + ": BaseKind " + std::to_string(q.BaseKind) + " is no kind (1..108)");
  if (q.XPValue < 0 || q.XPValue >= kMaxExperience)
    v.Error(at, who + ": XPValue " + std::to_string(q.XPValue) + " must be 0..9999 (the kill list sorts below 10000)");
  if (q.FirstVariant < 1 || q.VariantCount < 1) v.Error(at, who + " needs FirstVariant and VariantCount of 1 or more");
  // A Tipe above 0 is what marks a special attack as present; the rules for ReplaceAttack and the
  // slot checks below all hang on it.
  const bool special = q.SpecialAttack.Tipe > 0;
  if (special && (q.ReplaceAttack < 1 || q.ReplaceAttack > 8))
    v.Error(at, who + " has a special attack, so ReplaceAttack must name the kind attack 1..8 it replaces");
  if (!special && q.ReplaceAttack != 0) v.Error(at, who + " has no special attack: ReplaceAttack must be 0");
  // The extra on-hit effects sit in weapon slot 0 (both with flag 4) or in
  // slots 0 and 1; a special attack loaded into that slot afterwards wipes them.
  if (special && (q.ReplaceAttack == 1 || q.ReplaceAttack == 2)) {
    const std::size_t slot = q.ReplaceAttack - 1u;
    const bool both0 = (q.Flags & kEffectsOnSlot0) != 0;
    // With flag 4 an attack put into slot 1 wipes nothing. Take ReplaceAttack 2 and HEff 0 and 5:
    // without the flag the 5 sits in slot 1 and is reported, with it both effects are in slot 0
    // and the record passes.
    const bool hit = both0 ? (slot == 0 && (q.HEff[0] != 0 || q.HEff[1] != 0)) : q.HEff[slot] != 0;
    if (hit) {
      v.Error(at, who + ": its special attack replaces weapon slot " + std::to_string(slot) +
                      ", where its extra on-hit effects go; loading the attack would wipe them");
    }
  }
  for (std::size_t e = 0; e < 2; ++e) {
    if (!IsOnHitId(q.HEff[e]))
      v.Error(at, who + ": extra on-hit effect " + std::to_string(e) + " is id " + std::to_string(q.HEff[e]) +
                      "; a strike knows 1-6, 8 and 11-25");
  }
  if ((q.Flags & kRandomGroup) != 0 && q.Deltas[kGroupSize] < 2)
    v.Error(at, who + " has a random group size (flag 8): its GroupSize must be at least 2");
  CheckPicture(v, c, at, who + ": Image", q.Image);
  CheckUniqueItems(v, c, u);
  const MonsterKind* base = c.BaseOf(u);
  if (!base) return;
  // The attack choice reads the kind's records up to the first of weight 0;
  // a special attack put in beyond that is never chosen.
  if (special && q.ReplaceAttack >= 1 && q.ReplaceAttack <= 8) {
    // Counts the leading attacks with a weight; the limit of 8 keeps the index within records
    // 1..8. With weights 5, 3, 0 listed is 2: the special attack may replace attack 1 or 2 or
    // follow directly as attack 3, but as attack 4 it would lie behind the gap.
    int listed = 0;
    while (listed < 8 && base->Attacks[static_cast<std::size_t>(listed + 1)].Weight > 0) ++listed;
    if (q.ReplaceAttack > listed + 1) {
      v.Error(at, who + ": its special attack goes in as attack " + std::to_string(q.ReplaceAttack) +
                      ", but its kind lists " + std::to_string(listed) +
                      " attacks, so the choice stops before it and it is never used");
    }
  }
  if (base->MoveEC + q.Deltas[kMoveEC] <= 0) v.Error(at, who + ": MoveEC with its delta makes a step cost nothing");
  // With HPBase 2, a TO of 3 and a delta of -14 the sum is 2 + 12 - 14 = 0 and is reported; a
  // delta of -13 leaves 1 and passes.
  if (base->HPBase + 4 * base->Atr[4] + q.Deltas[kHPMax] < 1)
    v.Error(at, who + ": HPBase + 4 x TO + its HPMax delta is below 1; it could be made with no hit points");
  if (base->Atr[7] + q.Deltas[kPE] < 1) v.Error(at, who + ": PE with its delta is below 1");
  if (special) {
    CheckAttack(v, c, at, who + ": the special attack", q.SpecialAttack, *base);
  }
}

// Sorts the uniques into those placed by a script and those drawn at random, as the two obey
// opposite rules for Level. The levels of the random ones are collected on the way, and the
// coverage per monster level is judged once all are known.
void CheckPlacement(Validator& v, const MonsterContent& c) {
  std::vector<int> randomLevels;
  for (int u = 1; u <= kUniqueCount; ++u) {
    const UniqueKind& q = c.Unique(u);
    const Location at = c.UniqueAt(u);
    const std::string who = "unique " + std::to_string(u);
    if (In(kPlacedUniques, u)) {
      if (q.Level < kScriptedLevel) v.Error(at, who + " is placed by a script: Level >= 200 keeps the random choice off it");
      if (q.VariantCount != 1) v.Error(at, who + " is a story unique: it has one name variant");
      const MonsterKind* base = c.BaseOf(u);
      // A group comes from the flag, from a size delta above 1, or from the kind's class when the
      // delta is 0. A delta of exactly 1 therefore makes a unique of a group kind come alone.
      const bool group = (q.Flags & kRandomGroup) != 0 || q.Deltas[kGroupSize] > 1 ||
                         (q.Deltas[kGroupSize] == 0 && base && (base->TraitBits & kGroupClass) != 0);
      if (group && u != kChiefUnique) v.Error(at, who + " is placed by a script and comes alone: no group");
    } else {
      // A record that fails here is left out of the count below, so one bad Level or Weight can
      // also bring up a shortage error for the monster levels near it.
      if (q.Level < 1 || q.Level > kRandomUniqueTopLevel || q.Weight == 0)
        v.Error(at, who + " is drawn at random: it needs Level 1..7 and a Weight above 0");
      else
        randomLevels.push_back(q.Level);
    }
  }
  for (int level = 1; level <= kTopMonsterLevel; ++level) {
    // Level 1 takes in uniques of level 1 and 2, level 6 those of 5 to 7. With random levels 1, 2,
    // 2 and 5, monster level 1 has three and passes, while level 3 looks at 2..4, finds two and is
    // reported.
    const auto n = std::count_if(randomLevels.begin(), randomLevels.end(),
                                 [&](int l) { return l >= level - 1 && l <= level + 1; });
    if (n < kUniquesPerLevel) {
      v.Error({c.uniquesFile->Where(1).file, 0}, "monster level " + std::to_string(level) + " has " + std::to_string(n) +
                  " random uniques within one level; it needs at least " + std::to_string(kUniquesPerLevel));
    }
  }
}

// What the village, the town and the story take for granted of their uniques.
void CheckStoryUniques(Validator& v, const MonsterContent& c, const std::map<int, std::vector<std::string>>& names) {
  // A unique without an entry gives an empty list, which CheckStoryName takes as nothing to
  // compare.
  const auto name = [&](int u) {
    const auto it = names.find(u);
    return it == names.end() ? std::vector<std::string>() : it->second;
  };
  // Names need no monster kinds, so they are compared before the return below; what follows reads
  // the kinds.
  for (const NamedUnique& n : kNamedUniques) CheckStoryName(v, c, n.unique, name(n.unique), n.name);
  if (!c.HasKinds()) return;
  // Gives an empty handler when the unique has no usable kind, so callers can compare without
  // testing for null.
  const auto talk = [&](int u) { return c.BaseOf(u) ? text::Trim(c.BaseOf(u)->TalkHandler) : std::string(); };
  for (const auto& [u, kind] : {std::pair{20, 32}, {21, 33}, {43, 81}}) {
    if (c.Unique(u).BaseKind != kind)
      v.Error(c.UniqueAt(u), "unique " + std::to_string(u) + " is built on kind " + std::to_string(kind));
  }
  // The other half of the rule above: that loop ties uniques 20, 21 and 43 to their kinds, this
  // one keeps the rest off those kinds. A change to one list of pairs has to be made in both.
  for (int u = 1; u <= kUniqueCount; ++u) {
    const int b = c.Unique(u).BaseKind;
    if ((b == 32 && u != 20) || (b == 33 && u != 21) || (b == 81 && u != 43))
      v.Error(c.UniqueAt(u), "unique " + std::to_string(u) + ": kind " + std::to_string(b) + " is another unique's own");
  }
  for (int u : kVillageUniques) {
    const MonsterKind* base = c.BaseOf(u);
    if (!base) continue;
    const std::string who = "unique " + std::to_string(u) + " lives in the village";
    if (base->DefaultFraction != 2) v.Error(c.UniqueAt(u), who + ": its kind's DefaultFraction is 2");
    // The handler, compared without regard to case, picks the row that says which name the unique
    // and its kind must bear. Without a row there is nothing to compare, hence the continue.
    const auto* s = std::find_if(std::begin(kVillageSpeakers), std::end(kVillageSpeakers),
                                 [&](const VillageSpeaker& sp) { return text::EqualNoCase(sp.handler, talk(u)); });
    if (s == std::end(kVillageSpeakers)) {
      v.Error(c.UniqueAt(u), who + ": its kind talks through none of the village's handlers");
      continue;
    }
    CheckStoryName(v, c, u, name(u), s->name);
    // A row with an empty kindName leaves the kind's name free.
    if (*s->kindName && text::Trim(base->Names[0]) != s->kindName)
      v.Error(c.UniqueAt(u), who + ": its kind is named \"" + s->kindName + "\"");
  }
  // The village's six speakers are six different people.
  std::map<std::string, int> speakers;
  for (int u : kVillageUniques) {
    // emplace keeps the first unique for a handler, so a later one with the same handler is
    // reported against it. The key is in lower case because handlers match without case. Empty
    // handlers are passed over, or uniques without a kind would seem to share one.
    if (const auto [it, fresh] = speakers.emplace(text::Lower(talk(u)), u); !fresh && !talk(u).empty())
      v.Error(c.UniqueAt(u), "unique " + std::to_string(u) + " talks like unique " + std::to_string(it->second));
  }
  if (!text::EqualNoCase(talk(17), "Shopkeeper"))
    v.Error(c.UniqueAt(17), "unique 17 keeps the village shop: its kind talks through \"Shopkeeper\"");
  // The two arrays are matched by position: handler i belongs to unique i, so they must be kept in
  // the same order.
  for (std::size_t i = 0; i < std::size(kTownUniques); ++i) {
    if (!text::EqualNoCase(talk(kTownUniques[i]), kTownHandlers[i]))
      v.Error(c.UniqueAt(kTownUniques[i]), "unique " + std::to_string(kTownUniques[i]) +
                                               " of the town talks through \"" + kTownHandlers[i] + "\"");
  }
  if (c.relations) {
    for (int u : {16, 29, 35}) {
      if (c.BaseOf(u) && !c.relations->HostileToPlayer(c.BaseOf(u)->DefaultFraction))
        v.Error(c.UniqueAt(u), "unique " + std::to_string(u) + " comes in its kind's own fraction, which must be "
                                                              "hostile to the player");
    }
  }
  if ((c.Unique(16).Flags & kNameFirst) == 0)
    v.Error(c.UniqueAt(16), "unique 16 is named \"Чазор, призрак\": it needs flag 1");
  if (c.BaseOf(16) && text::Trim(c.BaseOf(16)->Names[0]) != "призрак")
    v.Error(c.UniqueAt(16), "unique 16 is a ghost: its kind is named \"призрак\"");
  if (const MonsterKind* mage = c.BaseOf(29)) {
    if ((mage->ClassBits & kClassHumanoid) == 0) v.Error(c.UniqueAt(29), "unique 29 is a mage: its kind's ClassBits need 1");
    // The scene puts item 203 into slot 6 or item 202 into slot 2.
    for (int s : {6, 2}) {
      // Alternatives count from 1, and one with a Chance above 0 may fill the slot. The break
      // gives one error per slot, however many alternatives are in use.
      for (int a = 1; a <= kGearAlternatives; ++a) {
        if (mage->Equipment[static_cast<std::size_t>(s)][static_cast<std::size_t>(a)].Chance > 0) {
          v.Error(c.UniqueAt(29), "unique 29: its kind's slot " + std::to_string(s) + " stays free for the scene's item");
          break;
        }
      }
    }
    // The unique's own items can take the same slots as the kind's gear, so both sources are
    // checked. The slot comes from the item's record, which is why this needs the items loaded.
    for (std::size_t i = 1; i <= 10 && c.HasItems(); ++i) {
      const GearEntry& e = c.Unique(29).Items[i];
      if (e.Chance == 0) continue;
      // One entry can stand for several item kinds; the first that lands in a reserved slot
      // condemns the entry, and the break avoids repeating the error for the others.
      for (int k : EntryKinds(c, e)) {
        const int slot = UniqueItemSlot(c.Item(k));
        if (slot == 6 || slot == 2) {
          v.Error(c.UniqueAt(29), "unique 29: Items(" + std::to_string(i) + ") may fill slot " +
                                      std::to_string(slot) + ", which stays free for the scene's item");
          break;
        }
      }
    }
  }
}

}  // namespace

// The names are gathered for every unique before CheckStoryUniques runs, as it looks them up by
// number in its own order.
void CheckUniques(Validator& v, const MonsterContent& c) {
  if (!c.HasUniques()) return;
  std::map<int, std::vector<std::string>> names;
  for (int u = 1; u <= kUniqueCount; ++u) {
    CheckUnique(v, c, u);
    names[u] = CheckNameSection(v, c, u);
  }
  CheckPlacement(v, c);
  CheckStoryUniques(v, c, names);
}

// Goes through the headers first, checking each section and noting its kind, then lists the kinds
// that were not noted. A missing file is an error only when the caller requires it.
void CheckMonInfo(Validator& v, bool required) {
  const TextFile* info = v.Text(kMonInfoDat);
  if (!info) {
    if (required) v.Error({kMonInfoDat, 0}, "is not built: every kind's description is read from it");
    return;
  }
  const auto& lines = info->Lines();
  std::map<int, Location> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& t = lines[i].text;
    if (!Header(t)) continue;
    const std::string key = t.substr(1, t.size() - 2);
    const auto n = ParseNumber(key);
    // Writing the number back must give the same key, so "[012]" and "[12.0]" are refused although
    // both parse as 12.
    const bool number = n && *n == static_cast<int>(*n) && std::to_string(static_cast<int>(*n)) == key;
    if (!number || *n < 1 || *n > kMonsterKindCount) {
      v.Error(lines[i].where, "section " + t + " of " + kMonInfoDat + " names no kind 1..108, written as \"[12]\"");
      continue;
    }
    // Noted before the body is checked, so a section that is empty or not closed is not reported
    // again as missing.
    seen.emplace(static_cast<int>(*n), lines[i].where);
    // Counts the lines with text up to the closing "#", the next header or the end of the file; j
    // stays on the line that stopped the scan, and the tests below use it to tell these cases
    // apart.
    std::size_t text = 0, j = i + 1;
    for (; j < lines.size() && lines[j].text != "#" && !Header(lines[j].text); ++j)
      text += text::Trim(lines[j].text).empty() ? 0 : 1;
    if (j == lines.size() || lines[j].text != "#") {
      v.Error(lines[i].where, "section " + t + " is not ended by \"#\": the game would print on into what follows");
    } else if (text == 0) {
      v.Error(lines[i].where, "section " + t + " describes nothing");
    }
  }
  std::string missing;
  int count = 0;
  for (int n = 1; n <= kMonsterKindCount; ++n) {
    if (seen.count(n)) continue;
    // The count runs on after ten names: with 13 kinds missing the message lists ten and ends in "
    // and 3 more".
    if (++count <= 10) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
  }
  if (count > 10) missing += " and " + std::to_string(count - 10) + " more";
  if (count > 0) v.Error(info->Origin(), std::string(kMonInfoDat) + " has no description of kind " + missing);
}

}  // namespace mv::validate
