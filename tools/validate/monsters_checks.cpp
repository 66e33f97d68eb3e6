// The checks of the monster content: Monsters.dat, Uniks.dat, the unique
// name sections of Texts.dat, MonInfo.dat and the monster sheet.  What the
// game's monster rules take for granted of a kind (nothing that stalls a turn
// or divides by 0, attacks the choice can carry out, gear that fits its
// slot) and what its scripts take for granted of particular kinds and
// uniques.  This file reads the content and checks the kinds and their
// attacks; monsters_gear.cpp the equipment, uniques_checks.cpp the uniques,
// their names and MonInfo.dat.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "checks.h"
#include "monsters_content.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

// Tiles are numbered from 0, row by row, so tile t stands in column t % 30 of row t / 30, and both
// are multiplied by kTile to give pixels.
constexpr int kSheetColumns = 30;
constexpr int kTile = 32;
constexpr std::size_t kAffixRecord = 117;
// The prefixes are records 1..200 of Affixes.dat and the suffixes start at record 201; either list
// may end earlier, at its first record of level 0.
constexpr int kAffixListLength = 200;

// The attack codes (Tipe × 100 + SubTipe) the attack choice carries out:
// steps, melee blows by their verb 0..14, shots and their kin, spells,
// effects, and the summon groups that exist.
constexpr struct {
  // Both ends belong to the range. The gaps matter: 403, 605 and 606 lie between known codes and
  // are refused.
  int first, last;
} kAttackCodes[] = {{0, 3}, {100, 114}, {200, 206}, {300, 302}, {400, 402}, {404, 404}, {600, 604}, {607, 607}};

// Codes that fly or breathe as the tiles 2 × DT + 26 and 2 × DT + 56 with
// the words 410 + DT: damage types 2 and 3 would draw the cursor and the
// ally marker, and breath has no word for them.
constexpr int kElementalCodes[] = {201, 202, 206, 300, 301, 302};
// With type 4 the formulas give tiles 34 and 64 and word 414, with type 10 tiles 46 and 76 and
// word 420. Type 2 would give tile 30 and type 3 tile 32.
constexpr int kFirstElementalType = 4;
constexpr int kLastElementalType = 10;
// Shots that show and fire the ammunition of slot 14.
constexpr int kShotCodes[] = {200, 204, 205};

