// Content records: the section readers of Texts.dat and record access to Affixes.dat.
#include "content/records.h"

#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

#include "content/textdata.h"
#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr std::string_view kTextsFile = "Texts.dat";
// Bound on the lists that a terminator ends (material flags and damage lines,
// the skills of a class): a missing terminator cannot keep a reader going.
constexpr int kMaxListItems = 200;

// Reading one section: counts its records and says what went wrong, once per
// section, so that a broken file does not bury the player in boxes.
class SectionRead {
 public:
  SectionRead(Game& g, std::string key)
      : g_(g), key_(std::move(key)), keywords_(g, "[" + key_ + "] файла " + std::string(kTextsFile)) {}

  // Call before each record.  False when nothing is left to read.
  bool RecordStarts() {
    if (!SectionEnded(g_)) return true;
    Ended();
    return false;
  }

  // Call after each record's fields are read, before they are interpreted.
  // False when the file ran out in the middle of it; the reader then stops.
  bool RecordDone() {
    ++records_;
    if (g_.textdata.pastEnd) {
      --records_;
      Ended();
      return false;
    }
    if (g_.textdata.badNumber) {
      g_.textdata.badNumber = false;
      Fault(", запись " + std::to_string(records_) + ": вместо числа написано что-то другое.");
    }
    return true;
  }

  void Ended() {
    Fault(" кончился раньше времени: прочитано записей — " + std::to_string(records_) + ".");
  }

  void Fault(const std::string& what) {
    if (reported_) return;
    reported_ = true;
    g_.frontend.MessageBox("Раздел [" + key_ + "] файла " + std::string(kTextsFile) + what,
                           "Ошибка данных", forms::BoxButtons::Ok, forms::BoxIcon::Error);
  }

  int Records() const { return records_; }

 private:
  Game& g_;
  std::string key_;
  int records_ = 0;
  bool reported_ = false;
  // The keyword faults of the section: one box when the reading is done.
  KeywordFaultGather keywords_;
};

