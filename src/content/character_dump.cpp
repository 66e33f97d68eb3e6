/*
 * Builds the closing text record of a character and computes the score in the same pass. A Dump
 * object carries both: the section functions append text through Line and score parts through
 * Term, so the order of the sections in CharacterDump fixes the layout as well as the order in
 * which terms are added. Finish has to come last, because it closes the score, writes the total
 * under everything else and moves the result out. DumpResult::Bytes then turns the lines into file
 * contents, and DumpFileName derives a file name from the character's name.
 */
#include "content/character_dump.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/final_record.h"
#include "core/game.h"
#include "content/textdata.h"
#include "core/items.h"
#include "platform/text.h"

namespace mv {

namespace {

// Characters, not bytes, of a UTF-8 literal.
constexpr std::size_t Chars(std::string_view s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
  // once: "Броня" is 10 bytes but 5 characters.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

constexpr std::string_view kHeadAttributes = "=============== Атрибуты ===============";
constexpr std::string_view kHeadParameters = "=============== Параметры ==============";
constexpr std::string_view kHeadArmour = "================= Броня ================";
constexpr std::string_view kHeadEquipment = "=============== Экипировка =============";
constexpr std::string_view kHeadPack = "=============== Инвентарь ==============";
constexpr std::string_view kHeadSkills = "=============== Навыки =================";
constexpr std::string_view kHeadTalents = "=============== Таланты ================";
constexpr std::string_view kHeadAbilities = "======= Заклинания и способности =======";
constexpr std::string_view kHeadMessages = "========= Последние сообщения ==========";
constexpr std::string_view kHeadUniques = "============= Убитые уники =============";
constexpr std::string_view kHeadKills = "============= Убитые монстры ===========";
// Keeps the headings equally wide when one is edited. Their byte sizes differ with the number of
// Cyrillic letters, so size() could not check this.
static_assert(Chars(kHeadAttributes) == 40 && Chars(kHeadParameters) == 40 && Chars(kHeadArmour) == 40 &&
              Chars(kHeadEquipment) == 40 && Chars(kHeadPack) == 40 && Chars(kHeadSkills) == 40 &&
              Chars(kHeadTalents) == 40 && Chars(kHeadAbilities) == 40 && Chars(kHeadMessages) == 40 &&
              Chars(kHeadUniques) == 40 && Chars(kHeadKills) == 40);

constexpr std::size_t kLastMessages = 15;
constexpr std::size_t kKindNameField = 30;
constexpr const char* kIndent = "     ";
constexpr Byte kAllKnown = 31;
// This unique ignores its own XPValue in the score and always brings 120 / 8 = 15 points.
constexpr Integer kUniqueScoredAs120 = 43;
constexpr double kUniqueAs120 = 120.0;

// Blanks in front up to n characters; a longer text stays whole.
std::string RightAligned(std::string_view s, std::size_t n) {
  const std::size_t len = text::Length(s);
  return len >= n ? std::string(s) : std::string(n - len, ' ') + std::string(s);
}
// Blanks behind up to n characters; a longer text stays whole.
std::string LeftAligned(std::string_view s, std::size_t n) {
  const std::size_t len = text::Length(s);
  return len >= n ? std::string(s) : std::string(s) + std::string(n - len, ' ');
}

class Dump {
 public:
  // The head line and the starting score are taken before any section runs, so the state that
  // Parameters and Pack change along the way cannot affect them.
  explicit Dump(Game& g) : g_(g) {
    r_.head = HeadLine(g);
    score_ = ScoreStart(g);
  }

  // Call once, after the last section: the result is moved out, and the Dump holds nothing useful
  // afterwards.
  DumpResult Finish() {
    r_.score = FinishScore(g_, score_);
    r_.total = WholeScore(r_.score);
    Line("ИТОГО: " + std::to_string(r_.total) + " очков");
    return std::move(r_);
  }

  void Line(std::string s = {}) { r_.lines.push_back(std::move(s)); }
  // Keeps the term by itself and also folds it into the running Single. With single precision the
  // order of additions can change the rounding, so moving a section may shift the score.
  void Term(double t) {
    r_.terms.push_back(t);
    score_ = AddTerm(score_, t);
  }

  Game& g() { return g_; }
  const std::string& Head() const { return r_.head; }

 private:
  Game& g_;
  DumpResult r_;
  Single score_ = 0.0f;
};

void Head(Dump& d) {
  const PlayerData& p = d.g().player;
  const std::string rule(72, '-');
  std::string head = d.Head();
  // The mountain pass's place text ends with its own full stop.
  if (head.empty() || head.back() != '.') head += ".";
  d.Line(rule);
  d.Line(head);
  d.Line(rule);
  d.Line();
  // Ten points for each level above the first: level 1 gives 0, level 7 gives 60.
  d.Term(10.0 * (static_cast<double>(p.Level) - 1.0));
}

void Vitals(Dump& d) {
  const PlayerData& p = d.g().player;
  std::string hp = "HP : " + std::to_string(p.HP()) + "/" + std::to_string(p.HPMax());
  // The braces show the maximum with the drain added back: a maximum of 40 with a drain of 5
  // prints {45}.
  if (p.HPDrain() != 0) hp += "  {" + std::to_string(p.HPMax() + p.HPDrain()) + "}";
  d.Line(hp);
}

void Attributes(Dump& d) {
  const PlayerData& p = d.g().player;
  d.Line(std::string(kHeadAttributes));
  for (int id = 0; id < kAtrCount; ++id) {
    const Integer total = p.Atr(id, kAtrTotal);
    const Integer base = p.Atr(id, kAtrBase);
    std::string s = RightAligned(d.g().strings.Get(190 + id), 18) + "  " + std::to_string(total);
    // The base value appears only when it differs from the total, as in "12 (10)".
    if (base != total) s += " (" + std::to_string(base) + ")";
    d.Line(s);
  }
  d.Line();
}

// Prints up to four damage components of the weapon that Weapon.CW selects, so the caller sets CW
// first. Damage types count from 1 and the name array from 0, hence type - 1; type 0 or a type
// beyond the names gives no line.
void DamageLines(Dump& d) {
  const Destroyer& w = d.g().player.Weapon;
  for (Byte c = 0; c < 4; ++c) {
    Integer lo = 0;
    Integer hi = 0;
    Byte type = 0;
    w.Damage(c, lo, hi, type);
    if (type == 0 || type > kDamageTypeNames.size()) continue;
    // The to-hit bonus stands on the first component only. Seven blanks replace it on the others,
    // the width of "    +" and a two-digit bonus.
    const std::string prefix = c == 0 ? "    +" + std::to_string(w.ToHit()) : std::string(7, ' ');
    d.Line(prefix + "  " + std::to_string(lo) + "-" + std::to_string(hi) + "   " +
           std::string(kDamageTypeNames[type - 1]));
  }
}

// Needs a mutable player, since it steps Weapon.CW through right hand, left hand and launcher
// before the matching DamageLines calls. The headings for each hand appear only when two weapons
// are held.
void Parameters(Dump& d) {
  PlayerData& p = d.g().player;
  d.Line(std::string(kHeadParameters));
  d.Line("Ближний бой: ");
  const bool two = p.TwoWeapons();
  p.Weapon.CW = kWeaponRightHand;
  if (two) d.Line("Оружие в правой руке:");
  DamageLines(d);
  if (two) {
    p.Weapon.CW = kWeaponLeftHand;
    d.Line();
    d.Line("Оружие в левой руке:");
    DamageLines(d);
  }
  d.Line();
  d.Line("Дальний бой: ");
  p.Weapon.CW = kWeaponLauncher;
  DamageLines(d);
  d.Line();
  d.Line("Уклонение: " + std::to_string(p.Evasion()));
  if (p.Shield() > 0) d.Line("Щит: " + std::to_string(p.Shield()));
  d.Line("Скорость: " + std::to_string(p.Speed()));
  d.Line();
}

void Armour(Dump& d) {
  const PlayerData& p = d.g().player;
  d.Line(std::string(kHeadArmour));
  for (int i = 1; i <= kResTypes; ++i) {
    d.Line(RightAligned(kDamageTypeNames[static_cast<std::size_t>(i - 1)], 15) + ": " + std::to_string(p.Res(i)));
  }
  d.Line();
  for (int i = 1; i <= kResSpcTypes; ++i) {
    d.Line(RightAligned(kSpecialResNames[static_cast<std::size_t>(i - 1)], 15) + ": " +
           std::to_string(p.ResSpc(i)) + "%");
  }
  d.Line();
}

// The name of a fully known copy.
std::string KnownTitle(Game& g, ItemRecord item) {
  // The parameter is a copy, so the item in the player's hands or pack keeps its own Known value.
  item.Known = kAllKnown;
  return ItemTitle(g, item);
}

void Equipment(Dump& d) {
  Game& g = d.g();
  d.Line(std::string(kHeadEquipment));
  for (int s = 1; s <= kEquipSlots; ++s) {
    const ItemRecord item = g.player.GetEquip(s);
    std::string line = RightAligned(kEquipSlotNames[static_cast<std::size_t>(s - 1)], 13);
    if (item.Kind == 0) {
      d.Line(line + ": ничего");
      continue;
    }
    // The price is taken from the item as it is; only the title uses the fully known copy. A price
    // of 900 adds 5 points, and an empty slot adds no term.
    d.Term(static_cast<double>(ItemPrice(g, item)) / 180.0);
    d.Line(line + ": " + KnownTitle(g, item));
  }
  d.Line();
}

void Pack(Dump& d) {
  Game& g = d.g();
  PileClass& pack = g.player.Pack;
  d.Line(std::string(kHeadPack));
  d.Line("Деньги: " + std::to_string(g.player.Money()));
  d.Term(static_cast<double>(g.player.Money()) / 210.0);
  g.piles.InvMask = 0;
  // A walk never visits more items than the store has slots.
  Integer at = pack.FIP;
  // An index of 0 or below ends the chain, so an empty pack shows just the heading and the money.
  for (Integer steps = 0; at > 0 && steps <= pack.Capacity(); ++steps, at = pack.NextItem(at)) {
    const ItemRecord item = pack.Slot(at);
    const bool lowResale = (g.items.Kind(item.Kind).Flags & kKindLowResale) != 0;
    // Pack items count for less than worn ones, and low-resale kinds for less still: a price of
    // 3600 gives 10 points, or 3.6 with the flag.
    d.Term(static_cast<double>(ItemPrice(g, item)) / (lowResale ? 1000.0 : 360.0));
    d.Line(KnownTitle(g, item));
  }
  d.Line();
}

void Skills(Dump& d) {
  const RecordsState& rec = d.g().records;
  d.Line(std::string(kHeadSkills));
  for (int s = 1; s <= kSkillCount; ++s) {
    const Skill& sk = rec.SkillTable[static_cast<std::size_t>(s)];
    // The fraction counts in the score but is not printed: level 2.75 adds 2.75 and shows 2, while
    // level 0.4 adds 0.4 and gets no line.
    d.Term(static_cast<double>(sk.Level));
    const double whole = std::floor(static_cast<double>(sk.Level));
    if (whole > 0) d.Line(RightAligned(sk.Name, 24) + "  " + std::to_string(static_cast<long long>(whole)));
  }
  d.Line();
}

// Neither list adds to the score.
void TalentsAndAbilities(Dump& d) {
  const Game& g = d.g();
  d.Line(std::string(kHeadTalents));
  for (int t = 1; t <= kTalentCount; ++t) {
    const Talent& tal = g.records.TalentTable[static_cast<std::size_t>(t)];
    if (tal.Learned != 0) d.Line(kIndent + tal.Name);
  }
  d.Line();
  d.Line(std::string(kHeadAbilities));
  for (int pos = 1; pos <= kAbilityCount; ++pos) {
    const Integer a = g.core.AbilityOrder[static_cast<std::size_t>(pos)];
    // Position and ability number are different things: the order table holds the number, which is
    // checked before it indexes AbilityTable.
    if (a < 1 || a > kAbilityCount) continue;
    const Ability& ab = g.records.AbilityTable[static_cast<std::size_t>(a)];
    if (ab.State != 0) d.Line(kIndent + ab.Name);
  }
  d.Line();
}

void Messages(Dump& d) {
  d.Line(std::string(kHeadMessages));
  const std::vector<std::string> log = FileLines(d.g(), "Messages.log");
  // A log of 40 lines starts at index 25 and prints the last 15; a log of 15 or fewer is printed
  // whole. The test also keeps the unsigned subtraction from wrapping.
  const std::size_t from = log.size() > kLastMessages ? log.size() - kLastMessages : 0;
  for (std::size_t i = from; i < log.size(); ++i) d.Line(log[i]);
  d.Line();
}

// The first field of line `variant` of a unique's Texts.dat section; "" when
// the file or the section is missing, which is looked for quietly first: the
// game is over, and a missing name leaves the kind's name on its own.
std::string UniqueOwnName(Game& g, std::string_view key, int variant) {
  const std::vector<std::string> lines = FileLines(g, "Texts.dat");
  const std::string header = "[" + std::string(key) + "]";
  if (std::find(lines.begin(), lines.end(), header) == lines.end()) return {};
  if (!SeekSection(g, key, "Texts.dat")) return {};
  // Variants count from 1: variant 1 reads the first line at once, variant 3 skips two. A variant
  // of 0 or less acts like 1.
  for (int skip = 1; skip < variant; ++skip) (void)ReadLine(g);
  std::string own = ReadField(g);
  // The field is already copied into own, and the section is closed before returning, so the next
  // unique can open its own.
  CloseSection(g);
  return own;
}

void Uniques(Dump& d) {
  Game& g = d.g();
  d.Line(std::string(kHeadUniques));
  const IdList& order = g.core.UniquesByXP;
  for (int i = 1; i <= order.UBound(); ++i) {
    const Integer u = order[i];
    // The range test comes first, since it protects the index into UniqueStatus. Only status 2 is
    // listed and scored.
    if (u < 1 || u >= static_cast<Integer>(g.core.UniqueStatus.size()) || g.core.UniqueStatus[static_cast<std::size_t>(u)] != 2)
      continue;
    const UniqueKind& uk = g.content.Uniques[u];
    // An XPValue of 400 gives 50 points.
    d.Term((u == kUniqueScoredAs120 ? kUniqueAs120 : static_cast<double>(uk.XPValue)) / 8.0);
    std::string line = kIndent + text::TrimRight(g.content.MonsterKinds[uk.BaseKind].Names[0]);
    const std::string own =
        UniqueOwnName(g, text::TrimRight(uk.SectionKey), g.core.UniqueNameVariant[static_cast<std::size_t>(u)]);
    if (!own.empty()) line += " " + own;
    d.Line(line);
  }
  d.Line();
}

void Kills(Dump& d) {
  const Game& g = d.g();
  d.Line(std::string(kHeadKills));
  const IdList& order = g.core.MonsterKindsByXP;
  for (int i = 1; i <= order.UBound(); ++i) {
    const Integer k = order[i];
    if (k < 1 || k >= static_cast<Integer>(g.core.KillCounts.size())) continue;
    const Integer count = g.core.KillCounts[static_cast<std::size_t>(k)];
    if (count <= 0) continue;
    const MonsterKind& mk = g.content.MonsterKinds[k];
    // The cast comes first, so the product is formed in double and a large kill count cannot
    // overflow an integer. An XPValue of 36 with 5 kills gives 10 points.
    d.Term(static_cast<double>(mk.XPValue) * count / 18.0);
    // Counts line up in a column as long as the name fits its field; a longer name pushes its
    // count to the right.
    d.Line(LeftAligned(mk.Names[0], kKindNameField) + "   " + std::to_string(count));
  }
  d.Line();
  d.Line();
}

}  // namespace

// Every line ends in CR LF, the last one included. The conversion to Windows-1251 comes after
// joining, so lines stay UTF-8 until then.
std::string DumpResult::Bytes() const {
  std::string all;
  for (const std::string& l : lines) all += l + "\r\n";
  return text::ToCp1251(all);
}

DumpResult CharacterDump(Game& g) {
  Dump d(g);
  Head(d);
  Vitals(d);
  Attributes(d);
  Parameters(d);
  Armour(d);
  Equipment(d);
  Pack(d);
  Skills(d);
  TalentsAndAbilities(d);
  Messages(d);
  Uniques(d);
  Kills(d);
  return d.Finish();
}

// Returns an empty string when the name cannot serve as a file name, so callers must test for
// that. Only digits, Latin and Russian letters, blanks and hyphens pass, which rules out dots and
// path separators. The limit of 20 counts characters: 20 Russian letters pass although they take
// 40 bytes.
std::string DumpFileName(const Game& g) {
  const std::string name = text::TrimRight(g.player.Name);
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size(); ++count) {
    char32_t c = 0;
    const std::size_t len = text::DecodeUtf8(name, i, c);
    // Ё and ё lie outside the contiguous range А to я in Unicode, so they are named separately.
    const bool ok = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                    (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё' || c == U' ' || c == U'-';
    // A length of 0 must leave here, because i would not advance and the loop would never end.
    if (len == 0 || !ok) return {};
    i += len;
  }
  // A name of nothing but blanks is empty after trimming and is refused here.
  if (count == 0 || count > 20) return {};
  return name + ".txt";
}

}  // namespace mv
