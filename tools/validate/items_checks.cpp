// The checks of Items.dat: what the game's item rules take for granted of the
// item kinds, and that every kind has its picture on the item sheet.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "content/item_kinds.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace mv::validate {
namespace {

constexpr const char* kItems = "Items.dat";
constexpr const char* kItemSheet = "Items.bmp";
constexpr int kSheetColumns = 30;
constexpr int kTile = 32;
constexpr int kMaterialCount = 57;
constexpr int kLastBonusCode = 30;  // the attack object's creature-class bonuses 0..30

struct Kinds {
  const RecordFile& file;
  std::vector<ItemKind> kinds;  // 1..Count(), element 0 unused
  const ItemKind& operator[](int k) const { return kinds[static_cast<std::size_t>(k)]; }
  Location Where(int k) const { return file.Where(static_cast<std::size_t>(k)); }
  std::string Name(int k) const { return "kind " + std::to_string(k); }
};

// What the start kit and the fixed goods expect of a kind: its class, and
// where they give one, its skill and slot (0: not checked).
struct Expected {
  int kind;
  Byte itemClass;
  Byte skill;
  Byte slot;
  const char* why;
};
constexpr Expected kExpected[] = {
    // The weapons the start kit puts in the right hand, by the skill the class trains.
    {4, kClassWeapon, 7, 0, "the archer's and wanderer's club"},
    {7, kClassWeapon, 7, 0, "the warrior's cudgel"},
    {11, kClassWeapon, 5, 0, "the troll warrior's axe"},
    {12, kClassWeapon, 4, 0, "the archer's gladius"},
    {18, kClassWeapon, 5, 0, "the warrior's axe"},
    {21, kClassWeapon, 0, 0, "the sorcerer's staff"},
    {32, kClassWeapon, 4, 0, "the wanderer's sabre"},
    {58, kClassWeapon, 6, 0, "the light spear"},
    {60, kClassWeapon, 6, 6, "the warrior's heavy spear, held with a shield"},
    {67, kClassWeapon, 4, 0, "the orc's sword"},
    {68, kClassWeapon, 5, 0, "the tomahawk"},
    {69, kClassWeapon, 5, 0, "the barbarian's battle axe"},
    {72, kClassWeapon, 4, 6, "the warrior's broad sword, held with a shield"},
    {73, kClassWeapon, 4, 0, "the barbarian's two-handed sword"},
    {75, kClassWeapon, 4, 0, "the sorcerer's dagger"},
    {85, kClassWeapon, 7, 0, "the warrior's mace"},
    {201, kClassWeapon, 7, 0, "the barbarian's great club"},
    {212, kClassWeapon, 0, 0, "the samurai's katana"},
    {214, kClassWeapon, 0, 0, "the samurai's blade"},
    {226, kClassWeapon, 0, 6, "the samurai's harpoon swords, one in each hand"},
    {203, kClassWeapon, 0, 0, "the ruined mage's weapon"},
    // Launchers and their ammunition.
    {94, kClassWeapon, kLauncherBow, kSlotLauncher, "the wanderer's bow"},
    {96, kClassWeapon, kLauncherBow, kSlotLauncher, "the archer's bow"},
    {100, kClassWeapon, kLauncherCrossbow, kSlotLauncher, "the wanderer's crossbow"},
    {101, kClassWeapon, kLauncherCrossbow, kSlotLauncher, "the archer's crossbow"},
    {109, kClassWeapon, kLauncherSling, kSlotLauncher, "the sling"},
    {98, kClassAmmo, kLauncherBow, 0, "the wanderer's arrows"},
    {99, kClassAmmo, kLauncherBow, 0, "the arrows"},
    {208, kClassAmmo, kLauncherBow, 0, "arrows that poison turns into kind 246"},
    {209, kClassAmmo, kLauncherBow, 0, "arrows that poison turns into kind 246"},
    {246, kClassAmmo, kLauncherBow, 0, "the poisoned arrows"},
    {104, kClassAmmo, kLauncherCrossbow, 0, "the bolts"},
    {210, kClassAmmo, kLauncherCrossbow, 0, "bolts that poison turns into kind 247"},
    {211, kClassAmmo, kLauncherCrossbow, 0, "bolts that poison turns into kind 247"},
    {247, kClassAmmo, kLauncherCrossbow, 0, "the poisoned bolts"},
    {191, kClassAmmo, kLauncherSling, 0, "the archer's sling ammunition"},
    {188, kClassAmmo, kLauncherSling, 0, "the stones shot from the wanderer's sling"},
    {190, kClassAmmo, kLauncherThrown, 0, "the barbarian's thrown missiles"},
    {36, kClassAmmo, 0, 0, "the darts of the dart trap"},
    {244, kClassAmmo, 0, 0, "the poisoned darts"},
    // Armour the kit puts on.
    {3, kClassArmour, 0, 12, "the wanderer's boots"},
    {20, kClassArmour, 0, 3, "the warrior's armour"},
    {111, kClassArmour, 0, 3, "the archer's armour"},
    {122, kClassArmour, 0, 3, "the elven warrior's armour"},
    {141, kClassArmour, 0, 3, "the wanderer's armour"},
    {233, kClassArmour, 0, 3, "the samurai's armour"},
    {234, kClassArmour, 0, 3, "the barbarian's armour"},
    {242, kClassArmour, 0, 3, "the sorcerer's robe"},
    {113, kClassArmour, 0, 1, "the warrior's helmet"},
    {129, kClassArmour, 0, 1, "the archer's and wanderer's helmet"},
    {232, kClassArmour, 0, 4, "the samurai's belt"},
    {25, kClassArmour, 13, 6, "the warrior's shield"},
    {125, kClassArmour, 13, 6, "the warrior's shield"},
    // Kinds the rules name.
    {66, kClassPotion, 0, 0, "water, named by its own rule"},
    {181, kClassJewel, 0, 10, "the bracelet of the tomb"},
    {202, kClassJewel, 0, kSlotAmulet, "the ruined mage's amulet"},
    {1, kClassFood, 0, 0, "the apple of the apple trees"},
    {28, kClassFood, 0, 0, "the farmer's bread"},
    {132, kClassFood, 0, 0, "a herb of the plants"},
    {133, kClassFood, 0, 0, "a herb of the plants"},
    {158, kClassFood, 0, 0, "a herb of the plants"},
    {159, kClassFood, 0, 0, "a herb of the plants"},
    {160, kClassFood, 0, 0, "a herb of the plants"},
    {161, kClassFood, 0, 0, "a herb of the plants"},
    {162, kClassFood, 0, 0, "a herb of the plants"},
    {164, kClassFood, 0, 0, "a herb of the plants"},
};

// Kinds the start kit puts on the character, whose count the kit leaves to
// the kind: anything but one would wear a stack.
constexpr int kKitWorn[] = {3,  4,  7,  11, 12, 18,  20,  21,  25,  32,  58,  60,  67,  68,  69,  72,  73,
                            75, 85, 94, 96, 100, 101, 109, 111, 113, 122, 125, 129, 141, 201, 212, 214,
                            226, 232, 233, 234, 242, 174, 175, 176, 177};

// Kinds only quests, uniques and the artefact draw give: never drawn at random.
constexpr int kNeverRandom[] = {82, 143, 181, 202, 203, 205, 206, 207, 261};

// The five spell books, school s being kind 264 + 2 (s - 26).
constexpr int kSpellBooks[] = {264, 266, 268, 270, 272};

bool Blank(const std::string& s) { return text::Trim(s).empty(); }

std::optional<Kinds> ReadKinds(Validator& v) {
  const RecordFile* file = v.Records(kItems, kItemKindRecordSize);
  if (!file) return std::nullopt;
  Kinds k{*file, std::vector<ItemKind>(file->Count() + 1)};
  if (file->Count() != static_cast<std::size_t>(kItemKindCount)) {
    v.Error({kItems, 0}, "holds " + std::to_string(file->Count()) + " kinds; the game reads " +
                             std::to_string(kItemKindCount));
    return std::nullopt;
  }
  for (std::size_t n = 1; n <= file->Count(); ++n) k.kinds[n] = DecodeItemKind(file->Record(n));
  return k;
}

void CheckPools(Validator& v, const Kinds& k) {
  for (int n = 1; n <= kItemKindCount; ++n) {
    const ItemKind& kind = k[n];
    const AppearancePool pool = PoolOfKind(n);
    const auto want = [&](Byte cls, Byte slot, const char* what) {
      if (kind.ItemClass != cls || (slot != 0 && kind.Slot != slot)) {
        v.Error(k.Where(n), k.Name(n) + " draws a " + what + " appearance, so it must be of class " +
                                std::to_string(cls) + (slot ? " with Slot " + std::to_string(slot) : "") +
                                ": a loaded game rebuilds its look from them");
      }
    };
    switch (pool) {
      case AppearancePool::Potion: want(kClassPotion, 0, "potion"); break;
      case AppearancePool::Scroll: want(kClassScroll, 0, "scroll"); break;
      case AppearancePool::Amulet: want(kClassJewel, kSlotAmulet, "amulet"); break;
      case AppearancePool::Ring: want(kClassJewel, kSlotRing, "ring"); break;
      case AppearancePool::Wand: want(kClassWand, 0, "wand"); break;
      case AppearancePool::None: break;
    }
  }
}

void CheckFixedKinds(Validator& v, const Kinds& k) {
  for (const Expected& e : kExpected) {
    const ItemKind& kind = k[e.kind];
    const std::string who = k.Name(e.kind) + " (" + e.why + ")";
    if (kind.ItemClass != e.itemClass) {
      v.Error(k.Where(e.kind), who + " must be of class " + std::to_string(e.itemClass));
    }
    if (e.skill != 0 && kind.Skill != e.skill) {
      v.Error(k.Where(e.kind), who + " must have Skill " + std::to_string(e.skill));
    }
    if (e.slot != 0 && kind.Slot != e.slot) {
      v.Error(k.Where(e.kind), who + " must have Slot " + std::to_string(e.slot));
    }
  }
  for (int n : kKitWorn) {
    if (k[n].CountMin != 1 || k[n].CountMax != 1) {
      v.Error(k.Where(n), k.Name(n) + " is put on by the start kit with the kind's own count, so its "
                                      "CountMin and CountMax must be 1");
    }
  }
  for (int n : kNeverRandom) {
    if (k[n].Frequency != 0) {
      v.Error(k.Where(n), k.Name(n) + " is given by a quest, a unique or the artefact draw; with a "
                                      "Frequency above 0 it would also lie about at random");
    }
  }
  for (int n : kSpellBooks) {
    const ItemKind& b = k[n];
    if (b.ItemClass != kClassBook || !text::EqualNoCase(text::Trim(b.UseHandler), "Spells")) {
      v.Error(k.Where(n), k.Name(n) + " is a spell book: class 6 with the UseHandler \"Spells\"");
    }
  }
}

void CheckKind(Validator& v, const Kinds& k, int n) {
  const ItemKind& kind = k[n];
  const Location at = k.Where(n);
  const std::string who = k.Name(n);
  if (Blank(kind.Name1) || Blank(kind.Name5) || Blank(kind.Name2)) {
    v.Error(at, who + " lacks one of its three names");
  }
  // An item shows these until its kind is known to it (a kind known from the
  // start too, until the item is first looked at); the draw writes them only
  // for the appearance kinds.
  if (PoolOfKind(n) == AppearancePool::None &&
      (Blank(kind.UnidName1) || Blank(kind.UnidName5) || Blank(kind.UnidName2))) {
    v.Error(at, who + " lacks one of its three unidentified names");
  }
  if (kind.DefaultMaterial < 1 || kind.DefaultMaterial > kMaterialCount) {
    v.Error(at, who + " has no material of the table (1 to " + std::to_string(kMaterialCount) + ")");
  }
  // A new stack of count -1 takes a count from the range.
  if (kind.CountMin < 1 || kind.CountMin > kind.CountMax) {
    v.Error(at, who + " needs 1 <= CountMin <= CountMax");
  }
  if (kind.BlessingWeights[0] + kind.BlessingWeights[1] + kind.BlessingWeights[2] == 0) {
    v.Error(at, who + " has no blessing weight above 0, so a new item cannot roll its blessing");
  }
  const std::string handler = text::Trim(kind.UseHandler);
  if (!handler.empty()) {
    if (text::EqualNoCase(handler, "Spells")) {
      if (kind.ItemClass != kClassBook) v.Error(at, who + ": only spell books (class 6) take \"Spells\"");
    } else {
      CheckHandler(v, at, "op", handler);
    }
  }
  const bool charged = (kind.Flags & kKindCharged) != 0;
  if (kind.ItemClass == kClassWand && (!charged || kind.ChargeMin < 1 || kind.ChargeMin > kind.ChargeMax)) {
    v.Error(at, who + " is a wand: it needs the charged flag 0x800 and 1 <= ChargeMin <= ChargeMax");
  }
  if (kind.ItemClass == kClassBook && text::EqualNoCase(handler, "Spells") &&
      (!charged || kind.ChargeMin < 1 || kind.ChargeMin > kind.ChargeMax)) {
    v.Error(at, who + " is a spell book, worn out by its charges: it needs the charged flag 0x800 and "
                      "1 <= ChargeMin <= ChargeMax");
  }
  if (!charged && kind.ChargeMin > kind.ChargeMax) v.Error(at, who + " has its to-hit range upside down");
  if (kind.ItemClass == kClassWeapon && kind.Skill != kLauncherBow && kind.Skill != kLauncherCrossbow &&
      kind.Skill != kLauncherSling && kind.Speed <= 0) {
    v.Error(at, who + " is a weapon: its Speed (the attack time) must be above 0");
  }
  if (kind.ItemClass == kClassWeapon && (kind.Slot == 6 || kind.Slot == 7) && kind.DMax[0] < kind.DMin[0]) {
    v.Error(at, who + " deals less at most than at least");
  }
  // The weight grade picks the light, medium or heavy weapon skill, (grade + 1) \ 2.
  if (kind.ItemClass == kClassWeapon && kind.Skill >= 4 && kind.Skill <= 8 &&
      (kind.WeightGrade < 1 || kind.WeightGrade > 6)) {
    v.Error(at, who + " is a melee weapon: its WeightGrade must be 1..6 (light, medium or heavy)");
  }
  for (std::size_t e = 1; e < kind.SpecCode.size(); ++e) {
    if (kind.SpecCode[e] > kLastBonusCode) {
      v.Error(at, who + ": SpecCode " + std::to_string(e) + " is " + std::to_string(kind.SpecCode[e]) +
                      "; a slaying bonus names a creature class 0..30");
    }
  }
  if (kind.Tile % 2 != 0 || kind.UnidTile % 2 != 0 || kind.Tile < 0 || kind.UnidTile < 0) {
    v.Error(at, who + ": its pictures must be even tiles (a picture n uses n + 1 as its mask)");
  }
}

// ---- The use verbs and their effect members ----

// How the verbs use an item whose kind names the member.
enum class Use { Potion, Scroll, Chooser, Targeted, Written, Wand, Food, Herb, Ear };
struct Member {
  std::string_view name;
  Use use;
};
constexpr Member kMembers[] = {
    {"pHeal", Use::Potion},        {"qWater", Use::Potion},      {"pCurePoison", Use::Potion},
    {"BoostSpeed", Use::Potion},   {"Poison", Use::Potion},      {"CureConfuz", Use::Potion},
    {"Paralyze", Use::Potion},     {"pBlind", Use::Potion},      {"SeldPot", Use::Potion},
    {"ParalyzWard", Use::Potion},  {"IncrRes", Use::Potion},     {"pDispel", Use::Potion},
    {"IncrRegen", Use::Potion},    {"pGAtr", Use::Potion},       {"Recovery", Use::Potion},
    {"pff", Use::Potion},          {"sID", Use::Chooser},        {"sDC", Use::Chooser},
    {"sRC", Use::Chooser},         {"sHarden", Use::Chooser},    {"rEducat", Use::Scroll},
    {"rGainExp", Use::Scroll},     {"rCRM", Use::Scroll},        {"rTelek", Use::Scroll},
    {"BlessnSkin", Use::Scroll},   {"sCurse", Use::Scroll},      {"rIceRing", Use::Scroll},
    {"rFireBolt", Use::Targeted},  {"rDesint", Use::Targeted},   {"WandExplode", Use::Scroll},
    {"ChestMsg", Use::Written},    {"MysticLetter", Use::Written}, {"Poslanie", Use::Written},
    {"Fhtagn", Use::Written},      {"wMagicBite", Use::Wand},    {"wLBall", Use::Wand},
    {"wBlood", Use::Wand},         {"wBreath", Use::Wand},       {"wAcidS", Use::Wand},
    {"wPhoton", Use::Wand},        {"wInferno", Use::Wand},      {"wParalyz", Use::Wand},
    {"wSlow", Use::Wand},          {"wCorona", Use::Wand},       {"wOpen", Use::Wand},
    {"wPull", Use::Wand},          {"eApple", Use::Food},        {"eTail", Use::Food},
    {"eMagApple", Use::Food},      {"eShwApple", Use::Food},     {"eBread", Use::Food},
    {"eMelon", Use::Food},         {"eBone", Use::Food},         {"eMeat", Use::Food},
    {"eMeatFr", Use::Food},        {"hHellRoot", Use::Herb},     {"hMoh", Use::Herb},
    {"hSeld", Use::Herb},          {"hGob", Use::Herb},          {"hCarrot", Use::Herb},
    {"hOrc", Use::Herb},           {"hDarkB", Use::Herb},        {"hLeaf", Use::Herb},
    {"eUho", Use::Ear},
};

const Member* MemberNamed(std::string_view name) {
  for (const Member& m : kMembers)
    if (text::EqualNoCase(m.name, name)) return &m;
  return nullptr;
}

// The class whose verb calls a member: drinking, reading, zapping, eating.
bool UsedByClass(Use use, Byte cls) {
  switch (use) {
    case Use::Potion: return cls == kClassPotion;
    case Use::Wand: return cls == kClassWand;
    case Use::Food:
    case Use::Herb:
    case Use::Ear: return cls == kClassFood;
    default: return cls == kClassScroll || cls == kClassBook;
  }
}

const char* MembersOfClass(Byte cls) {
  switch (cls) {
    case kClassPotion: return "a potion member";
    case kClassWand: return "a wand member";
    case kClassFood: return "a food, herb or ear member";
    default: return "a scroll or letter member or \"Spells\"";
  }
}

// Members that tell their strength by the kind's number, and the kinds they know.
constexpr struct {
  std::string_view member;
  int kinds[2];
} kMembersByKind[] = {{"pHeal", {30, 65}}, {"IncrRes", {146, 165}}, {"IncrRegen", {166, 168}}};

// What reading takes from the kind's values (Res by damage type): value 1 of
// 2 keeps the item, value 2 says how it acts (2 on a chosen item, 1 at a
// target cell, else at once).
constexpr std::size_t kValueKeep = 1, kValueTarget = 2;

void CheckMember(Validator& v, const Kinds& k, int n) {
  const ItemKind& kind = k[n];
  const Location at = k.Where(n);
  const std::string who = k.Name(n);
  const std::string handler = text::Trim(kind.UseHandler);
  const Member* member = MemberNamed(handler);
  const bool used = kind.ItemClass >= kClassPotion && kind.ItemClass <= kClassFood;
  if (!used) {
    if (member) {
      v.Error(at, who + " names the item effect \"" + handler + "\", but no verb uses an item of class " +
                      std::to_string(kind.ItemClass));
    }
    return;
  }
  const bool book = kind.ItemClass == kClassScroll || kind.ItemClass == kClassBook;
  if (book && text::EqualNoCase(handler, "Spells")) return;
  if (!member || !UsedByClass(member->use, kind.ItemClass)) {
    v.Error(at, who + " is of class " + std::to_string(kind.ItemClass) + ": its UseHandler \"" + handler +
                    "\" must name " + MembersOfClass(kind.ItemClass));
    return;
  }
  for (const auto& m : kMembersByKind) {
    if (text::EqualNoCase(m.member, handler) && n != m.kinds[0] && n != m.kinds[1]) {
      v.Error(at, who + ": \"" + handler + "\" acts only on kinds " + std::to_string(m.kinds[0]) + " and " +
                      std::to_string(m.kinds[1]));
    }
  }
  if (member->use == Use::Herb && kind.Identified != 3) {
    v.Error(at, who + " is a herb: eating it identifies it, Identified 3");
  }
  if (!book) return;
  const Integer keep = kind.Res[kValueKeep], target = kind.Res[kValueTarget];
  const bool written = member->use == Use::Written;
  // A book may be kept when read; a scroll is used up, unless written.
  if (written && keep != 2) {
    v.Error(at, who + " is a written item, read again and again: its value 1 (Res.Slash) must be 2");
  } else if (!written && kind.ItemClass == kClassScroll && keep == 2) {
    v.Error(at, who + ": value 1 (Res.Slash) of 2 keeps a scroll when read, only for the written items");
  }
  const bool chooser = member->use == Use::Chooser, targeted = member->use == Use::Targeted;
  if (chooser != (target == 2)) {
    v.Error(at, who + (chooser ? " is a chooser scroll: its value 2 (Res.Pierce) must be 2"
                               : ": value 2 (Res.Pierce) of 2 opens the item choice, only for the chooser "
                                 "scrolls"));
  }
  if (targeted != (target == 1)) {
    v.Error(at, who + (targeted ? " acts at a target cell: its value 2 (Res.Pierce) must be 1"
                                : ": value 2 (Res.Pierce) of 1 asks for a target cell, only for \"rFireBolt\" and "
                                  "\"rDesint\""));
  }
}

// A dip turns these into their poisoned form and back: all of a family must
// be ammunition of the same launcher.
constexpr struct {
  const char* what;
  int plain[3];
  int poisoned;
} kDipFamilies[] = {{"darts", {36, 0, 0}, 244}, {"arrows", {99, 208, 209}, 246}, {"bolts", {104, 210, 211}, 247}};

void CheckDipFamilies(Validator& v, const Kinds& k) {
  for (const auto& f : kDipFamilies) {
    // The cure gives back the first plain kind: the others follow it.
    const ItemKind& first = k[f.plain[0]];
    for (int n : {f.plain[0], f.plain[1], f.plain[2], f.poisoned}) {
      if (n == 0) continue;
      if (k[n].ItemClass != kClassAmmo || k[n].Skill != first.Skill) {
        v.Error(k.Where(n), k.Name(n) + " is of the " + f.what + " a dip poisons into kind " +
                                std::to_string(f.poisoned) + " and cures back into kind " +
                                std::to_string(f.plain[0]) + ": all class 9 with the same Skill (" +
                                std::to_string(first.Skill) + ")");
      }
    }
  }
}

// What hardening needs of a material: its level and its neighbours.
struct MaterialStep {
  int level = -1;  // -1: not read
  int kind = 0;
  int worse = 0;
  int better = 0;
};

// The materials of Texts.dat, read as the game's loader takes a record:
// fourteen fields, the property words up to "end", the damage lines up to
// "/".  What does not read is left out; the text checks report it.
std::vector<MaterialStep> ReadMaterialSteps(Validator& v) {
  std::vector<MaterialStep> out(kMaterialCount + 1);
  const TextFile* texts = v.Text("Texts.dat");
  if (!texts) return out;
  const auto start = texts->FindSection("MATERIALS");
  if (!start) return out;
  SectionReader r(*texts, *start);
  const std::size_t lines = texts->Lines().size();
  const auto whole = [](const std::string& s) {
    const auto x = ParseNumber(text::Trim(s));
    return x && *x == static_cast<int>(*x) ? static_cast<int>(*x) : -1;
  };
  for (int rec = 0; rec < kMaterialCount && !r.AtEnd(); ++rec) {
    std::array<int, 8> f{};
    for (int& x : f) x = whole(r.Field());  // number, name, word, kind, level, weight, worse, better
    for (int i = 8; i < 14; ++i) r.Field();
    for (std::size_t i = 0; i <= lines && !r.AtEnd(); ++i)
      if (text::Trim(r.Field()) == "end") break;
    for (std::size_t i = 0; i <= lines && !r.AtEnd(); ++i)
      if (text::Trim(r.RestOfLine()) == "/") break;
    const int slot = f[0];
    if (slot >= 1 && slot <= kMaterialCount && f[4] >= 0) {
      out[static_cast<std::size_t>(slot)] = {f[4], f[3], std::max(f[6], 0), std::max(f[7], 0)};
    }
  }
  return out;
}

// Hardening divides by kind level x 3 + material level x 7: a kind of level
// 0 must never be of a material of level 0, neither drawn nor reached by
// hardening one way or the other.
void CheckHardeningDivisor(Validator& v, const Kinds& k) {
  const std::vector<MaterialStep> mats = ReadMaterialSteps(v);
  const auto at = [&](int m) -> const MaterialStep& { return mats[static_cast<std::size_t>(m)]; };
  for (int n = 1; n <= kItemKindCount; ++n) {
    const ItemKind& kind = k[n];
    const int def = kind.DefaultMaterial;
    if (kind.Level != 0 || def < 1 || def > kMaterialCount || at(def).level < 0) continue;
    // The draw's candidates: the default, and materials of its sort inside
    // the kind's window or one level above it.
    std::vector<int> todo{def};
    for (int m = 1; m <= kMaterialCount; ++m) {
      if (m != def && at(m).level >= 0 && at(m).kind == at(def).kind && at(m).level >= kind.MaterialMin &&
          at(m).level <= kind.MaterialMax + 1) {
        todo.push_back(m);
      }
    }
    std::vector<bool> seen(kMaterialCount + 1, false);
    for (std::size_t i = 0; i < todo.size(); ++i) {
      const int m = todo[i];
      if (m < 1 || m > kMaterialCount || seen[static_cast<std::size_t>(m)] || at(m).level < 0) continue;
      seen[static_cast<std::size_t>(m)] = true;
      if (at(m).level == 0) {
        v.Error(k.Where(n), k.Name(n) + " is of level 0 and can be of material " + std::to_string(m) +
                                ", also of level 0: hardening it would divide by 0");
        break;
      }
      todo.push_back(at(m).worse);
      todo.push_back(at(m).better);
    }
  }
}

// A picture on the sheet: its mask (tile n + 1) covers at least one pixel.
bool Drawn(const Surface& sheet, int tile) {
  const int mask = tile + 1;
  const int x0 = mask % kSheetColumns * kTile, y0 = mask / kSheetColumns * kTile;
  if (x0 + kTile > sheet.Width() || y0 + kTile > sheet.Height()) return false;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x)
      if (sheet.Get(x0 + x, y0 + y) == 0) return true;
  return false;
}