// A number as a message shows it.
std::string Shown(double v) {
  if (v != v) return "nan";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string OutOfRange(const char* field, double v, const SingleRange& r) {
  return std::string(field) + " = " + Shown(v) + ", а бывает " + Shown(r.lo) + ".." + Shown(r.hi);
}

// The Single fields of a material: a number outside what the field can mean
// would reach the damage and price rules.
bool MaterialNumbersFit(SectionRead& sr, const Material& m) {
  const struct {
    const char* field;
    Single value;
    SingleRange range;
  } fields[] = {
      {"Extra", m.Extra, kMaterialExtraRange},
      {"WeaponFactor", m.WeaponFactor, kFactorRange},
      {"ArmourFactor", m.ArmourFactor, kFactorRange},
      {"WeightFactor", m.WeightFactor, kWeightFactorRange},
      {"PriceFactor", m.PriceFactor, kPriceFactorRange},
  };
  for (const auto& f : fields) {
    if (f.range.Holds(f.value)) continue;
    sr.Fault(", запись " + std::to_string(sr.Records() + 1) + ": " + OutOfRange(f.field, f.value, f.range) + ".");
    return false;
  }
  return true;
}

// A slot number read from a record, checked against its table.
bool SlotFits(SectionRead& sr, Integer n, int count, const char* what) {
  if (n >= 1 && n <= count) return true;
  sr.Fault(", запись " + std::to_string(sr.Records() + 1) + ": нет " + what + " с номером " + std::to_string(n) +
           " (бывают 1.." + std::to_string(count) + ").");
  return false;
}

// A requirement token of a talent: "Clv" the character level, "-1" none, two
// characters an attribute, a skill keyword 100 + skill, anything else a
// talent keyword 200 + talent.
Integer RequirementCode(Game& g, const std::string& token) {
  if (token == "Clv") return kReqCharLevel;
  if (token == "-1") return kReqNone;
  if (text::Length(token) == 2) return ParseAttribute(g, token);
  if (const Byte skill = ParseSkill(g, token, 1); skill != 0) return static_cast<Integer>(kReqSkillBase + skill);
  return static_cast<Integer>(kReqTalentBase + ParseTalent(g, token));
}

struct FlagWord {
  std::string_view word;
  Long bit;
};
constexpr FlagWord kMaterialFlags[] = {
    {"Postname", kMatPostname}, {"Rust", kMatRust}, {"Corrode", kMatCorrode}, {"Burn", kMatBurn},
    {"Dissolve", kMatDissolve}, {"Melt", kMatMelt}, {"Rot", kMatRot},         {"Freeze", kMatFreeze},
};
static_assert(std::size(kMaterialFlags) == 8);

// Flag words, one field each, up to the word "end".
void ReadMaterialFlags(Game& g, SectionRead& sr, Material& m) {
  for (int i = 0; i < kMaxListItems; ++i) {
    const std::string word = ReadField(g);
    if (word == "end" || g.textdata.pastEnd) return;
    bool known = false;
    for (const FlagWord& f : kMaterialFlags) {
      if (word == f.word) {
        m.Flags |= f.bit;
        known = true;
      }
    }
    if (!known) KeywordFault(g, "Ну и что ты за хрень написал - " + word + "???", "Ты болван!");
  }
  sr.Fault(", запись " + std::to_string(sr.Records() + 1) + ": список свойств не закончен словом \"end\".");
}

// Whole lines "number keyword" up to a line "/"; each sets the modifier of
// one damage type.
void ReadMaterialDamage(Game& g, SectionRead& sr, Material& m) {
  for (int i = 0; i < kMaxListItems; ++i) {
    const std::string line = ReadLine(g);
    if (line == "/" || g.textdata.pastEnd) return;
    const std::size_t blank = line.find(' ');
    // The same numbers as the numeric fields, so that "+3" or "1e1" mean
    // here what they mean everywhere else in the file.
    const auto number = ParseDecimalText(std::string_view(line).substr(0, blank));
    const std::string keyword = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (!number || !(*number >= -32768.5 && *number < 32767.5)) {
      sr.Fault(", запись " + std::to_string(sr.Records() + 1) + ": строка \"" + line +
               "\" — не число и тип повреждений.");
      continue;
    }
    const Byte type = ParseDamageType(g, keyword);
    if (type == 0) continue;
    m.DamageMod[type] = static_cast<Integer>(RoundEven(*number));
  }
  sr.Fault(", запись " + std::to_string(sr.Records() + 1) + ": повреждения не закончены строкой \"/\".");
}

}  // namespace

bool ReadSkills(Game& g) {
  if (!SeekSection(g, "SKILLS", kTextsFile)) return false;
  SectionRead sr(g, "SKILLS");
  for (int n = 0; n < kSkillCount && sr.RecordStarts(); ++n) {
    const std::string keyword = ReadField(g);
    const std::string name = ReadField(g);
    const std::string attr1 = ReadField(g);
    const Byte weight1 = ReadByteField(g);
    const std::string attr2 = ReadField(g);
    const Byte weight2 = ReadByteField(g);
    const Byte cap = ReadByteField(g);
    if (!sr.RecordDone()) break;
    const Byte code = ParseSkill(g, keyword, 0);
    const Byte a1 = ParseAttribute(g, attr1);
    const Byte a2 = ParseAttribute(g, attr2);
    if (code == 0) continue;
    // Base, level and practice belong to the character, not to the file.
    Skill& t = g.records.SkillTable[code];
    t.Name = name;
    t.Attr1 = a1;
    t.Weight1 = weight1;
    t.Attr2 = a2;
    t.Weight2 = weight2;
    t.Cap = cap;
  }
  CloseSection(g);
  return true;
}

