#pragma once
// Content records that come from data files rather than code: skills, talents,
// materials and abilities from sections of Texts.dat, affixes from Affixes.dat,
// and the faction tables of the "RELATIONS" section.
#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace mv {

struct Game;

inline constexpr int kSkillCount = 32;
inline constexpr int kTalentCount = 14;
inline constexpr int kMaterialCount = 57;
inline constexpr int kAbilityCount = 74;
inline constexpr int kFactionCount = 10;
inline constexpr int kAffixListLength = 200;       // prefixes 1..200, suffixes 201..400
inline constexpr std::size_t kAffixRecordSize = 117;
inline constexpr std::size_t kHandlerWidth = 12;

// The values a Single field of a material or an affix can mean.  The loaders
// refuse a record with a number outside (or one that is no number at all),
// the validator a source.
struct SingleRange {
  double lo;
  double hi;
  bool Holds(double v) const { return v >= lo && v <= hi; }  // false for NaN
};
inline constexpr SingleRange kMaterialExtraRange{-1e6, 1e6};
// Material weapon and armour factors, affix price, damage and armour multipliers.
inline constexpr SingleRange kFactorRange{0, 100};
inline constexpr SingleRange kWeightFactorRange{0.001, 100};
inline constexpr SingleRange kPriceFactorRange{0.001, 1000};
// An affix's special amounts: any finite number.
inline constexpr SingleRange kSpecValueRange{-std::numeric_limits<Single>::max(),
                                             std::numeric_limits<Single>::max()};

struct Skill {
  std::string Name;
  Byte Attr1 = 0;
  Byte Weight1 = 0;
  Byte Attr2 = 0;
  Byte Weight2 = 0;
  Integer Base = 1000;
  Single Level = 0.0f;
  Integer Practice = 0;
  Byte Cap = 0;
  Integer Derived1 = 0;
  Integer Derived2 = 0;
};

// Requirement codes of a talent.
inline constexpr Integer kReqNone = -1;
inline constexpr Integer kReqCharLevel = 15;
inline constexpr Integer kReqSkillBase = 100;
inline constexpr Integer kReqTalentBase = 200;

struct Talent {
  std::string Name;
  Integer ReqCode1 = kReqNone;
  Integer ReqCode2 = kReqNone;
  Integer ReqValue1 = 0;
  Integer ReqValue2 = 0;
  Byte KeyAttribute = 0;
  Byte KeyWeight = 0;
  Integer BaseCost = 0;
  Byte Learned = 0;
};

// Material flag bits.
inline constexpr Long kMatPostname = 1;
inline constexpr Long kMatRust = 2;
inline constexpr Long kMatCorrode = 4;
inline constexpr Long kMatBurn = 8;
inline constexpr Long kMatDissolve = 16;
inline constexpr Long kMatMelt = 32;
inline constexpr Long kMatRot = 64;
inline constexpr Long kMatFreeze = 256;

struct Material {
  std::string Word;
  std::string Name;
  Byte Level = 0;
  Byte Weight = 0;
  Byte Kind = 0;
  Byte Better = 0;
  Byte Worse = 0;
  Single WeaponFactor = 1.0f;
  Single ArmourFactor = 1.0f;
  std::array<Integer, 11> DamageMod{};  // by damage type 1..10, element 0 unused
  Single WeightFactor = 1.0f;
  Single PriceFactor = 1.0f;
  Single Extra = 0.0f;
  Long Flags = 0;
  Byte MinChange = 0;
};

inline constexpr Byte kAbilityKindSpell = 4;

struct Ability {
  std::string Name;
  Integer ReloadTime = 0;
  std::string Handler;  // always kHandlerWidth characters, blank-padded
  std::string School;
  Integer ManaCost = 0;
  Byte Level = 0;
  Byte Kind = 0;
  Byte Skill = 0;
  Byte TargetMode = 0;
  Byte State = 0;
  Byte Hotkey = 0;
};