// The ids the two Effect operations know: the monster's, and the player's.
constexpr int kMonsterEffects[] = {10, 12, 13, 15, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 34, 39, 43};
// Of the monster's ids only 43 is absent here. The ids 11, 29..33, 35..38 and 40..42 are the
// player's alone, so CheckAttack takes them only from code 402 up.
constexpr int kPlayerEffects[] = {10, 11, 12, 13, 15, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28,
                                  29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
constexpr int kEffectHeal = 12;
constexpr int kCondLowestFriend = 10;  // the condition that finds the heal target
constexpr int kCondTargetEffect = 5;
// The ids a condition of code 5 may ask for, both ends included.
constexpr int kFirstEffectId = 15, kLastEffectId = 43;
constexpr int kLastCondCode = 15, kLastCondTest = 3;

// The kind's attributes by AtrID.
constexpr std::size_t kWI = 2, kTO = 4, kPE = 7;
// These are bits, tested with &, so a kind may belong to several classes: ClassBits 3 is humanoid
// and animal at once.
constexpr Long kClassHumanoid = 1, kClassAnimal = 2, kClassDemon = 8;
// Two bits, 0x1000 and 0x0800. Either of them gives a kind a group class, so the tests compare the
// masked value with 0 and not with the whole mask.
constexpr Long kGroupClass = 0x1800;
constexpr Long kTraitStench = 65536;
constexpr int kMaxExperience = 10000;  // the kill lists sort from this bound down

// The kinds the summons bring: the monster groups of the summoning attacks
// and the summoning spells.
constexpr struct {
  const char* by;
  // A shorter list is filled up with 0, which CheckKindFacts skips; a call with more than five
  // kinds needs a larger array.
  int kinds[5];
} kSummoned[] = {{"summon group 0", {3, 7, 56}},       {"summon group 1", {22, 77, 23}},
                 {"summon group 2", {14}},             {"summon group 3", {38, 39}},
                 {"summon group 4", {35, 79, 55, 78, 80}}, {"summon group 7", {90, 91}},
                 {"spell 37", {35}},                   {"spell 42", {108}},
                 {"spell 45", {14, 60, 73, 40}},       {"spell 47", {22, 77, 23}},
                 {"spell 49", {3, 7, 68, 56}},         {"spell 53", {54, 98}},
                 {"spell 57", {38, 39}}};

// The player's pictures on the monster sheet.
bool PlayerPicture(int tile) { return tile == 4 || (tile >= 210 && tile <= 316); }

template <std::size_t N>
bool In(const int (&list)[N], int v) {
  return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Tests the code against each inclusive range of kAttackCodes, so a new action needs only an entry
// there, and its mention in the message of CheckAttack.
bool KnownCode(int code) {
  return std::any_of(std::begin(kAttackCodes), std::end(kAttackCodes),
                     [&](const auto& r) { return code >= r.first && code <= r.last; });
}

// Reads the RELATIONS section in its order: first the square of relations, one row for each
// fraction a, then one alternative fraction for each. A missing section or a field that is no
// number gives no relations at all, never a half-filled table, and CheckKindFacts then leaves out
// its tests of hostility.
std::optional<Relations> ReadRelations(const TextFile& texts) {
  const auto start = texts.FindSection("RELATIONS");
  if (!start) return std::nullopt;
  SectionReader r(texts, *start);
  Relations rel;
  for (int a = 1; a <= kFactionCount; ++a) {
    for (int b = 1; b <= kFactionCount; ++b) {
      const auto n = ParseNumber(r.NumberField());
      if (!n) return std::nullopt;  // the text checks report it
      rel.r[a][b] = static_cast<int>(*n);
    }
  }
  r.RestOfLine();
  for (int a = 1; a <= kFactionCount; ++a) {
    const auto n = ParseNumber(r.NumberField());
    // An alternative must itself be a fraction, so its range is tested; the relations above may be
    // any number.
    if (!n || *n < 1 || *n > kFactionCount) return std::nullopt;
    rel.alt[a] = static_cast<int>(*n);
  }
  return rel;
}

// Counts the records from `first` up to the first whose level byte is 0, at most 200. It does not
// ask how many records the file holds: the caller must make sure that `first` + 199 exists.
int ListLength(const RecordFile& f, std::size_t first) {
  int n = 0;
  while (n < kAffixListLength && f.Record(first + static_cast<std::size_t>(n))[0] != 0) ++n;
  return n;
}

std::string Trimmed(const std::string& s) { return text::Trim(s); }

}  // namespace

// Gives null when either file is missing or when the unique names a kind outside
// 1..kMonsterKindCount, so a caller must test the result before using it.
const MonsterKind* MonsterContent::BaseOf(int u) const {
  if (!HasKinds() || !HasUniques()) return nullptr;
  const int b = Unique(u).BaseKind;
  return b >= 1 && b <= kMonsterKindCount ? &Kind(b) : nullptr;
}

// 0 passes as an unused effect; 7, 9 and 10 are the holes in the range.
bool IsOnHitId(int id) { return (id >= 0 && id <= 6) || id == 8 || (id >= 11 && id <= 25); }

// Gathers all that the monster checks share. Each part is read by itself, and one that is missing
// or unusable stays empty, so the others can still be checked. The kinds and uniques must be
// decoded before the scripted kinds are collected at the end, because the bases of the person
// uniques are looked up in them.
MonsterContent ReadMonsterContent(Validator& v) {
  MonsterContent c;
  c.kindsFile = v.Records(kMonstersDat, kMonsterKindSize);
  if (c.kindsFile && c.kindsFile->Count() != static_cast<std::size_t>(kMonsterKindCount)) {
    v.Error({kMonstersDat, 0}, "holds " + std::to_string(c.kindsFile->Count()) + " kinds; the game reads " +
                                   std::to_string(kMonsterKindCount));
    // A file of the wrong length is dropped after one message: the loop below would ask for
    // records that are not there, or pass over surplus ones.
    c.kindsFile = nullptr;
  }
  if (c.kindsFile) {
    // One place more than there are kinds, so that a kind's number is its index; place 0 stays
    // unused. The uniques and items are kept the same way.
    c.kinds.resize(kMonsterKindCount + 1);
    for (int n = 1; n <= kMonsterKindCount; ++n)
      c.kinds[static_cast<std::size_t>(n)] = DecodeMonsterKind(c.kindsFile->Record(static_cast<std::size_t>(n)));
  }
  c.uniquesFile = v.Records(kUniquesDat, kUniqueKindSize);
  if (c.uniquesFile && c.uniquesFile->Count() != static_cast<std::size_t>(kUniqueCount)) {
    v.Error({kUniquesDat, 0}, "holds " + std::to_string(c.uniquesFile->Count()) + " uniques; the game reads " +
                                  std::to_string(kUniqueCount));
    c.uniquesFile = nullptr;
  }
  if (c.uniquesFile) {
    c.uniques.resize(kUniqueCount + 1);
    for (int n = 1; n <= kUniqueCount; ++n)
      c.uniques[static_cast<std::size_t>(n)] = DecodeUniqueKind(c.uniquesFile->Record(static_cast<std::size_t>(n)));
  }
  // A wrong number of items is not reported here; the items stay empty and the tests that need
  // them are left out.
  if (const RecordFile* items = v.Records("Items.dat", kItemKindRecordSize);
      items && items->Count() == static_cast<std::size_t>(kItemKindCount)) {
    c.items.resize(kItemKindCount + 1);
    for (int n = 1; n <= kItemKindCount; ++n)
      c.items[static_cast<std::size_t>(n)] = DecodeItemKind(items->Record(static_cast<std::size_t>(n)));
  }
  // ListLength may read records 1..200 and 201..400, so nothing is counted in a file of fewer than
  // 400 records.
  if (const RecordFile* affixes = v.Records("Affixes.dat", kAffixRecord);
      affixes && affixes->Count() >= 2u * kAffixListLength) {
    c.prefixes = ListLength(*affixes, 1);
    c.suffixes = ListLength(*affixes, kAffixListLength + 1);
  }
  c.texts = v.Text("Texts.dat");
  if (c.texts) c.relations = ReadRelations(*c.texts);
  // A sheet that is not there is no fault here, one that cannot be read is. In both cases c.sheet
  // stays empty and CheckPicture does not look for the drawing.
  if (const auto bytes = v.Raw(kMonsterSheet)) {
    std::string why;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    c.sheet = ReadBmp(std::span<const std::uint8_t>(data, bytes->size()), &why);
    if (!c.sheet) v.Error({kMonsterSheet, 0}, "cannot be read: " + why);
  }
  // The kinds only a script makes are the fixed list and the bases of the person uniques, so
  // changing a BaseKind in Uniks.dat can bring another kind under the rules for scripted kinds. A
  // base out of range is passed over here.
  c.scripted.insert(std::begin(kScriptedKinds), std::end(kScriptedKinds));
  if (c.HasKinds() && c.HasUniques()) {
    for (int u : kPersonUniques) {
      const int b = c.Unique(u).BaseKind;
      if (b >= 1 && b <= kMonsterKindCount) c.scripted.insert(b);
    }
  }
  return c;
}

// Stops at the first fault, since each test builds on the one before: the place on the sheet is
// worked out only for an even number that is not negative. The first two tests need no sheet and
// are made even when it is missing.
void CheckPicture(Validator& v, const MonsterContent& c, const Location& at, const std::string& what, int tile) {
  if (tile < 0 || tile % 2 != 0) {
    v.Error(at, what + " " + std::to_string(tile) + " must be an even tile (a picture n has its mask on n + 1)");
    return;
  }
  if (PlayerPicture(tile)) {
    v.Error(at, what + " " + std::to_string(tile) + " lies on the player's pictures (tile 4 and 210..316)");
    return;
  }
  if (!c.sheet) return;  // not painted yet
  const int mask = tile + 1;
  // For picture 64 the mask is tile 65: column 5 and row 2, so its corner is at x 160, y 64.
  const int x0 = mask % kSheetColumns * kTile, y0 = mask / kSheetColumns * kTile;
  bool drawn = false;
  // A mask that lies wholly or partly beyond the sheet is never read and counts as not drawn.
  if (x0 + kTile <= c.sheet->Width() && y0 + kTile <= c.sheet->Height()) {
    // It is the mask that is searched, not the picture: one pixel of value 0 is enough, and both
    // loops end at the first one found.
    for (int y = 0; y < kTile && !drawn; ++y)
      for (int x = 0; x < kTile && !drawn; ++x) drawn = c.sheet->Get(x0 + x, y0 + y) == 0;
  }
  if (!drawn) v.Error(at, what + " " + std::to_string(tile) + " has no picture drawn on " + kMonsterSheet);
}

// Checks one attack against the rules of its code. `gear` is the kind whose equipment supplies
// launcher and ammunition; it is passed apart from the attack. No fault ends the function, so one
// attack may bring several messages.
void CheckAttack(Validator& v, const MonsterContent& c, const Location& at, const std::string& who,
                 const MonsterAttack& a, const MonsterKind& gear) {
  // Tipe 4 with SubTipe 2 makes 402.
  const int code = a.Tipe * 100 + a.SubTipe;
  const std::string what = who + " (code " + std::to_string(code) + ")";
  if (!KnownCode(code)) {
    v.Error(at, what + " is no action the attack choice knows: 0-3, 100-114, 200-206, 300-302, 400-402, 404, "
                       "600-604 or 607");
  }
  if (a.Speed <= 0) v.Error(at, what + " costs no energy (Speed " + std::to_string(a.Speed) + "): the turn never ends");
  if (In(kElementalCodes, code) && (a.DType < kFirstElementalType || a.DType > kLastElementalType)) {
    v.Error(at, what + " flies or breathes damage type " + std::to_string(a.DType) +
                    "; only types 4..10 have a missile picture and a word");
  }
  if (In(kShotCodes, code)) {
    // What slot 14 holds is what flies; every choice must fit the launcher
    // slot 13 may hold, or be thrown by hand when it holds none.
    int ammoTotal = 0, launcherTotal = 0;
    // The item kinds slot 13 may hold, with 0 standing for an empty slot.
    std::vector<int> launchers;
    for (int alt = 1; alt <= kGearAlternatives; ++alt) {
      const GearEntry& l = gear.Equipment[13][static_cast<std::size_t>(alt)];
      if (l.Chance == 0) continue;
      launcherTotal += l.Chance;
      for (int k : EntryKinds(c, l)) launchers.push_back(k);
    }
    // Chances below 100 in total leave the slot empty at times. With one launcher at 60 the list
    // holds that launcher and 0, so the ammunition must suit both the launcher and the bare hand.
    if (launcherTotal < 100) launchers.push_back(0);
    for (int alt = 1; alt <= kGearAlternatives; ++alt) {
      const GearEntry& e = gear.Equipment[14][static_cast<std::size_t>(alt)];
      if (e.Chance == 0) continue;
      ammoTotal += e.Chance;
      // The chances are added up before this, so their total is tested even when the items could
      // not be read.
      if (!c.HasItems()) continue;
      for (int k : EntryKinds(c, e)) {
        for (int l : launchers) {
          // The range is tested first, so c.Item(k) is not asked for a number outside the items.
          // Ammunition fits a launcher of the same Skill; without a launcher it must be of the
          // thrown kind.
          const bool fits = k >= 1 && k <= kItemKindCount &&
                            (l > 0 ? c.Item(k).Skill == c.Item(l).Skill : c.Item(k).Skill == kLauncherThrown);
          if (!fits) {
            v.Error(at, what + " shoots item kind " + std::to_string(k) + " of slot 14, which " +
                            (l > 0 ? "item kind " + std::to_string(l) + " of slot 13 cannot fire"
                                   : "is no thrown kind, and slot 13 may hold no launcher"));
            // Leaves only the loop over the launchers: one message for an ammunition kind is
            // enough, and the next kind is still tested.
            break;
          }
        }
      }
    }
    // The total must be exact: with 80 the slot would be empty one time in five, and the attack
    // would have nothing to shoot.
    if (ammoTotal != 100) {
      v.Error(at, what + " shoots what slot 14 holds, but its chances there total " + std::to_string(ammoTotal) +
                      " %, not 100 %");
    }
  }
  if (code == 401 && a.HEff[0] == kEffectHeal &&
      std::find(a.CondCode.begin(), a.CondCode.end(), kCondLowestFriend) == a.CondCode.end()) {
    v.Error(at, what + " heals a friend, which only a condition of code 10 finds: it needs such a term");
  }
  for (std::size_t j = 0; j < 3; ++j) {
    const std::string term = what + ": condition " + std::to_string(j + 1);
    if (a.CondCode[j] > kLastCondCode) v.Error(at, term + " has code " + std::to_string(a.CondCode[j]) + "; 0..15 exist");
    if (a.CondTest[j] > kLastCondTest) v.Error(at, term + " has test " + std::to_string(a.CondTest[j]) + "; 0..3 exist");
    if (a.CondCode[j] == kCondTargetEffect && (a.CondValue[j] < kFirstEffectId || a.CondValue[j] > kLastEffectId)) {
      v.Error(at, term + " asks for effect " + std::to_string(a.CondValue[j]) + "; the counters are 15..43");
    }
  }
  // The same three fields hold ids of the Effect operations for these codes and on-hit ids for all
  // others, so an id valid in one case may be wrong in the other.
  const bool effects = code >= 400 && code <= 404;
  for (std::size_t k = 0; k < 3; ++k) {
    const int id = a.HEff[k];
    if (effects) {
      // Only an entry with both id and chance 0 is unused. Id 0 with a chance is reported, as
      // neither list holds 0. Id 29 passes with code 402 but not with 401.
      if (id == 0 && a.HCh[k] == 0) continue;
      // On itself or a friend the target is a monster; a foe may be either.
      const bool known = In(kMonsterEffects, id) || (code >= 402 && In(kPlayerEffects, id));
      if (!known) {
        v.Error(at, what + ": effect " + std::to_string(k) + " is id " + std::to_string(id) + ", which the " +
                        (code >= 402 ? "target's" : "monster's") + " Effect does not know");
      }
    } else if (!IsOnHitId(id)) {
      v.Error(at, what + ": on-hit effect " + std::to_string(k) + " is id " + std::to_string(id) +
                      "; a strike knows 1-6, 8 and 11-25");
    }
  }
}

namespace {

// Checks one kind by its own record, its gear and the kinds it links to. The kinds must have been
// read; CheckKinds sees to that.
void CheckKindShape(Validator& v, const MonsterContent& c, int n) {
  const MonsterKind& k = c.Kind(n);
  const Location at = c.KindAt(n);
  const std::string who = "kind " + std::to_string(n);
  for (std::size_t f = 0; f < k.Names.size(); ++f) {
    if (Trimmed(k.Names[f]).empty()) v.Error(at, who + ": name form " + std::to_string(f + 1) + " is empty");
    CheckWidth(v, at, who + ": name form " + std::to_string(f + 1), k.Names[f], kMonsterNameWidth);
  }
  if (k.Gender > 3) v.Error(at, who + ": Gender " + std::to_string(k.Gender) + " is none of 0..3");
  if (k.DefaultFraction < 2 || k.DefaultFraction > kFactionCount) {
    v.Error(at, who + ": DefaultFraction " + std::to_string(k.DefaultFraction) +
                    " is no creature's fraction (2..10; 1 is the player's side)");
  }
  if (k.AltFractionChance > 100) v.Error(at, who + ": AltFractionChance is above 100 %");
  const std::string talk = Trimmed(k.TalkHandler);
  // "NoAns" stands for no talk handler and is the one name not looked up. The comparison minds
  // upper and lower case, so "noans" is checked like any handler.
  if (talk != "NoAns") CheckHandler(v, at, "talk", talk);
  if (k.XPValue < 0 || k.XPValue >= kMaxExperience) {
    v.Error(at, who + ": XPValue " + std::to_string(k.XPValue) + " must be 0..9999 (the kill list sorts below 10000)");
  }
  if (k.ArmourWord > 8) v.Error(at, who + ": ArmourWord " + std::to_string(k.ArmourWord) + " is none of 0..8");
  // Nothing stalls or divides by 0.
  if (k.MoveEC <= 0) v.Error(at, who + ": MoveEC " + std::to_string(k.MoveEC) + " makes a step cost nothing");
  // HPBase 0 with TO 0 gives 0 and is refused; HPBase 1 with TO 0 gives 1 and passes.
  if (k.HPBase + 4 * k.Atr[kTO] < 1) {
    v.Error(at, who + ": HPBase + 4 x TO is " + std::to_string(k.HPBase + 4 * k.Atr[kTO]) +
                    "; the kind could be made with no hit points");
  }
  if (k.Atr[kPE] < 1) v.Error(at, who + ": PE " + std::to_string(k.Atr[kPE]) + " leaves the kind blind");
  if ((k.ClassBits & kClassAnimal) != 0 && k.Atr[kWI] < 1) {
    v.Error(at, who + " is an animal (ClassBits 2), tamed against its WI: WI must be at least 1");
  }
  if (k.Attacks[1].Weight == 0) v.Error(at, who + ": its first attack has weight 0, so it has none to choose");
  // Attacks are numbered from 1 and the list ends at the first weight of 0, so entries behind such
  // a gap are not checked. The kind is passed twice over, as owner of the attack and as its gear.
  for (std::size_t a = 1; a <= 8 && k.Attacks[a].Weight > 0; ++a)
    CheckAttack(v, c, at, who + ": attack " + std::to_string(a), k.Attacks[a], k);
  // Links to other kinds.
  const struct {
    const char* name;
    int value;
  } links[] = {{"AltKind", k.AltKind}, {"FollowerKind", k.FollowerKind}, {"MountKind", k.MountKind}};
  // 0 means no link and passes. The other kinds must be ones the game may make without a script.
  for (const auto& l : links) {
    if (l.value < 0 || l.value > kMonsterKindCount) {
      v.Error(at, who + ": " + l.name + " " + std::to_string(l.value) + " is no kind (0..108)");
    } else if (c.scripted.count(l.value)) {
      v.Error(at, who + ": " + l.name + " " + std::to_string(l.value) + " is a kind only a script makes");
    }
  }
  CheckPicture(v, c, at, who + ": Image", k.Image);
  if (k.MountKind > 0 && k.OverlayImage == 0) v.Error(at, who + " rides kind " + std::to_string(k.MountKind) +
                                                              " but has no riding picture (OverlayImage)");
  // A riding picture is checked whenever one is given, also for a kind that has no MountKind.
  if (k.OverlayImage != 0) CheckPicture(v, c, at, who + ": OverlayImage", k.OverlayImage);
  if (c.scripted.count(n) && (k.Level < kScriptedLevel || k.Frequency != 0 || k.AltFractionChance != 0)) {
    v.Error(at, who + " is made only by a script: it needs Level >= 200, Frequency 0 and AltFractionChance 0");
  }
  CheckKindGear(v, c, n);
}

// What the scripts and spells take for granted of particular kinds.
void CheckKindFacts(Validator& v, const MonsterContent& c) {
  // Handler names are compared here without regard to case.
  for (const KindTalk& t : kKindTalk) {
    if (!text::EqualNoCase(Trimmed(c.Kind(t.kind).TalkHandler), t.handler)) {
      v.Error(c.KindAt(t.kind), "kind " + std::to_string(t.kind) + " talks through \"" + t.handler + "\"");
    }
  }
  for (int n : {27, 63}) {
    if (c.Kind(n).DefaultFraction != 2) {
      v.Error(c.KindAt(n), "kind " + std::to_string(n) + " is one of the peaceful folk: DefaultFraction 2");
    }
  }
  // Kinds made with a count of 0 whose script wants them alone, and the
  // catacomb soldiers that come in groups.
  for (int n : {18, 76}) {
    if ((c.Kind(n).TraitBits & kGroupClass) != 0)
      v.Error(c.KindAt(n), "kind " + std::to_string(n) + " is placed alone: it must have no group class");
  }
  if ((c.Kind(11).TraitBits & kGroupClass) == 0)
    v.Error(c.KindAt(11), "kind 11 makes the groups at the catacomb bottom: it needs a group class");
  if ((c.Kind(106).TraitBits & kTraitStench) == 0)
    v.Error(c.KindAt(106), "kind 106 is the stinking creature the stench spares: it needs TraitBits 65536");
  for (int n : {35, 55, 78, 79, 93}) {
    const MonsterKind& k = c.Kind(n);
    const std::string who = "kind " + std::to_string(n) + " is a devil of the waves on the village";
    if ((k.ClassBits & kClassDemon) == 0) v.Error(c.KindAt(n), who + ": its ClassBits need 8");
    // Fraction 2 is the peaceful folk's. Both hostilities are needed, and neither is tested when
    // the relations could not be read.
    if (c.relations && !(c.relations->HostileToPlayer(k.DefaultFraction) && c.relations->Hostile(k.DefaultFraction, 2)))
      v.Error(c.KindAt(n), who + ": its fraction must be hostile to the player and to the village");
  }
  // What the summons call: the monster groups and the summoning spells.
  for (const auto& s : kSummoned) {
    for (int n : s.kinds) {
      // The 0s that fill up the short lists are skipped. A kind named by several calls, such as 14
      // in summon group 2 and spell 45, is reported once for each.
      if (n > 0 && c.scripted.count(n))
        v.Error(c.KindAt(n), "kind " + std::to_string(n) + " is called by " + s.by + ", so it cannot be a kind only a "
                                                                                   "script makes");
    }
  }
  if (c.relations && !c.relations->HostileToPlayer(c.Kind(8).DefaultFraction))
    v.Error(c.KindAt(8), "kind 8: the one goblin the camp leaves its own fraction must be hostile to the player");
}

}  // namespace

// Without kinds it returns silently; CheckMonsters decides whether their absence is a fault. Each
// kind is checked by itself before the rules for particular kinds.
void CheckKinds(Validator& v, const MonsterContent& c) {
  if (!c.HasKinds()) return;
  for (int n = 1; n <= kMonsterKindCount; ++n) CheckKindShape(v, c, n);
  CheckKindFacts(v, c);
}

// Reads the content once and hands the same copy to the checks of kinds, uniques and talk.
// `required` decides whether missing kinds or uniques are faults, so a partly built content folder
// can be checked without it.
void CheckMonsters(Validator& v, bool required) {
  const MonsterContent c = ReadMonsterContent(v);
  if (required) {
    if (!c.HasKinds()) v.Error({kMonstersDat, 0}, "is not built: the game reads it at every start");
    if (!c.HasUniques()) v.Error({kUniquesDat, 0}, "is not built: the game reads it at every start");
  }
  CheckKinds(v, c);
  CheckUniques(v, c);
  CheckTalkCarriers(v, c);
  CheckMonInfo(v, required);
}

}  // namespace mv::validate