bool ReadTalents(Game& g) {
  if (!SeekSection(g, "TALENTS", kTextsFile)) return false;
  SectionRead sr(g, "TALENTS");
  for (int n = 0; n < kTalentCount && sr.RecordStarts(); ++n) {
    const std::string keyword = ReadField(g);
    Talent t;
    t.Name = ReadField(g);
    t.BaseCost = ReadIntegerField(g);
    const std::string attr = ReadField(g);
    t.KeyWeight = ReadByteField(g);
    const std::string token1 = ReadField(g);
    t.ReqValue1 = ReadIntegerField(g);
    const std::string token2 = ReadField(g);
    t.ReqValue2 = ReadIntegerField(g);
    if (!sr.RecordDone()) break;
    const Byte code = ParseTalent(g, keyword);
    t.KeyAttribute = ParseAttribute(g, attr);
    t.ReqCode1 = RequirementCode(g, token1);
    t.ReqCode2 = RequirementCode(g, token2);
    if (code == 0) continue;
    Talent& dst = g.records.TalentTable[code];
    t.Learned = dst.Learned;
    dst = t;
  }
  CloseSection(g);
  return true;
}

bool ReadMaterials(Game& g) {
  if (!SeekSection(g, "MATERIALS", kTextsFile)) return false;
  SectionRead sr(g, "MATERIALS");
  for (int n = 0; n < kMaterialCount && sr.RecordStarts(); ++n) {
    const Integer slot = ReadIntegerField(g);
    Material m;
    m.Name = ReadField(g);
    m.Word = ReadField(g);
    m.Kind = ReadByteField(g);
    m.Level = ReadByteField(g);
    m.Weight = ReadByteField(g);
    m.Worse = ReadByteField(g);
    m.Better = ReadByteField(g);
    m.Extra = ReadSingleField(g);
    m.WeaponFactor = ReadSingleField(g);
    m.ArmourFactor = ReadSingleField(g);
    m.MinChange = ReadByteField(g);
    m.WeightFactor = ReadSingleField(g);
    m.PriceFactor = ReadSingleField(g);
    ReadMaterialFlags(g, sr, m);
    ReadMaterialDamage(g, sr, m);
    const bool fits = SlotFits(sr, slot, kMaterialCount, "материала") && MaterialNumbersFit(sr, m);
    if (!sr.RecordDone()) break;
    if (!fits) continue;
    g.records.MaterialTable[static_cast<std::size_t>(slot)] = m;
  }
  CloseSection(g);
  return true;
}

bool ReadAbilities(Game& g) {
  if (!SeekSection(g, "ABILITIES", kTextsFile)) return false;
  SectionRead sr(g, "ABILITIES");
  for (int n = 0; n < kAbilityCount && sr.RecordStarts(); ++n) {
    const Integer slot = ReadIntegerField(g);
    Ability a;
    a.Name = ReadField(g);
    a.Kind = ReadByteField(g);
    a.Handler = text::PadRight(ReadField(g), kHandlerWidth);
    a.ReloadTime = ReadIntegerField(g);
    a.TargetMode = ReadByteField(g);
    a.Level = ReadByteField(g);
    a.School = ReadField(g);
    a.ManaCost = ReadIntegerField(g);
    const std::string skill = ReadField(g);
    const bool fits = SlotFits(sr, slot, kAbilityCount, "умения");
    if (!sr.RecordDone()) break;
    a.Skill = skill == "0" ? Byte{0} : ParseSkill(g, skill, 0);
    a.State = 0;
    if (!fits) continue;
    Ability& dst = g.records.AbilityTable[static_cast<std::size_t>(slot)];
    a.Hotkey = dst.Hotkey;
    dst = a;
  }
  CloseSection(g);
  return true;
}