struct Affix {
  Byte Level = 0;
  Byte Weight = 0;
  Long SlotMask = 0;
  Long SkillMask = 0;
  Single PriceMult = 1.0f;
  Integer PriceAdd = 0;
  std::array<Integer, 11> ResMod{};        // by damage type 1..10, element 0 unused
  std::array<Integer, 7> SpecialResMod{};  // by special resistance 1..6, element 0 unused
  std::array<Integer, 8> AtrMod{};         // by attribute 0..7
  Single DamageMult = 1.0f;
  Integer DamageAdd = 0;
  Single ArmourMult = 1.0f;
  Integer ExtraDMin = 0;
  Integer ExtraDMax = 0;
  Byte ExtraDType = 0;
  Integer HPBonus = 0;
  Integer ManaBonus = 0;
  Integer LuckBonus = 0;
  std::array<Long, 3> AddFlags{};    // 1..2
  std::array<Byte, 3> SpecCode{};    // 1..2
  std::array<Single, 3> SpecValue{};  // 1..2
  std::array<Integer, 3> SpecAdd{};  // 1..2
  Byte HitEffect = 0;
  Byte HitChance = 0;
  Integer HitH1 = 0;
  Integer HitH2 = 0;
  Integer HitArg = 0;
  Integer HitPow = 0;

  friend bool operator==(const Affix&, const Affix&) = default;
};

// The neutral affix: multipliers 1.0, everything else 0.
inline const Affix EmptyAffix{};

// Affix records as the file holds them.
Affix DecodeAffix(std::string_view record117);
std::string EncodeAffix(const Affix& a);

// What a class or race section gives a new character.
struct AttributeStart {
  Integer Range = 0;   // width of the random part of the start value
  Integer Base = 0;    // fixed part
  Integer Growth = 0;  // contribution to AttributeGrowth (kept in a Byte there)
};

struct SkillStart {
  Byte Skill = 0;        // SkillCode 1..32
  Integer SkillBase = 0;  // learning-rate base
  Single Levels = 0.0f;   // levels granted
};

struct ClassSection {
  std::array<AttributeStart, 8> Attributes{};  // by AtrID 0..7
  std::vector<SkillStart> Skills;               // in file order; unknown skills left out
  bool Found = false;                           // the section exists
};

struct RecordsState {
  // Tables indexed from 1; element 0 is unused.
  std::array<Skill, kSkillCount + 1> SkillTable{};
  std::array<Talent, kTalentCount + 1> TalentTable{};
  std::array<Material, kMaterialCount + 1> MaterialTable{};
  std::array<Ability, kAbilityCount + 1> AbilityTable{};
  std::array<Byte, kFactionCount + 1> AltFractionTable{};  // by faction 1..10

  // The two affix buffers items are measured with.
  Affix PrefixAffix;
  Affix SuffixAffix;

  // Affixes.dat, held whole for record access; empty when the file is missing.
  std::string affixBytes;
};

// Section readers: each seeks its section of Texts.dat on the section stream,
// reads its fixed number of records into its table and closes the stream.
// They return false when the file or section is missing (SeekSection has said
// so).  Unknown keywords get their parsers' boxes and their records are left
// out; a section that ends early, a record number outside its table or a
// missing terminator gets one box per section, and reading stops or goes on
// with the next record, never past the end of the file.
bool ReadSkills(Game& g);
bool ReadTalents(Game& g);
bool ReadMaterials(Game& g);
bool ReadAbilities(Game& g);
bool ReadRelations(Game& g);

// Reads the section of a class or race: eight attribute records, then skill
// records up to "#".  The key is the class or race name of the string table.
ClassSection ReadClassSection(Game& g, const std::string& key);

// Loads Affixes.dat from the game folder into g.records.affixBytes; false when
// it is missing.  Records whose numbers are unusable (see below) are named in
// one box: the first, and how many more there are.
bool OpenAffixes(Game& g);
// What is wrong with an affix's Single fields ("PriceMult = nan, а бывает
// 0..100"), or "" when they all lie in their ranges.
std::string AffixNumberFault(const Affix& a);
// Record n (1-based) of Affixes.dat.  A record past the end of the file, one
// of level 0 (the end of its list, an all-zero record among them) or one with
// an unusable number is EmptyAffix: multipliers 1.0, level 0, so list walks
// stop at it as well.
Affix ReadAffixRecord(const Game& g, int n);
// Prefix n and suffix n; 0 or a missing record give EmptyAffix.
Affix ReadPrefix(const Game& g, int n);
Affix ReadSuffix(const Game& g, int n);

}  // namespace mv
