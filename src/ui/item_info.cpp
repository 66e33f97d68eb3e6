// The item panel of the inventory window: the numbers and property lines of
// ShownItem, limited to what the player knows of it.  An unidentified item
// shows the numbers of its disguise and no property lines; a hidden
// material and hidden affixes stay out of the numbers; a hidden blessing
// reads as uncursed.
#include "ui/item_info.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/item_stats.h"
#include "core/items.h"
#include "core/messages.h"
#include "ui/inventory_screen.h"
#include "ui/resource_pictures.h"

namespace mv {

namespace {

constexpr Byte kSkillShield = 13;
constexpr int kAttributeNames = 190;    // + AtrID
constexpr int kDamageTypeNames = 480;   // + DamageType 4..10, dative
constexpr int kSpecialResNames = 385;   // + special resistance 1..6, dative
constexpr int kCreatureClassNames = 350;  // + creature class
constexpr int kHitEffectNames = 900;    // + on-hit effect code
constexpr int kDamagePictures = 100;    // + DamageType
constexpr Byte kAtrStrength = 0, kAtrDexterity = 3, kAtrToughness = 4;

// The property bits and their lines, in the order the panel lists them.  A
// level is two bits read together: the low bit alone, the high bit alone,
// or both.
struct PropertyLine {
  Long low, high;
  const char* lowText;
  const char* highText;
  const char* bothText;
};
constexpr std::array<PropertyLine, 8> kPropertyLines{{
    {0x1000, 0, "|vПохищает жизнь", nullptr, nullptr},
    {0x10, 0x20, "|cНемного ускоряет регенерацию", "|cУскоряет регенерацию", "|cСильно ускоряет регенерацию"},
    {0x80, 0, "|mПредотвращает телепортацию", nullptr, nullptr},
    {0x100, 0, "|cОтражает атаки существ, призванных из других миров", nullptr, nullptr},
    {0x200, 0x400, "|cВсе повреждения снижаются на 1", "|cВсе повреждения снижаются на 2",
     "|cВсе повреждения снижаются на 3"},
    {0x8000, 0x10000, "|yУвеличивает получаемый опыт на 10%", "|yУвеличивает получаемый опыт на 15%",
     "|yУвеличивает получаемый опыт на 25%"},
    {0x80000, 0, "|mУвеличивает шанс критического удара на 5%", nullptr, nullptr},
    {0x100000, 0x200000, "|cДаёт небольшую защиту от стрел", "|cДаёт защиту от стрел",
     "|cДаёт отличную защиту от стрел"},
}};

// The blessing scales: the share of a bonus an item of display blessing B
// gives is (B + offset) / divisor (cursed items less, blessed more).
struct Scale {
  long long offset, divisor;
};
constexpr Scale kExtraDamage{9, 10};   // (B + 9) x 0.1
constexpr Scale kBonus{4, 5};          // (B + 4) x 0.2: resistances, attributes, HP, mana, banes
constexpr Scale kSpecial{3, 4};        // (B + 3) x 0.25: special resistances, melee bonus
constexpr Scale kHitChance{17, 20};    // (3B + 17) x 0.05, with 3B

// Int(x): rounds down.  Worked in whole numbers, so that a negative value
// that is an exact multiple does not drop by one through a binary fraction.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Nearest(a / b), halves to the even neighbour; b above 0.
long long NearestDiv(long long a, long long b) {
  const long long q = FloorDiv(a, b);
  const long long twice = 2 * (a - q * b);  // twice the remainder, 0 <= . < 2b
  if (twice > b || (twice == b && q % 2 != 0)) return q + 1;
  return q;
}

long long Scaled(Scale s, long long B, long long value) { return FloorDiv((B + s.offset) * value, s.divisor); }

std::string Num(long long v) { return std::to_string(v); }
std::string Signed(long long v) { return v > 0 ? "+" + Num(v) : Num(v); }

// A number with a fraction, as the game's Russian texts write it.
std::string Decimal(double v, int significant) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", significant, v);
  std::string s = buf;
  if (s == "-0") s = "0";
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// A Single as text: at most seven significant digits.
std::string SingleText(Single v) { return Decimal(static_cast<double>(v), 7); }

// Rounded to hundredths, halves to even; trailing zeros dropped.
std::string Hundredths(double v) {
  const double r = std::nearbyint(v * 100.0) / 100.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

const Material& MaterialOf(const Game& g, const ItemRecord& item) {
  static const Material kNone{};
  return item.Material >= 1 && item.Material <= kMaterialCount ? g.records.MaterialTable[item.Material] : kNone;
}

const std::string& SkillName(const Game& g, int s) {
  static const std::string kNone;
  return s >= 1 && s <= kSkillCount ? g.records.SkillTable[static_cast<std::size_t>(s)].Name : kNone;
}

void ShowPicture(forms::PictureBox& box, const Surface& picture) {
  Surface& image = box.Image();
  image.Fill(0);
  image.Blit(picture, 0, 0, picture.Width(), picture.Height(), 0, 0);
  box.Refresh();
}

void ClearPicture(forms::PictureBox& box) {
  box.Image().Fill(0);
  box.Refresh();
}

// Collects the property lines; they are printed once the panel is filled.
struct Lines {
  std::vector<std::string> text;
  void Add(std::string s) { text.push_back(std::move(s)); }
};

// The attribute pair a class's requirements name.
std::array<Byte, 2> RequirementAttributes(Byte cls) {
  if (cls == kClassWeapon || cls == kClassAmmo) return {kAtrStrength, kAtrDexterity};
  if (cls == kClassArmour) return {kAtrToughness, kAtrStrength};
  return {kAtrStrength, kAtrStrength};
}

void HeaderLines(Game& g, const ItemRecord& item, const ItemKind& raw, const ItemKind& k, Lines& out) {
  if (g.core.DebugMode != 0) {
    out.Add("Материал: |m" + MaterialOf(g, item).Name);
    out.Add("IDED: |r" + Num(item.Known));
  }
  if ((k.Flags & kKindArtefact) != 0) out.Add("|mЭто Артефакт");

  const std::array<Integer, 2> req{k.ReqAttr1, k.ReqAttr2};
  if (req[0] > 0 || req[1] > 0) {
    const auto atr = RequirementAttributes(raw.ItemClass);
    std::string line = "Требует: ";
    for (std::size_t i = 0; i < 2; ++i) {
      // A requirement of 0 asks for nothing and is not named.
      if (req[i] <= 0) continue;
      if (i == 1 && req[0] > 0) line += "|q и ";
      line += g.player.Atr(atr[i], 1) < req[i] ? "|r" : "|g";
      line += g.strings.Get(kAttributeNames + atr[i]) + " " + Num(req[i]);
    }
    out.Add(line);
  }

  if (k.CritEvasion > 0) out.Add("|lКритическое уклонение +" + Num(k.CritEvasion));

  if (k.EvasionPenalty > 0) {
    const Single m = g.player.APMod;
    long long p = k.EvasionPenalty;
    if (m >= 1.0f) {
      p = RoundEven(static_cast<Single>(p) * m);
    } else {
      p -= std::max<long long>(RoundEven((1.0f - m) * static_cast<Single>(p)), 1);
      if (p == 0) p = 1;
    }
    out.Add("|sШтраф к уклонению: " + Num(p));
  }
}

void WeightLine(Game& g, InvscreenForm& s, const ItemRecord& item, const ItemKind& raw) {
  const long long w = RoundEven(static_cast<Single>(raw.Weight) * MaterialOf(g, item).WeightFactor);
  s.WeightText->SetCaption(Num(w) + "s (" + SingleText(static_cast<Single>(w) / 20.0f) + "кг)");
}

void WeaponNumbers(Game& g, InvscreenForm& s, const ItemRecord& item, const ItemKind& raw, const ItemKind& k,
                   long long B, Lines& out) {
  if (k.Slot == kSlotLauncher) {
    s.DmgText[0]->SetCaption("+" + Num(k.DMin[0]) + "%");
  } else {
    s.DmgText[0]->SetCaption(Num(k.DMin[0]) + "-" + Num(k.DMax[0]));
  }
  ShowPicture(*s.DmgImg[0], ResourcePicture(g, kDamagePictures + k.DType[0]));

  const int skill = raw.Skill;
  if (skill >= 1 && skill <= 8) {
    out.Add("Класс: |l" + SkillName(g, (raw.WeightGrade + 1) / 2) + "|q, |l" + SkillName(g, skill));
  } else if (skill >= 9) {
    out.Add("Класс: |l" + SkillName(g, skill));
  }

  s.SpeedText->SetCaption(Num(raw.Speed));

  for (std::size_t c = 1; c <= 3; ++c) {
    const bool shown = k.DType[c] != 0;
    s.DmgText[c]->SetVisible(shown);
    s.DmgImg[c]->SetVisible(shown);
    if (!shown) continue;
    s.DmgText[c]->SetCaption(Num(Scaled(kExtraDamage, B, k.DMin[c])) + "-" + Num(Scaled(kExtraDamage, B, k.DMax[c])));
    ShowPicture(*s.DmgImg[c], ResourcePicture(g, kDamagePictures + k.DType[c]));
  }

  if ((item.Known & kKnowKind) != 0 && k.HitEffect > 0) {
    const long long chance = std::min<long long>(FloorDiv((3 * B + kHitChance.offset) * k.HitChance, kHitChance.divisor), 200);
    // The chance is kept in half per cents.
    const std::string percent = chance % 2 == 0 ? Num(chance / 2) : Num(chance / 2) + ",5";
    out.Add("|mШанс " + percent + "% |v" + g.strings.Get(kHitEffectNames + k.HitEffect));
  }
}

void WornNumbers(Game& g, const ItemKind& raw, const ItemKind& k, long long B, Lines& out) {
  if (raw.ItemClass == kClassWeapon || raw.ItemClass == kClassPotion || raw.ItemClass == kClassFood) return;
  long long v = k.Speed;
  if (v > 0) {
    out.Add("|cУвеличивает скорость на " + Num(v));
  } else if (v < 0) {
    // Armour that hampers evasion slows by the armour penalty's share too.
    if (k.EvasionPenalty > 0) v = RoundEven(static_cast<Single>(v) * g.player.APMod);
    out.Add("|sУменьшает скорость на " + Num(-v));
  }
  const long long d = NearestDiv((B + kSpecial.offset) * k.DMin[1], kSpecial.divisor);
  if (d > 0) out.Add("|vУвеличивает урон в ближнем бою на " + Num(d));
  if (d < 0) out.Add("|vУменьшает урон в ближнем бою на " + Num(d));
}

void KnownLines(Game& g, InvscreenForm& s, const ItemRecord& item, const ItemKind& raw, const ItemKind& k,
                long long B, Lines& out) {
  if (raw.ItemClass != kClassBook) {
    for (int t = 4; t <= 10; ++t) {
      const Integer v = k.Res[static_cast<std::size_t>(t)];
      const std::string& name = g.strings.Get(kDamageTypeNames + t);
      if (v > 0) out.Add("|bСопротивление " + name + " +" + Num(Scaled(kBonus, B, v)));
      if (v < 0) out.Add("|rУязвимость к " + name + " " + Num(Scaled(kBonus, B, v)));
    }
  }

  s.ToHitText->SetCaption(item.ValueB >= 1 ? "+" + Num(item.ValueB) : Num(item.ValueB));

  if (k.Flags > 3) {
    for (const PropertyLine& p : kPropertyLines) {
      const bool low = (k.Flags & p.low) != 0;
      const bool high = p.high != 0 && (k.Flags & p.high) != 0;
      if (low && high) out.Add(p.bothText);
      else if (low) out.Add(p.lowText);
      else if (high) out.Add(p.highText);
    }
  }

  for (int i = 1; i <= 6; ++i) {
    const Integer v = k.ResSpc[static_cast<std::size_t>(i)];
    const std::string& name = g.strings.Get(kSpecialResNames + i);
    if (v > 0) out.Add("|gСопротивление " + name + " +" + Num(Scaled(kSpecial, B, v)) + "%");
    if (v < 0) out.Add("|tУязвимость к " + name + " " + Num(Scaled(kSpecial, B, v)) + "%");
  }

  for (int a = 0; a <= 7; ++a) {
    const Integer v = k.AtrBonus[static_cast<std::size_t>(a)];
    const std::string& name = g.strings.Get(kAttributeNames + a);
    if (v > 0) out.Add("|g" + name + " +" + Num(Scaled(kBonus, B, v)));
    if (v < 0) out.Add("|r" + name + " " + Num(v));
  }

  if (k.LuckBonus > 0) out.Add("|yПриносит удачу");
  if (k.LuckBonus < 0) out.Add("|sПриносит неудачу");

  if (k.HPBonus > 0) out.Add("|gУвеличивает здоровье на " + Num(Scaled(kBonus, B, k.HPBonus)));
  if (k.HPBonus < 0) out.Add("|rУменьшает здоровье на " + Num(-static_cast<long long>(k.HPBonus)));

  if (k.ManaBonus > 0) out.Add("|bУвеличивает ману на " + Num(Scaled(kBonus, B, k.ManaBonus)));
  if (k.ManaBonus < 0) out.Add("|tУменьшает ману на " + Num(-static_cast<long long>(k.ManaBonus)));

  for (std::size_t e = 1; e <= 4; ++e) {
    const Single mult = k.SpecValue[e];
    const Integer add = k.SpecAdd[e];
    const std::string& name = g.strings.Get(kCreatureClassNames + k.SpecCode[e]);
    const std::string times =
        Hundredths(static_cast<double>(B + kBonus.offset) / static_cast<double>(kBonus.divisor) * mult + 1.0) + "x";
    if (mult != 0.0f && add != 0) {
      out.Add("|v" + times + " и +" + Num(Scaled(kBonus, B, add)) + " повреждений против " + name);
    } else if (mult != 0.0f) {
      out.Add("|v" + times + " повреждений против " + name);
    } else if (add != 0) {
      out.Add("|v+" + Num(Scaled(kBonus, B, add)) + " повреждений против " + name);
    }
  }
}

}  // namespace

void ClearInfo(Game& g, Byte aaa) {
  InvscreenForm& s = LoadInvscreen(g);
  s.DmgText[0]->SetCaption("???");
  s.SpeedText->SetCaption("???");
  for (std::size_t c = 1; c <= 3; ++c) {
    s.DmgText[c]->SetVisible(false);
    s.DmgImg[c]->SetVisible(false);
    s.ACText[c]->SetCaption("?");
  }
  s.EVText->SetCaption("???");
  s.ToHitText->SetCaption("???");
  if (aaa != 0 && s.DmgLabel->Visible()) ClearPicture(*s.DmgImg[0]);
}

void HideUseless(Game& g, Byte BZaCLass) {
  InvscreenForm& s = LoadInvscreen(g);
  const bool D = BZaCLass == kClassWeapon || BZaCLass == kClassAmmo;
  const bool A = BZaCLass == kClassWeapon || BZaCLass == kClassArmour || BZaCLass == kClassJewel;
  s.DmgLabel->SetVisible(D);
  for (std::size_t c = 0; c < 4; ++c) {
    s.DmgImg[c]->SetVisible(D);
    s.DmgText[c]->SetVisible(D);
  }
  s.SpeedLabel->SetVisible(D);
  s.SpeedText->SetVisible(D);
  for (std::size_t c = 1; c <= 3; ++c) {
    s.ACImg[c]->SetVisible(A);
    s.ACText[c]->SetVisible(A);
  }
  s.ACLabel->SetVisible(A);
  s.EVLabel->SetVisible(A);
  s.EVText->SetVisible(A);
  s.ToHitLabel->SetVisible(D || A);
  s.ToHitText->SetVisible(D || A);
}

void ViewInfo(Game& g) {
  InvscreenForm& s = LoadInvscreen(g);
  ClearInfo(g, 0);
  if (g.items.ShownItem.Count == 0) {
    ClearInfo(g, 0);
    return;
  }
  HideUseless(g, g.items.Kind(g.items.ShownItem.Kind).ItemClass);
  s.ItemLabel->SetCaption(ItemTitle(g, g.items.ShownItem));

  // What follows describes the item as the player knows it.  The disguise
  // goes onto a copy: ShownItem stays the item of the row, so a second call
  // or a later reader never sees the disguise as the item's own kind.
  ItemRecord item = g.items.ShownItem;
  if ((item.Known & kKnowKind) == 0 && g.items.Kind(item.Kind).DisguiseKind > 0) {
    item.Kind = g.items.Kind(item.Kind).DisguiseKind;
  }
  const ItemKind& raw = g.items.Kind(item.Kind);
  g.items.WorkKind = EffectiveStats(g, item, item.Known & kKnowMaterial, item.Known & kKnowAffixes);
  const ItemKind& k = g.items.WorkKind;

  const Single F = (item.Known & kKnowMaterial) != 0 ? (MaterialOf(g, item).ArmourFactor + 1.0f) * 0.5f : 1.0f;
  long long B = item.Blessing;
  if ((raw.Flags & kKindInvertedBlessing) != 0) B = 2 - B;
  if ((item.Known & kKnowBlessing) == 0) B = kUncursed;
  s.Features->Clear();

  Lines lines;
  HeaderLines(g, item, raw, k, lines);
  WeightLine(g, s, item, raw);

  if (s.DmgLabel->Visible()) {
    WeaponNumbers(g, s, item, raw, k, B, lines);
  } else {
    WornNumbers(g, raw, k, B, lines);
  }
  for (std::size_t t = 1; t <= 3; ++t) s.ACText[t]->SetCaption(Num(k.Res[t]));
  if (raw.Skill == kSkillShield) {
    s.EVText->SetCaption(Num(RoundEven(static_cast<Single>(item.ValueC) * F)));
  } else if ((item.Known & kKnowKind) != 0) {
    s.EVText->SetCaption(Signed(item.ValueC));
  }

  if ((item.Known & kKnowKind) != 0) KnownLines(g, s, item, raw, k, B, lines);

  for (const std::string& line : lines.text) PrintColored(line + "\r\n", *s.Features);
}

}  // namespace mv