bool ReadRelations(Game& g) {
  if (!SeekSection(g, "RELATIONS", kTextsFile)) return false;
  SectionRead sr(g, "RELATIONS");
  auto& table = g.content.RelationTable;
  bool complete = true;
  for (int a = 1; a <= kFactionCount && complete; ++a) {
    if (!(complete = sr.RecordStarts())) break;
    for (int b = 1; b <= kFactionCount; ++b) {
      Byte r = ReadByteField(g);
      // Relations are 1..6; anything else would read as hostile.
      if (r < 1 || r > 6) {
        sr.Fault(", строка " + std::to_string(a) + ": отношение " + std::to_string(r) + " (бывают 1..6).");
        r = 3;
      }
      table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = r;
    }
    complete = sr.RecordDone();
  }
  if (complete) {
    ReadLine(g);  // the caption of the line below
    if (sr.RecordStarts()) {
      for (int a = 1; a <= kFactionCount; ++a) {
        Byte alt = ReadByteField(g);
        if (alt < 1 || alt > kFactionCount) {
          sr.Fault(": нет фракции " + std::to_string(alt) + " (бывают 1..10).");
          alt = static_cast<Byte>(a);
        }
        g.records.AltFractionTable[static_cast<std::size_t>(a)] = alt;
      }
      sr.RecordDone();
    }
  }
  CloseSection(g);
  return true;
}

ClassSection ReadClassSection(Game& g, const std::string& key) {
  ClassSection out;
  if (!SeekSection(g, key, kTextsFile)) return out;
  out.Found = true;
  SectionRead sr(g, key);
  bool complete = true;
  for (AttributeStart& a : out.Attributes) {
    if (!(complete = sr.RecordStarts())) break;
    a.Range = ReadIntegerField(g);
    a.Base = ReadIntegerField(g);
    a.Growth = ReadIntegerField(g);
    if (!(complete = sr.RecordDone())) break;
  }
  bool terminated = false;
  for (int i = 0; i < kMaxListItems && complete && !terminated; ++i) {
    if (!(complete = sr.RecordStarts())) break;
    const std::string keyword = ReadField(g);
    if (keyword == "#") {
      terminated = true;
      break;
    }
    SkillStart s;
    s.SkillBase = ReadIntegerField(g);
    s.Levels = ReadSingleField(g);
    if (!(complete = sr.RecordDone())) break;
    // A keyword that names no skill gets its box; the skill table has no
    // entry 0 to receive the record.
    s.Skill = ParseSkill(g, keyword, 0);
    if (s.Skill != 0) out.Skills.push_back(s);
  }
  if (complete && !terminated) sr.Fault(" не закончен строкой \"#\".");
  CloseSection(g);
  return out;
}

// Affixes.dat: fixed records of 117 bytes, prefixes 1..200 first, then
// suffixes 1..200 at records 201..400.

namespace {

// One pass over the fields in file order; `io` reads or writes each one.
template <class Io, class A>
void AffixFields(Io& io, A& a) {
  io(a.Level);
  io(a.Weight);
  io(a.SlotMask);
  io(a.SkillMask);
  io(a.PriceMult);
  io(a.PriceAdd);
  for (int t = 1; t <= 10; ++t) io(a.ResMod[t]);
  for (int s = 1; s <= 6; ++s) io(a.SpecialResMod[s]);
  for (int k = 0; k <= 7; ++k) io(a.AtrMod[k]);
  io(a.DamageMult);
  io(a.DamageAdd);
  io(a.ArmourMult);
  io(a.ExtraDMin);
  io(a.ExtraDMax);
  io(a.ExtraDType);
  io(a.HPBonus);
  io(a.ManaBonus);
  io(a.LuckBonus);
  for (int i = 1; i <= 2; ++i) io(a.AddFlags[i]);
  for (int i = 1; i <= 2; ++i) io(a.SpecCode[i]);
  for (int i = 1; i <= 2; ++i) io(a.SpecValue[i]);
  for (int i = 1; i <= 2; ++i) io(a.SpecAdd[i]);
  io(a.HitEffect);
  io(a.HitChance);
  // The on-hit values are stored argument and power first, then the two
  // further values.
  io(a.HitArg);
  io(a.HitPow);
  io(a.HitH1);
  io(a.HitH2);
}

struct Decoder {
  BinReader& r;
  void operator()(Byte& v) { v = r.ReadByte(); }
  void operator()(Integer& v) { v = r.ReadInteger(); }
  void operator()(Long& v) { v = r.ReadLong(); }
  void operator()(Single& v) { v = r.ReadSingle(); }
};

struct Encoder {
  BinWriter& w;
  void operator()(const Byte& v) { w.WriteByte(v); }
  void operator()(const Integer& v) { w.WriteInteger(v); }
  void operator()(const Long& v) { w.WriteLong(v); }
  void operator()(const Single& v) { w.WriteSingle(v); }
};

}  // namespace

