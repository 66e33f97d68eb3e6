/*
 * Creates item records, moves them to and from binary data, and works out their Russian titles,
 * prices, and stacking and ammunition matches. GenItem fills a record step by step from fixed
 * arguments or rolls, and the range check on reading accepts only material and affix numbers that
 * the tables can be indexed with. GenItem and ItemTitle keep the current kind in the shared
 * g.items.WorkKind, while ItemPrice replaces the shared affix records. ItemTitle calls ItemPrice
 * for unpaid goods, so even asking for a title can change that shared state.
 */
#include "core/items.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/item_kinds.h"
#include "core/game.h"
#include "core/random.h"
#include "core/random_content.h"
#include "platform/binio.h"
#include "platform/text.h"

namespace mv {

namespace {

// The fallback is static, so the returned reference stays valid for a number outside the table.
const Material& MaterialOf(const Game& g, int m) {
  static const Material kNone{};
  if (m < 1 || m > kMaterialCount) return kNone;
  return g.records.MaterialTable[static_cast<std::size_t>(m)];
}

// Joins an adjective's stem and its ending as Russian spelling writes it.
// The endings the naming rules hand out are the hard ones (-ый, -ые, -ых,
// -ое); after г, к, х and the hushing consonants ы is written и
// ("металлических"), after a hushing consonant an unstressed о is written е
// ("искрящееся"), and a word whose own ending is a stressed -ой keeps it
// ("меховой", "большое").
std::string Adjective(std::string_view stem, std::string_view ending, std::string_view word) {
  // Only the last two letters of word matter, after trailing spaces are cut; an empty word counts
  // as unstressed.
  std::string e(ending);
  const bool stressed = text::Right(text::TrimRight(word), 2) == "ой";
  if (e == "ый " && stressed) return std::string(stem) + "ой ";
  static constexpr std::string_view kVelarOrHushing[] = {"г", "к", "х", "ж", "ч", "ш", "щ"};
  // ц turns о into е but keeps ы, so it is in this list and not in the one above.
  static constexpr std::string_view kHushing[] = {"ж", "ч", "ш", "щ", "ц"};
  const std::string last = text::Right(stem, 1);
  const auto among = [&](const auto& set) { return std::find(std::begin(set), std::end(set), last) != std::end(set); };
  constexpr std::string_view kY = "ы", kO = "о";
  if (e.starts_with(kY) && among(kVelarOrHushing))
    e = "и" + e.substr(kY.size());
  else if (e.starts_with(kO) && !stressed && among(kHushing))
    e = "е" + e.substr(kO.size());
  return std::string(stem) + e;
}

// Drops the sign. Widening first keeps the most negative Long from overflowing in the absolute
// value.
std::string Decimal(Long v) { return std::to_string(std::llabs(static_cast<long long>(v))); }

// The name of a bottle of water: the container agrees with the count, the
// liquid shows the blessing once it is known.
std::string WaterTitle(const ItemRecord& it) {
  std::string liquid = "воды";
  if (it.Known & kKnowBlessing) {
    switch (it.Blessing) {
      case kCursed: liquid = "проклятой воды"; break;
      case kUncursed: liquid = "воды"; break;
      case kBlessed: liquid = "святой воды"; break;
      default: liquid = ""; break;
    }
  }
  std::string container;
  if (it.Count == 1) {
    container = "бутылка";
  } else {
    // 21 takes бутылка, 22 бутылки, and 25 бутылок; 12 and 112 also take бутылок, because the last
    // two digits are tested first.
    const long long a = std::llabs(static_cast<long long>(it.Count));
    const long long lastTwo = a % 100, last = a % 10;
    const std::string n = Decimal(it.Count);
    if ((lastTwo >= 11 && lastTwo <= 19) || last == 0 || last >= 5)
      container = n + " бутылок";
    else if (last == 1)
      container = n + " бутылка";
    else
      container = n + " бутылки";
  }
  return container + " " + liquid;
}

Long Floor(double v) { return IntFloor(v); }

// Int(r * (max - min + 1) + min), in the Single arithmetic of the rolls.
Integer RollIn(Single r, Integer lo, Integer hi) {
  // Widened to Long so that a wide Integer range cannot overflow. For r from 0 up to but not
  // including 1, both ends can come up: with 2 to 5, r = 0.5 gives 0.5 * 4 + 2 = 4.
  const Single span = static_cast<Single>(static_cast<Long>(hi) - lo + 1);
  return IntegerOf(Floor(static_cast<double>(r * span + static_cast<Single>(lo))));
}

// What a new item shows without being identified. The kind and blessing bits are in none of the
// cases, so they must come from the caller's Known.
Byte DefaultKnown(Byte cls) {
  switch (cls) {
    case kClassJewel: return kKnowMaterial | kKnowCharges;
    case kClassPotion:
    case kClassScroll:
    case kClassBook:
    case kClassFood: return kKnowMaterial | kKnowAffixes | kKnowCharges;
    case kClassWand: return kKnowMaterial | kKnowAffixes;
    case kClassAmmo: return kKnowAffixes | kKnowCharges;
    default: return kKnowCharges;
  }
}

// The material a range code allows: the default material always, other
// materials of its kind with full weight inside the level window and half
// weight one level above it.
Byte RollMaterial(Game& g, const ItemKind& k, Integer code) {
  // Without a valid default there is no material kind to choose from, so material 1 is returned
  // and nothing is rolled.
  if (k.DefaultMaterial < 1 || k.DefaultMaterial > kMaterialCount) return 1;
  const Material& def = MaterialOf(g, k.DefaultMaterial);
  // The code packs two levels as low * 100 + high: 305 means 3 to 5. The kind's own limits can
  // narrow the window, even to nothing, but the default material still enters the list.
  const int lo = std::max<int>(code / 100, k.MaterialMin);
  const int hi = std::min<int>(code % 100, k.MaterialMax);
  IntList values, weights;
  for (int m = 1; m <= kMaterialCount; ++m) {
    const Material& mat = MaterialOf(g, m);
    const bool inWindow = lo <= mat.Level && mat.Level <= hi;
    if (m == k.DefaultMaterial) {
      AppendInts(values, m);
      AppendInts(weights, inWindow ? mat.Weight : mat.Weight / 2);
    } else if (mat.Kind == def.Kind) {
      if (inWindow) {
        AppendInts(values, m);
        // With hi = 5, a level 6 material gets half its weight, while one just below lo gets no
        // entry. hi may come from MaterialMax, so the extra level can lie above that limit.
        AppendInts(weights, mat.Weight);
      } else if (mat.Level == hi + 1) {
        AppendInts(values, m);
        AppendInts(weights, mat.Weight / 2);
      }
    }
  }
  return static_cast<Byte>(WeightedPick(g, values, weights, 0));
}

}  // namespace

// The order and widths of these fields are the stored format, so any change must be mirrored in
// ReadItemRecord.
void WriteItemRecord(BinWriter& w, const ItemRecord& it) {
  w.WriteInteger(it.Kind);
  w.WriteByte(it.Blessing);
  w.WriteLong(it.Count);
  w.WriteByte(it.Material);
  w.WriteByte(it.Prefix);
  w.WriteByte(it.Suffix);
  w.WriteInteger(it.Charges);
  w.WriteInteger(it.ValueB);
  w.WriteInteger(it.ValueC);
  w.WriteByte(it.Known);
  w.WriteInteger(it.StatusBits);
  w.WriteInteger(it.Extra);
}

// An empty record (Kind 0) passes whatever its other fields hold. Prefix and Suffix are unsigned,
// so only their upper end needs a test.
bool ItemRecordInRange(const ItemRecord& it) {
  if (it.Kind < 0 || it.Kind > kItemKindCount) return false;
  if (it.Kind == 0) return true;
  return it.Material >= 1 && it.Material <= kMaterialCount && it.Prefix <= kAffixListLength &&
         it.Suffix <= kAffixListLength;
}

ItemRecord ReadItemRecord(BinReader& r) {
  ItemRecord it;
  it.Kind = r.ReadInteger();
  it.Blessing = r.ReadByte();
  it.Count = r.ReadLong();
  it.Material = r.ReadByte();
  it.Prefix = r.ReadByte();
  it.Suffix = r.ReadByte();
  it.Charges = r.ReadInteger();
  it.ValueB = r.ReadInteger();
  it.ValueC = r.ReadInteger();
  it.Known = r.ReadByte();
  it.StatusBits = r.ReadInteger();
  it.Extra = r.ReadInteger();
  // The reader is marked as failed and an empty record is returned, so a caller must check the
  // reader to tell bad data from an empty slot.
  if (!ItemRecordInRange(it)) {
    r.Fail();
    return ItemRecord{};
  }
  return it;
}

// Several arguments have a value that asks for a roll: kRollBlessing, a negative Count, Material 0
// or above 100, kRolledAffix, and Charges 0 for charged kinds. A Kind outside the table gives a
// default record before any roll.
ItemRecord GenItem(Game& g, Integer Kind, Byte Blessing, Long Count, Integer Material, Byte Known,
                   Integer Charges, Byte Prefix, Byte Suffix, Integer StatusBits) {
  ItemRecord it;
  if (Kind < 1 || Kind > kItemKindCount) return it;
  g.items.WorkKind = g.items.Kind(Kind);
  // k refers to the shared WorkKind, so any call made while k is in use must leave the same kind
  // there.
  const ItemKind& k = g.items.WorkKind;
  it.Kind = Kind;

  if (Blessing == kRollBlessing) {
    IntList values = ToIntList(kCursed, kUncursed, kBlessed);
    IntList weights = ToIntList(k.BlessingWeights[0], k.BlessingWeights[1], k.BlessingWeights[2]);
    it.Blessing = static_cast<Byte>(WeightedPick(g, values, weights, 0));
  } else {
    it.Blessing = Blessing;
  }

  if (Count < 0) {
    // A Count of -3 rolls CountMin to CountMax once and multiplies the result by 3. The smallest
    // Long has no positive counterpart, so it is capped rather than negated.
    const Long times = -static_cast<long long>(Count) > 2147483647 ? 2147483647 : -Count;
    const double c = static_cast<double>(RollIn(LuckRnd(g, 3), k.CountMin, k.CountMax)) * times;
    it.Count = SaturateLong(c);
  } else {
    it.Count = Count;
  }

  if (HasFlags(k.Flags, kKindNoPrefix | kKindNoSuffix)) {
    // Cleared so that kRolledAffix below cannot pick up the affixes rolled for an earlier item.
    g.items.RolledPrefix = 0;
    g.items.RolledSuffix = 0;
  } else {
    RollAffixes(g, Kind);  // leaves the same kind in WorkKind
  }
  it.Prefix = Prefix == kRolledAffix ? g.items.RolledPrefix : Prefix;
  it.Suffix = Suffix == kRolledAffix ? g.items.RolledSuffix : Suffix;
  // ItemRecordInRange refuses larger numbers, so keeping one would make the saved record
  // unreadable.
  if (it.Prefix > kAffixListLength) it.Prefix = 0;
  if (it.Suffix > kAffixListLength) it.Suffix = 0;

  // The default may itself be a range code: 115 rolls among levels 1 to 15. A code from 1 to
  // kMaterialCount names one material directly.
  const Integer code = Material == 0 ? g.world.DefaultMaterialCode : Material;
  if (code > 100) {
    it.Material = RollMaterial(g, k, code);
  } else if (code >= 1 && code <= kMaterialCount) {
    it.Material = static_cast<Byte>(code);
  } else {
    // A number outside the material table would index past it later on.
    it.Material = (k.DefaultMaterial >= 1 && k.DefaultMaterial <= kMaterialCount) ? k.DefaultMaterial : 1;
  }

  if (k.Flags & kKindCharged) {
    it.Charges = Charges != 0 ? Charges : RollIn(LuckRnd(g, 3), k.ChargeMin, k.ChargeMax);
  } else {
    // Here a Charges of 0 is kept as it is. ValueB and ValueC are rolled without luck, and
    // CanStack compares them, so two items of one kind may not stack.
    it.Charges = Charges;
    it.ValueB = RollIn(g.rng.Rnd(), k.ChargeMin, k.ChargeMax);
    it.ValueC = RollIn(g.rng.Rnd(), k.EvasionMin, k.EvasionMax);
  }

  it.Known = static_cast<Byte>(Known | DefaultKnown(k.ItemClass));
  it.StatusBits = StatusBits;
  it.Extra = 0;
  return it;
}

// Builds the title from separate pieces: count C, blessing B, material M, prefix P, noun N and
// suffix S. Each piece carries its own spaces, so a missing one leaves no gap.
std::string ItemTitle(Game& g, const ItemRecord& Item) {
  if (Item.Kind < 1 || Item.Kind > kItemKindCount) return "";
  std::string title;
  if (Item.Kind == kWaterKind) {
    title = WaterTitle(Item);
  } else {
    g.items.WorkKind = g.items.Kind(Item.Kind);
    const ItemKind& k = g.items.WorkKind;
    const Byte gender = k.NounGender;
    std::string E;
    // The singular or plural-only ending for the noun's gender, with its trailing space; counts
    // that need the genitive replace it below.
    switch (gender) {
      case 0: E = "ый "; break;
      case 1: E = "ая "; break;
      case 2: E = "ое "; break;
      case 3: E = "ые "; break;
      default: break;
    }

    const bool known = Item.Known & kKnowKind;
    const std::string& one = known ? k.Name1 : k.UnidName1;
    const std::string& five = known ? k.Name5 : k.UnidName5;
    const std::string& two = known ? k.Name2 : k.UnidName2;
    std::string N, C;
    if (Item.Count == 1) {
      N = one;
    } else {
      const long long a = std::llabs(static_cast<long long>(Item.Count));
      const long long lastTwo = a % 100, last = a % 10;
      C = Decimal(Item.Count) + " ";
      // 111 and 212 agree as 11 and 12 do.
      if ((lastTwo >= 11 && lastTwo <= 19) || last == 0 || last >= 5) {
        // 5, 11 and 20 take this form, while 21 keeps the singular noun and ending and 22 takes
        // Name2.
        N = five;
        E = "ых ";
      } else if (last == 1) {
        N = one;
      } else {
        N = two;
        E = "ых ";
      }
    }
    N = text::TrimRight(N);

    const Material& mat = MaterialOf(g, Item.Material);
    const bool postname = (Item.Known & kKnowMaterial) && (mat.Flags & kMatPostname);
    std::string M;
    if (Item.Known & kKnowMaterial) {
      if ((k.Flags & kKindHideDefaultMaterial) && Item.Material == k.DefaultMaterial)
        M = "";
      else if (mat.Flags & kMatPostname)
        M = " " + mat.Word;
      else if (gender == 0 && Item.Count == 1)
        M = mat.Word + " ";
      else
        M = Adjective(text::DropLast(mat.Word, 2), E, mat.Word);
    } else if (!(k.Flags & kKindNoMaterialHint)) {
      // With the material unknown, the title gives only a word for its general kind, unless the
      // kind's flags forbid even that.
      const std::string& word = g.strings.Get(170 + mat.Kind);
      M = word + " ";
      // M already ends in a space, so three characters go: the space and the two-letter ending.
      // mat.Word above has no space and loses two.
      if (gender > 0 || Item.Count > 1) M = Adjective(text::DropLast(M, 3), E, word);
    }

    std::string P, S;
    if (Item.Known & kKnowAffixes) {
      if (Item.Prefix >= 1 && Item.Prefix <= kAffixListLength) {
        P = g.strings.Get(500 + Item.Prefix) + " ";
        // The stored prefix is already in the masculine singular, so only other endings need it
        // rebuilt.
        if (E != "ый ") {
          // A reflexive participle has its ending before ся: "искрящийся " loses five characters,
          // then "искрящ" takes "ое", spelled "ее", and "ся " to give "искрящееся ".
          if (text::Right(P, 3) == "ся ")
            P = Adjective(text::DropLast(P, 5), text::Left(E, 2), P) + "ся ";
          else
            P = Adjective(text::DropLast(P, 3), E, P);
        }
      }
      if (Item.Suffix >= 1 && Item.Suffix <= kAffixListLength) S = " " + g.strings.Get(700 + Item.Suffix);
    }

    if (k.ItemClass == kClassWand && (Item.Known & kKnowCharges)) N += " {" + std::to_string(Item.Charges) + "}";

    std::string B;
    if (Item.Known & kKnowBlessing) {
      if (Item.Blessing == kCursed) B = Adjective("проклят", E, "");
      if (Item.Blessing == kBlessed) B = Adjective("благословлённ", E, "");
    }

    // A postname material follows the noun and its suffix, and all others come before the prefix.
    title = postname ? C + B + P + N + S + M : C + B + M + P + N + S;
  }
  // The price shown is for the whole stack.
  if (Item.StatusBits & kItemUnpaid) title += " (" + std::to_string(ItemPrice(g, Item)) + "$)";
  return title;
}

Long ItemPrice(Game& g, const ItemRecord& Item) {
  g.records.PrefixAffix = Item.Prefix > 0 ? ReadPrefix(g, Item.Prefix) : EmptyAffix;
  g.records.SuffixAffix = Item.Suffix > 0 ? ReadSuffix(g, Item.Suffix) : EmptyAffix;
  const Affix& pre = g.records.PrefixAffix;
  const Affix& suf = g.records.SuffixAffix;
  const ItemKind& k = g.items.Kind(Item.Kind);

  // An artefact's price ignores its material.
  double price = (k.Flags & kKindArtefact)
                     ? static_cast<double>(k.Price)
                     : Floor(static_cast<double>(MaterialOf(g, Item.Material).PriceFactor) * k.Price);
  // Affixes affect the price only once they are known; the flat additions come after both
  // multipliers and are not scaled.
  if (Item.Known & kKnowAffixes)
    price = Floor(static_cast<double>(pre.PriceMult) * price * static_cast<double>(suf.PriceMult)) +
            static_cast<double>(pre.PriceAdd) + static_cast<double>(suf.PriceAdd);
  // The added 1 leaves an empty wand some value: 4 charges of at most 9 at price 200 give 5 / 10 *
  // 200 = 100. A ChargeMax of -1 would make the divisor 0.
  if (k.ItemClass == kClassWand && k.ChargeMax != -1)
    price = Floor((static_cast<double>(Item.Charges) + 1) / (static_cast<double>(k.ChargeMax) + 1) * price);
  // The reduction applies even while the blessing is unknown, the increase only once it is known.
  if (Item.Blessing == 0 || Item.Blessing == 3)
    price = Floor(price * 0.85);
  else if ((Item.Blessing == 2 || Item.Blessing == 5) && (Item.Known & kKnowBlessing))
    price = Floor(price * 1.12);
  // Negative flat affix additions can take the price below zero.
  if (price < 0) price = 0;
  // The price of one item is settled first, then multiplied, so the rounding does not depend on
  // the stack's size.
  return SaturateLong(price * static_cast<double>(Item.Count));
}

// Count and Charges are not compared. Known is, so identifying one of two equal items keeps them
// apart.
bool CanStack(const Game& g, const ItemRecord& A, const ItemRecord& B) {
  if (A.Kind == 0) return false;
  const Byte cls = g.items.Kind(A.Kind).ItemClass;
  if (cls == kClassBook || cls == kClassWand) return false;
  return A.Kind == B.Kind && A.Blessing == B.Blessing && A.Known == B.Known && A.Material == B.Material &&
         A.ValueB == B.ValueB && A.ValueC == B.ValueC && A.Prefix == B.Prefix && A.Suffix == B.Suffix &&
         A.StatusBits == B.StatusBits && A.Extra == B.Extra;
}

// Symmetric in its arguments. Kind 0 stands for no item: the other kind then matches only if its
// Skill is kLauncherThrown, and two zeros or a negative kind never match.
bool AmmoMatch(const Game& g, Integer KindA, Integer KindB) {
  if (KindA < 0 || KindB < 0) return false;
  if (KindA > 0 && KindB > 0) return g.items.Kind(KindA).Skill == g.items.Kind(KindB).Skill;
  if (KindA == 0 && KindB == 0) return false;
  const Integer other = KindA > 0 ? KindA : KindB;
  return g.items.Kind(other).Skill == kLauncherThrown;
}

}  // namespace mv