void CheckPictures(Validator& v, const Kinds& k) {
  const auto bytes = v.Raw(kItemSheet);
  if (!bytes) return;  // the sheet is not built yet
  std::string why;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  const auto sheet = ReadBmp(std::span<const std::uint8_t>(data, bytes->size()), &why);
  if (!sheet) {
    v.Error({kItemSheet, 0}, "cannot be read: " + why);
    return;
  }
  for (int n = 1; n <= kItemKindCount; ++n) {
    const AppearancePool pool = PoolOfKind(n);
    // The draw gives these kinds the tile of their appearance.
    if (pool != AppearancePool::None && pool != AppearancePool::Scroll) continue;
    for (Integer tile : {k[n].Tile, k[n].UnidTile}) {
      if (tile >= 0 && tile % 2 == 0 && !Drawn(*sheet, tile)) {
        v.Error(k.Where(n), k.Name(n) + " shows tile " + std::to_string(tile) + ", which " + kItemSheet +
                                " has no picture on");
      }
    }
  }
  // The appearances' tiles: the third line of every triplet of a pool.
  const struct {
    int first, last, lo, hi;
    const char* what;
  } pools[] = {{1001, 1150, 468, 502, "potion"},
               {1401, 1550, 408, 464, "amulet"},
               {1701, 1850, 346, 466, "ring"},
               {2001, 2150, 264, 308, "wand"}};
  for (const auto& p : pools) {
    for (int id = p.first + 2; id <= p.last; id += 3) {
      const std::string s = text::Trim(v.String(id));
      const auto tile = ParseNumber(s);
      const Location at{v.StringsPath().string(), 0};
      if (!tile || *tile != static_cast<int>(*tile)) {
        v.Error(at, "string " + std::to_string(id) + " should be the tile of a " + p.what + " appearance");
        continue;
      }
      const int t = static_cast<int>(*tile);
      const bool ringInAmulets = p.lo == 346 && t >= 408 && t <= 465;
      if (t < p.lo || t > p.hi || t % 2 != 0 || ringInAmulets) {
        v.Error(at, "string " + std::to_string(id) + ": tile " + s + " of a " + p.what +
                        " appearance must be an even tile of " + std::to_string(p.lo) + ".." +
                        std::to_string(p.hi) + (p.lo == 346 ? " outside the amulets' 408..465" : ""));
      } else if (!Drawn(*sheet, t)) {
        v.Error(at, "string " + std::to_string(id) + ": " + kItemSheet + " has no picture on tile " + s);
      }
    }
  }
}

}  // namespace

void CheckItems(Validator& v) {
  const auto kinds = ReadKinds(v);
  if (!kinds) return;
  CheckPools(v, *kinds);
  CheckFixedKinds(v, *kinds);
  for (int n = 1; n <= kItemKindCount; ++n) {
    CheckKind(v, *kinds, n);
    CheckMember(v, *kinds, n);
  }
  CheckDipFamilies(v, *kinds);
  CheckHardeningDivisor(v, *kinds);
  CheckPictures(v, *kinds);
}

}  // namespace mv::validate