Affix DecodeAffix(std::string_view record) {
  if (record.size() < kAffixRecordSize) return EmptyAffix;
  BinReader r(record.substr(0, kAffixRecordSize));
  Affix a;
  Decoder d{r};
  AffixFields(d, a);
  return r.Ok() ? a : EmptyAffix;
}

std::string EncodeAffix(const Affix& a) {
  BinWriter w;
  Encoder e{w};
  AffixFields(e, a);
  return w.Take();
}

std::string AffixNumberFault(const Affix& a) {
  const struct {
    const char* field;
    Single value;
    SingleRange range;
  } fields[] = {
      {"PriceMult", a.PriceMult, kFactorRange},       {"DamageMult", a.DamageMult, kFactorRange},
      {"ArmourMult", a.ArmourMult, kFactorRange},     {"SpecValue(1)", a.SpecValue[1], kSpecValueRange},
      {"SpecValue(2)", a.SpecValue[2], kSpecValueRange},
  };
  for (const auto& f : fields)
    if (!f.range.Holds(f.value)) return OutOfRange(f.field, f.value, f.range);
  return std::string();
}

bool OpenAffixes(Game& g) {
  auto bytes = g.folder.ReadAll("Affixes.dat");
  g.records.affixBytes = bytes ? std::move(*bytes) : std::string();
  if (!bytes) return false;
  // Every record is checked here once, so that the reads on demand (every
  // price, every name) can refuse a damaged one without a word.
  std::string first;
  int more = 0;
  const std::string_view file = g.records.affixBytes;
  for (int n = 1; n <= 2 * kAffixListLength; ++n) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * kAffixRecordSize;
    if (at + kAffixRecordSize > file.size()) break;
    const Affix a = DecodeAffix(file.substr(at, kAffixRecordSize));
    if (a.Level == 0) continue;
    const std::string fault = AffixNumberFault(a);
    if (fault.empty()) continue;
    if (first.empty())
      first = "Файл Affixes.dat повреждён: в записи " + std::to_string(n) + " " + fault +
              ". Такая запись читается как пустая.";
    else
      ++more;
  }
  if (!first.empty()) {
    if (more > 0) first += "\nТаких записей ещё: " + std::to_string(more) + ".";
    g.frontend.MessageBox(first, "Ошибка данных", forms::BoxButtons::Ok, forms::BoxIcon::Error);
  }
  return true;
}

Affix ReadAffixRecord(const Game& g, int n) {
  const std::string& file = g.records.affixBytes;
  if (n < 1 || n > 2 * kAffixListLength) return EmptyAffix;
  const std::size_t at = static_cast<std::size_t>(n - 1) * kAffixRecordSize;
  if (at + kAffixRecordSize > file.size()) return EmptyAffix;
  Affix a = DecodeAffix(std::string_view(file).substr(at, kAffixRecordSize));
  // A record of level 0 ends its list and is no affix at all: an item that
  // names one must not have its price and damage multiplied by zero.  A
  // number no rule can use (OpenAffixes has said so) makes no affix either.
  if (a.Level == 0 || !AffixNumberFault(a).empty()) return EmptyAffix;
  return a;
}

Affix ReadPrefix(const Game& g, int n) {
  if (n < 1 || n > kAffixListLength) return EmptyAffix;
  return ReadAffixRecord(g, n);
}

Affix ReadSuffix(const Game& g, int n) {
  if (n < 1 || n > kAffixListLength) return EmptyAffix;
  return ReadAffixRecord(g, kAffixListLength + n);
}

}  // namespace mv
