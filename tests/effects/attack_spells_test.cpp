// The attack spells: the attack each builds in slot 3 by its number and the
// spell power, how far it reaches and what it costs, whom it strikes and in
// which order, that it is paid for before it lands, and the numbers it does
// not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "content/records.h"
#include "core/events.h"
#include "core/game.h"
#include "core/occupants.h"
#include "platform/text.h"
#include "world/ability_use.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr Integer kManaCost = 5;
constexpr Integer kRowY = 15;
constexpr Integer kCasterX = 2;
constexpr Integer kFarX = 99;     // an empty cell beyond the row of monsters
constexpr Integer kBlastX = 50;   // the blasts' centre

struct Struck {
  Integer i;
  Long fl;
  Integer pp;   // the caster's mana when the strike came
  Byte state;   // the ability's state then
  Integer res;  // the caster's resistance to the attack's element then
};

// A long open floor (101 x 31) with the caster at its west end, every ability
// a ready spell costing 5 mana, and the strikes caught: those of a delivery
// before they land, the others as they land.  Only the strikes before the
// spell's time passes count; slot 3 and the picture are kept as the first
// strike found them (a burning cloud later builds its own attack there).
struct SpellWorld : test::MapWorld {
  std::vector<Struck> struck;
  std::vector<Struck> landed;
  WeaponSlot first{};
  Integer firstImage = 0;
  std::string firstText;

  SpellWorld() {
    w.Allocate(100, 30, kTerrainStoneFloor);
    p.Place(kCasterX, kRowY);
    for (int n = 1; n <= kAbilityCount; ++n) {
      Ability& a = g.records.AbilityTable[static_cast<std::size_t>(n)];
      a.Kind = kAbilityKindSpell;
      a.ManaCost = kManaCost;
      a.ReloadTime = 100;
      a.Level = 1;
      a.State = 2;
    }
    p.PPMax(30000);
    p.PP(static_cast<Integer>(30000 - p.PP()));
    p.Weapon.StrikeHook = [this](Integer i, Long fl) { Note(struck, i, fl); };
    p.Weapon.Hit = [this](Integer i, Byte, Byte, Integer, Long) { Note(landed, i, 0); };
    p.Weapon.Miss = [this](Integer i, Byte, Byte, Long) { Note(landed, i, 0); };
  }
  void Note(std::vector<Struck>& to, Integer i, Long fl) {
    if (!costs.captions.empty()) return;
    if (struck.empty() && landed.empty()) {
      first = Slot3();
      firstImage = g.core.ProjectileImage;
      firstText = Text();
    }
    to.push_back({i, fl, p.PP(), At(g.effects.AN).State, p.Res(Slot3().SubTipe)});
  }
  // Casts ability `an` of power P through member `member` at (x, y).
  void Cast(const char* member, Integer an, Integer P, Integer x, Integer y) {
    g.effects.AN = an;
    g.effects.Pow = P;
    g.effects.ItemP = 0;
    g.effects.Cast = 0;
    ASSERT_TRUE(g.effects.Abilities.Call(member, x, y));
  }
  // Monsters on every cell of the row from x1 to x2.
  void Row(Integer x1, Integer x2) {
    for (Integer x = x1; x <= x2; ++x) Put(static_cast<int>(x - x1 + 1), x, kRowY, test::kFoe);
  }
  static std::vector<Integer> Codes(const std::vector<Struck>& list) {
    std::vector<Integer> out;
    for (const Struck& s : list) out.push_back(s.i);
    return out;
  }
  std::vector<Integer> Targets() const { return Codes(struck); }
  const WeaponSlot& Slot3() const { return p.Weapon.Slot(kWeaponSpecial); }
  void Again() {
    Fresh();
    struck.clear();
    landed.clear();
    first = WeaponSlot{};
    firstImage = 0;
    firstText.clear();
  }
  Ability& At(Integer n) { return g.records.AbilityTable[static_cast<std::size_t>(n)]; }
};

struct AttackSpells : ::testing::Test, SpellWorld {};

TEST_F(AttackSpells, EveryMemberAnswersByName) {
  for (const char* name : {"PlayBall", "Breath", "Explosion", "CrazyRay", "ElTouch", "FireHands", "IceRing"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(g.effects.Abilities.Has(name));
  }
}

// ---- The four table families -------------------------------------------------

// What does not change with the power: the member, the family and element,
// the picture and the ray colour, the flags, the saving throw's attribute,
// the time and the message (as a man reads it).
struct SpellKind {
  Integer an;
  const char* member;
  Byte tipe, element;
  Integer picture;
  Long colour;  // 7: left as it was
  Long flags;
  Byte saveAtr;
  int time;
  const char* message;
};
constexpr Long kKept = 7;
constexpr SpellKind kKinds[] = {
    {11, "PlayBall", 12, 3, 138, kKept, 5, kAtrTO, 1100, "Ты создал воздушную волну."},
    {12, "PlayBall", 12, 6, 38, kKept, 0, 0, 1000, "Ты бросил небольшой ледяной шарик."},
    {14, "PlayBall", 12, 7, 40, kKept, 0, 0, 1000, "Ты бросил шаровую молнию."},
    {21, "PlayBall", 12, 4, 34, kKept, 0, 0, 1000, "Ты бросил клубок магической энергии."},
    {29, "PlayBall", 12, 4, 64, kKept, 3, kAtrTO, 1500, "Ты создал ужасающий сгусток антиматерии."},
    {35, "PlayBall", 12, 5, 36, kKept, 0, 0, 1000, "Ты бросил небольшой огненный шарик."},
    {46, "PlayBall", 12, 2, -674, kKept, 0, 0, 1000, "Ты бросил острый ядовитый шип."},
    {48, "PlayBall", 12, 8, 42, kKept, 0, 0, 1000, "Ты бросил кислотный пузырь."},
    {59, "PlayBall", 12, 2, -674, kKept, 0, 0, 1000, "Ты бросил острый ядовитый шип."},
    {64, "PlayBall", 12, 9, 44, kKept, 0, 0, 1000, "Ты бросил светящийся шар."},
    {18, "Breath", 13, 7, 70, kKept, 0, 0, 1100, "С твоей руки сорвалась огромная молния."},
    {39, "Breath", 13, 5, 66, kKept, 0, 0, 1100, "Из твоей руки вылетела струя пламени"},
    {19, "Explosion", 14, 6, 68, kKept, 1, kAtrAG, 1300,
     "Жестокий ледяной ураган и штормовой ветер обрушились на указанное тобой место."},
    {32, "Explosion", 14, 4, 64, kKept, 1, kAtrTO, 1300, "Всё вокруг центра взрыва погружается во тьму."},
    {41, "Explosion", 14, 5, 66, kKept, 0, 0, 1150, "Из-под земли поднимается столб пламени!"},
    {43, "Explosion", 14, 5, 66, kKept, 1, kAtrAG, 1300, "Жестокий огненный вихрь обрушился на указанное тобой место."},
    {26, "CrazyRay", 15, 4, 34, 255 + 255 * 65536, 0, 0, 1100, "Твоя рука излучает мигающий фиолетовый луч."},
    {72, "CrazyRay", 15, 9, 44, 255 + 255 * 256, 0, 0, 1100, "С твоей руки сорвался ослепительно яркий луч."},
};

const SpellKind& KindOf(Integer an) {
  for (const SpellKind& k : kKinds)
    if (k.an == an) return k;
  return kKinds[0];
}

struct HitEntry {
  Integer effect, chance, arg, pow, h1, h2;
};
// What changes with the power: damage, to-hit, critical bonus, the reach
// (range, or the blast's radius), the saving throw's value and the first two
// on-hit entries (the third always stays empty).
struct SpellAtPower {
  Integer an, P, dmin, dmax, toHit, crit, reach, save;
  std::array<HitEntry, 2> hits;
};
constexpr SpellAtPower kAtPowers[] = {
      {11, 0, 16, 24, 50, 6, 12, 22, {{{19, 38, 0, 17, 2, 4}, {}}}},
      {11, 35, 26, 36, 61, 7, 12, 25, {{{19, 73, 0, 22, 2, 4}, {}}}},
      {11, 36, 26, 36, 62, 8, 12, 25, {{{19, 74, 0, 23, 2, 4}, {}}}},
      {11, 92, 43, 56, 80, 11, 12, 31, {{{19, 130, 0, 32, 2, 4}, {}}}},
      {11, 93, 43, 56, 81, 11, 12, 31, {{{19, 131, 0, 32, 2, 4}, {}}}},
      {11, 100, 46, 59, 83, 11, 12, 32, {{{19, 138, 0, 33, 2, 4}, {}}}},
      {12, 0, 21, 33, 75, 6, 15, 0, {{{}, {}}}},
      {12, 35, 33, 47, 89, 7, 15, 0, {{{}, {}}}},
      {12, 36, 33, 47, 89, 8, 15, 0, {{{}, {}}}},
      {12, 92, 53, 69, 111, 11, 15, 0, {{{}, {}}}},
      {12, 93, 53, 70, 112, 11, 15, 0, {{{}, {}}}},
      {12, 100, 56, 73, 115, 11, 15, 0, {{{}, {}}}},
      {14, 0, 48, 86, 85, 6, 15, 0, {{{}, {}}}},
      {14, 35, 69, 114, 102, 7, 15, 0, {{{}, {}}}},
      {14, 36, 69, 114, 103, 8, 15, 0, {{{}, {}}}},
      {14, 92, 103, 159, 131, 11, 15, 0, {{{}, {}}}},
      {14, 93, 103, 160, 131, 11, 15, 0, {{{}, {}}}},
      {14, 100, 108, 166, 135, 11, 15, 0, {{{}, {}}}},
      {21, 0, 3, 7, 55, 6, 10, 0, {{{}, {}}}},
      {21, 35, 8, 12, 66, 7, 10, 0, {{{}, {}}}},
      {21, 36, 8, 13, 67, 8, 10, 0, {{{}, {}}}},
      {21, 92, 16, 22, 85, 11, 10, 0, {{{}, {}}}},
      {21, 93, 16, 22, 86, 11, 10, 0, {{{}, {}}}},
      {21, 100, 17, 23, 88, 11, 10, 0, {{{}, {}}}},
      {29, 0, 100, 140, 78, 6, 25, 32, {{{3, 8, 0, 0, 0, 0}, {}}}},
      {29, 35, 187, 252, 89, 7, 25, 40, {{{3, 8, 0, 0, 0, 0}, {}}}},
      {29, 36, 190, 255, 90, 8, 25, 41, {{{3, 8, 0, 0, 0, 0}, {}}}},
      {29, 92, 330, 434, 108, 11, 25, 55, {{{3, 8, 0, 0, 0, 0}, {}}}},
      {29, 93, 332, 437, 109, 11, 25, 55, {{{3, 8, 0, 0, 0, 0}, {}}}},
      {29, 100, 350, 460, 111, 11, 25, 57, {{{3, 8, 0, 0, 0, 0}, {}}}},
      {35, 0, 9, 16, 65, 6, 15, 0, {{{}, {}}}},
      {35, 35, 19, 27, 79, 7, 15, 0, {{{}, {}}}},
      {35, 36, 19, 28, 79, 8, 15, 0, {{{}, {}}}},
      {35, 92, 36, 46, 101, 11, 15, 0, {{{}, {}}}},
      {35, 93, 36, 47, 102, 11, 15, 0, {{{}, {}}}},
      {35, 100, 39, 49, 105, 11, 15, 0, {{{}, {}}}},
      {46, 0, 4, 9, 55, 6, 10, 0, {{{1, 0, 0, 0, 0, 0}, {15, 200, 0, 0, 24, 32}}}},
      {46, 35, 12, 17, 69, 7, 10, 0, {{{1, 70, 0, 0, 0, 0}, {15, 200, 0, 0, 35, 46}}}},
      {46, 36, 13, 18, 69, 8, 10, 0, {{{1, 72, 0, 0, 0, 0}, {15, 200, 0, 0, 36, 46}}}},
      {46, 92, 27, 32, 91, 11, 10, 0, {{{1, 184, 0, 0, 0, 0}, {15, 200, 0, 0, 54, 68}}}},
      {46, 93, 27, 32, 92, 11, 10, 0, {{{1, 186, 0, 0, 0, 0}, {15, 200, 0, 0, 55, 69}}}},
      {46, 100, 29, 34, 95, 11, 10, 0, {{{1, 200, 0, 0, 0, 0}, {15, 200, 0, 0, 57, 72}}}},
      {48, 0, 23, 35, 69, 6, 15, 0, {{{}, {}}}},
      {48, 35, 35, 49, 83, 7, 15, 0, {{{}, {}}}},
      {48, 36, 35, 49, 83, 8, 15, 0, {{{}, {}}}},
      {48, 92, 55, 71, 105, 11, 15, 0, {{{}, {}}}},
      {48, 93, 55, 72, 106, 11, 15, 0, {{{}, {}}}},
      {48, 100, 58, 75, 109, 11, 15, 0, {{{}, {}}}},
      {59, 0, 14, 23, 60, 6, 10, 0, {{{1, 0, 0, 0, 0, 0}, {18, 200, 0, 0, 10, 30}}}},
      {59, 35, 22, 31, 77, 7, 10, 0, {{{1, 70, 0, 0, 0, 0}, {18, 200, 0, 0, 27, 56}}}},
      {59, 36, 23, 32, 78, 8, 10, 0, {{{1, 72, 0, 0, 0, 0}, {18, 200, 0, 0, 28, 57}}}},
      {59, 92, 37, 46, 106, 11, 10, 0, {{{1, 184, 0, 0, 0, 0}, {18, 200, 0, 0, 56, 99}}}},
      {59, 93, 37, 46, 106, 11, 10, 0, {{{1, 186, 0, 0, 0, 0}, {18, 200, 0, 0, 56, 99}}}},
      {59, 100, 39, 48, 110, 11, 10, 0, {{{1, 200, 0, 0, 0, 0}, {18, 200, 0, 0, 60, 105}}}},
      {64, 0, 19, 32, 75, 6, 15, 0, {{{}, {}}}},
      {64, 35, 31, 46, 89, 7, 15, 0, {{{}, {}}}},
      {64, 36, 31, 46, 89, 8, 15, 0, {{{}, {}}}},
      {64, 92, 51, 68, 111, 11, 15, 0, {{{}, {}}}},
      {64, 93, 51, 69, 112, 11, 15, 0, {{{}, {}}}},
      {64, 100, 54, 72, 115, 11, 15, 0, {{{}, {}}}},
      {18, 0, 35, 80, 172, 6, 7, 0, {{{}, {}}}},
      {18, 35, 54, 115, 189, 7, 7, 0, {{{}, {}}}},
      {18, 36, 54, 116, 190, 8, 7, 0, {{{}, {}}}},
      {18, 92, 85, 172, 218, 11, 8, 0, {{{}, {}}}},
      {18, 93, 86, 173, 218, 11, 8, 0, {{{}, {}}}},
      {18, 100, 90, 180, 222, 11, 9, 0, {{{}, {}}}},
      {39, 0, 30, 52, 145, 6, 5, 0, {{{}, {}}}},
      {39, 35, 44, 69, 162, 7, 5, 0, {{{}, {}}}},
      {39, 36, 44, 70, 163, 8, 5, 0, {{{}, {}}}},
      {39, 92, 66, 98, 191, 11, 6, 0, {{{}, {}}}},
      {39, 93, 67, 98, 191, 11, 6, 0, {{{}, {}}}},
      {39, 100, 70, 102, 195, 11, 7, 0, {{{}, {}}}},
      {19, 0, 85, 125, 0, 6, 2, 38, {{{19, 200, 1, 29, 4, 12}, {}}}},
      {19, 35, 114, 170, 0, 7, 2, 46, {{{19, 200, 1, 34, 4, 12}, {}}}},
      {19, 36, 115, 171, 0, 8, 3, 47, {{{19, 200, 1, 35, 4, 12}, {}}}},
      {19, 92, 163, 244, 0, 11, 3, 53, {{{19, 200, 1, 44, 4, 12}, {}}}},
      {19, 93, 164, 245, 0, 11, 4, 53, {{{19, 200, 1, 44, 4, 12}, {}}}},
      {19, 100, 170, 255, 0, 11, 4, 53, {{{19, 200, 1, 45, 4, 12}, {}}}},
      {32, 0, 92, 120, 0, 6, 2, 38, {{{}, {}}}},
      {32, 35, 179, 232, 0, 7, 2, 46, {{{}, {}}}},
      {32, 36, 182, 235, 0, 8, 3, 47, {{{}, {}}}},
      {32, 92, 322, 414, 0, 11, 3, 61, {{{}, {}}}},
      {32, 93, 324, 417, 0, 11, 4, 61, {{{}, {}}}},
      {32, 100, 342, 440, 0, 11, 4, 63, {{{}, {}}}},
      {41, 0, 52, 78, 0, 6, 1, 0, {{{}, {}}}},
      {41, 35, 71, 104, 0, 7, 1, 0, {{{}, {}}}},
      {41, 36, 71, 105, 0, 8, 1, 0, {{{}, {}}}},
      {41, 92, 102, 147, 0, 11, 1, 0, {{{}, {}}}},
      {41, 93, 103, 147, 0, 11, 1, 0, {{{}, {}}}},
      {41, 100, 107, 153, 0, 11, 1, 0, {{{}, {}}}},
      {43, 0, 96, 130, 0, 6, 2, 38, {{{}, {}}}},
      {43, 35, 138, 189, 0, 7, 2, 46, {{{}, {}}}},
      {43, 36, 139, 191, 0, 8, 3, 47, {{{}, {}}}},
      {43, 92, 206, 286, 0, 11, 3, 53, {{{}, {}}}},
      {43, 93, 207, 288, 0, 11, 4, 53, {{{}, {}}}},
      {43, 100, 216, 300, 0, 11, 4, 53, {{{}, {}}}},
      {26, 0, 24, 40, 300, 6, 16, 0, {{{}, {}}}},
      {26, 35, 36, 55, 300, 7, 23, 0, {{{}, {}}}},
      {26, 36, 36, 56, 300, 8, 23, 0, {{{}, {}}}},
      {26, 92, 56, 81, 300, 11, 34, 0, {{{}, {}}}},
      {26, 93, 56, 81, 300, 11, 34, 0, {{{}, {}}}},
      {26, 100, 59, 85, 300, 11, 36, 0, {{{}, {}}}},
      {72, 0, 49, 82, 300, 6, 23, 0, {{{22, 4, 0, 30, 70, 200}, {}}}},
      {72, 35, 84, 131, 300, 7, 31, 0, {{{22, 21, 0, 30, 70, 200}, {}}}},
      {72, 36, 85, 132, 300, 8, 32, 0, {{{22, 22, 0, 30, 70, 200}, {}}}},
      {72, 92, 141, 210, 300, 11, 46, 0, {{{22, 50, 0, 30, 70, 200}, {}}}},
      {72, 93, 142, 212, 300, 11, 46, 0, {{{22, 50, 0, 30, 70, 200}, {}}}},
      {72, 100, 149, 222, 300, 11, 48, 0, {{{22, 54, 0, 30, 70, 200}, {}}}},
};

// Every row at P 0, 35, 36, 92, 93 and 100, read back from slot 3, with how
// far it reached on a row of monsters and the time it took.
TEST_F(AttackSpells, EveryRowBuildsItsAttackByPower) {
  Row(3, 60);
  for (const SpellAtPower& c : kAtPowers) {
    const SpellKind& k = KindOf(c.an);
    SCOPED_TRACE(std::to_string(c.an) + " at P " + std::to_string(c.P));
    Again();
    g.ui.RayColor = kKept;
    const bool blast = std::string(k.member) == "Explosion";
    Cast(k.member, c.an, c.P, blast ? kBlastX : kFarX, kRowY);
    const WeaponSlot& s = first;
    EXPECT_EQ(s.Tipe, k.tipe);
    EXPECT_EQ(s.SubTipe, k.element);
    EXPECT_EQ(s.DType[0], k.element);
    EXPECT_EQ(s.DMin[0], c.dmin);
    EXPECT_EQ(s.DMax[0], c.dmax);
    EXPECT_EQ(s.ToHitNat, c.toHit);
    EXPECT_EQ(s.CritRate, c.crit);
    EXPECT_EQ(s.Flags, k.flags);
    EXPECT_EQ(s.SaveAtr, k.saveAtr);
    EXPECT_EQ(s.SaveValue, c.save);
    EXPECT_LE(s.SaveValue, c.an == 19 || c.an == 43 ? 53 : 255);
    for (std::size_t e = 0; e < 2; ++e) {
      SCOPED_TRACE("entry " + std::to_string(e));
      const HitEntry& h = c.hits[e];
      EXPECT_EQ(s.HEff[e], h.effect);
      EXPECT_EQ(s.HCh[e], h.chance);
      EXPECT_EQ(s.HArg[e], h.arg);
      EXPECT_EQ(s.HPow[e], h.pow);
      EXPECT_EQ(s.H1[e], h.h1);
      EXPECT_EQ(s.H2[e], h.h2);
    }
    EXPECT_EQ(s.HEff[2], 0);
    EXPECT_EQ(firstImage, k.picture);
    EXPECT_EQ(g.ui.RayColor, k.colour);
    EXPECT_TRUE(Says(k.message)) << Text();
    EXPECT_EQ(Costs(), test::CostList({k.time}));

    // The reach: the nearest `reach` monsters of the row, or the blast's
    // 2R + 1 cells of it around the centre.
    std::vector<Integer> want;
    if (blast) {
      for (Integer x = kBlastX - c.reach; x <= kBlastX + c.reach; ++x) want.push_back(static_cast<Integer>(x - 2));
    } else {
      for (Integer n = 1; n <= c.reach; ++n) want.push_back(n);
    }
    std::vector<Integer> got = Targets();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    for (const Struck& st : struck) EXPECT_EQ(st.fl, blast ? 12 : std::string(k.member) == "PlayBall" ? 6 : 36);
  }
}

// Chances and saving throws are bytes kept within 0..255: more power never
// means less chance, and a weak caster's never wraps to a high one.
TEST_F(AttackSpells, ChancesAndSavingThrowsStayWithinAByte) {
  Row(3, 60);
  const struct {
    Integer an, P;
    const char* member;
    Integer chance, save;
  } cases[] = {
      {46, 130, "PlayBall", 255, 0},  // 2 x P = 260
      {46, -20, "PlayBall", 0, 0},    // 2 x P = -40
      {11, 220, "PlayBall", 255, 44},  // P + 38 = 258
      {72, 600, "CrazyRay", 255, 0},  // P \ 2 + 4 = 304
      {32, 1000, "Explosion", 0, 255},  // P \ 4 + 38 = 288
      {32, -200, "Explosion", 0, 0},    // P \ 4 + 38 = -12
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.an) + " at P " + std::to_string(c.P));
    Again();
    Cast(c.member, c.an, c.P, c.an == 32 ? kBlastX : kFarX, kRowY);
    EXPECT_EQ(first.HCh[0], c.chance);
    EXPECT_EQ(first.SaveValue, c.save);
  }
}

// Aimed at the caster's own cell the bolts and rays do not fly: the slot
// strikes the caster, who has paid already.  A blast there takes its caster
// in like anyone in it; the ring of cold never touches its caster.
TEST_F(AttackSpells, TheOwnCellStrikesTheCaster) {
  Row(3, 60);
  const struct {
    const char* member;
    Integer an;
    bool delivered;  // through the blast, not the own-cell strike
  } cases[] = {{"PlayBall", 35, false}, {"PlayBall", 59, false}, {"Breath", 39, false},
               {"CrazyRay", 72, false}, {"Explosion", 41, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.an);
    Again();
    const Integer mana = p.PP();
    Cast(c.member, c.an, 50, p.X, p.Y);
    const std::vector<Struck>& list = c.delivered ? struck : landed;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].i, kOccupantPlayer);
    EXPECT_EQ(list[0].pp, mana - kManaCost);
    if (c.delivered) {
      // The blast of radius 1 around the caster: the caster and the one
      // monster next to it.
      std::vector<Integer> got = Targets();
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, (std::vector<Integer>{kOccupantPlayer, 1}));
    } else {
      EXPECT_TRUE(struck.empty());
      EXPECT_EQ(landed.size(), 1u);
    }
    // The spell's own time first (a paralysing thorn then holds its caster).
    ASSERT_FALSE(Costs().empty());
    EXPECT_EQ(Costs().front(), std::to_string(KindOf(c.an).time));
  }
  Again();
  Cast("IceRing", 15, 50, p.X, p.Y);
  EXPECT_EQ(Targets(), std::vector<Integer>{1});
}

// Every member charges its spell before the attack lands: the mana is spent
// and the reload running when the first strike comes.
TEST_F(AttackSpells, EverySpellIsPaidForBeforeItLands) {
  Put(1, 3, kRowY, test::kFoe);
  const struct {
    const char* member;
    Integer an;
    Integer x;
    bool delivered;
  } cases[] = {{"PlayBall", 12, kFarX, true},   {"Breath", 18, kFarX, true},  {"Explosion", 19, 3, true},
               {"CrazyRay", 26, kFarX, true},   {"ElTouch", 9, 3, false},     {"FireHands", 10, 3, false},
               {"IceRing", 15, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    Again();
    const Integer before = p.PP();
    At(c.an).State = 2;
    Cast(c.member, c.an, 40, c.x, kRowY);
    const std::vector<Struck>& list = c.delivered ? struck : landed;
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].pp, before - kManaCost);
    EXPECT_EQ(list[0].state, 1);
    EXPECT_EQ(p.PP(), before - kManaCost);
  }
}

// A blast that kills its caster has still been paid for.
TEST_F(AttackSpells, ABlastThatKillsItsCasterHasBeenPaidFor) {
  p.Weapon.StrikeHook = nullptr;
  p.HP(static_cast<Integer>(1 - p.HP()));
  At(32).ReloadTime = 400;
  Cast("Explosion", 32, 100, p.X, p.Y);
  EXPECT_LE(p.HP(), 0);
  EXPECT_EQ(p.PP(), 30000 - kManaCost);
  EXPECT_EQ(At(32).State, 1);
  EXPECT_NE(FindEvent(g, "ReloadAbil", 32, 1, kGlobalQueue, 0), 0);
}

// The fan strikes the anticlockwise cell first and the clockwise one last,
// only where a creature stands, under its flame; the flame is gone after.
TEST_F(AttackSpells, TheFanOfFlameStrikesItsArcInOrder) {
  const struct {
    const char* name;
    Integer x, y;                            // the chosen cell
    std::array<Point, 3> arc;                // anticlockwise, chosen, clockwise
    bool wall;                               // the anticlockwise cell is a wall
  } cases[] = {
      {"east", 3, 15, {{{3, 14}, {3, 15}, {3, 16}}}, false},
      {"east by a wall", 3, 15, {{{3, 14}, {3, 15}, {3, 16}}}, true},
      {"north-east", 3, 14, {{{2, 14}, {3, 14}, {3, 15}}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpellWorld sw;
    std::vector<std::array<Integer, 3>> flames;
    auto note = [&](Integer i) {
      sw.landed.push_back({i, 0, 0, 0, 0});
      std::array<Integer, 3> f{};
      for (std::size_t k = 0; k < 3; ++k) f[k] = sw.w.Cell(c.arc[k].X, c.arc[k].Y).Overlay;
      flames.push_back(f);
    };
    sw.p.Weapon.Hit = [&](Integer i, Byte, Byte, Integer, Long) { note(i); };
    sw.p.Weapon.Miss = [&](Integer i, Byte, Byte, Long) { note(i); };
    std::vector<Integer> want;
    for (std::size_t k = 0; k < 3; ++k) {
      if (k == 0 && c.wall) {
        sw.w.Cell(c.arc[k].X, c.arc[k].Y).Terrain = kTerrainStoneWall;
        continue;
      }
      sw.Put(static_cast<int>(k + 1), c.arc[k].X, c.arc[k].Y, test::kFoe);
      want.push_back(static_cast<Integer>(k + 1));
    }
    sw.Cast("FireHands", 10, 30, c.x, c.y);
    EXPECT_EQ(SpellWorld::Codes(sw.landed), want);
    for (const auto& f : flames) EXPECT_EQ(f, (std::array<Integer, 3>{36, 36, 36}));
    for (const Point& a : c.arc) EXPECT_EQ(sw.w.Cell(a.X, a.Y).Overlay, 0);
    EXPECT_TRUE(sw.Says("Ты распустил перед собой пламя.")) << sw.Text();
    EXPECT_EQ(sw.Costs(), test::CostList({1060}));
    const WeaponSlot& s = sw.Slot3();
    EXPECT_EQ(s.Tipe, 13);
    EXPECT_EQ(s.SubTipe, 5);
    EXPECT_EQ(s.DMin[0], 12);
    EXPECT_EQ(s.DMax[0], 19);
    EXPECT_EQ(s.DType[0], 5);
    EXPECT_EQ(s.ToHitNat, 76);
    EXPECT_EQ(s.CritRate, 8);
    EXPECT_EQ(sw.g.core.ProjectileImage, 36);
  }
}

// The touch grows cheaper with power, down to 1 time unit and never free;
// its to-hit builds on the right hand's.
TEST_F(AttackSpells, TheElectricTouchGrowsCheaperWithPower) {
  const struct {
    Integer P;
    int time;
    Integer dmax, toHit, crit;
  } cases[] = {
      {0, 1030, 19, 41, 4},       {35, 925, 34, 57, 7},   {100, 730, 63, 91, 14},
      {343, 1, 169, 211, 38},     {400, 1, 195, 241, 44},  {-10, 1060, 14, 37, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.P);
    SpellWorld sw;
    sw.p.Weapon.CW = kWeaponRightHand;
    sw.p.Weapon.ToHitNat(17);
    sw.Put(1, 3, kRowY, test::kFoe);
    sw.Cast("ElTouch", 9, c.P, 3, kRowY);
    EXPECT_EQ(SpellWorld::Codes(sw.landed), std::vector<Integer>{1});
    EXPECT_EQ(sw.Costs(), test::CostList({c.time}));
    const WeaponSlot& s = sw.first;
    EXPECT_EQ(s.Tipe, 11);
    EXPECT_EQ(s.SubTipe, 7);
    EXPECT_EQ(s.DMin[0], 1);
    EXPECT_EQ(s.DMax[0], c.dmax);
    EXPECT_EQ(s.DType[0], 7);
    EXPECT_EQ(s.ToHitNat, c.toHit);
    EXPECT_EQ(s.CritRate, c.crit);
    EXPECT_EQ(sw.firstImage, 40);
    EXPECT_EQ(sw.w.Cell(3, kRowY).Overlay, 0);
  }
}

// At an empty cell the touch still spends its mana, reload and time.
TEST_F(AttackSpells, TheTouchAtAnEmptyCellIsStillPaid) {
  Cast("ElTouch", 9, 20, 3, kRowY);
  EXPECT_TRUE(landed.empty());
  EXPECT_TRUE(Says("Ты шарахнул током по пустому месту.")) << Text();
  EXPECT_EQ(p.PP(), 30000 - kManaCost);
  EXPECT_EQ(At(9).State, 1);
  EXPECT_EQ(Costs(), test::CostList({970}));
}

// The ring strikes the eight cells around its caster and nothing further.
TEST_F(AttackSpells, TheRingOfColdStrikesTheEightNeighbours) {
  int slot = 0;
  std::vector<Integer> want;
  for (Integer dy = -2; dy <= 2; ++dy) {
    for (Integer dx = -2; dx <= 2; ++dx) {
      if (dx == 0 && dy == 0) continue;
      Put(++slot, static_cast<Integer>(p.X + dx), static_cast<Integer>(p.Y + dy), test::kFoe);
      if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) want.push_back(static_cast<Integer>(slot));
    }
  }
  const struct {
    Integer P, dmin, dmax, crit;
  } cases[] = {{0, 31, 47, 6}, {35, 43, 64, 7}, {100, 66, 97, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.P);
    Again();
    Cast("IceRing", 15, c.P, 0, 0);
    std::vector<Integer> got = Targets();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    for (const Struck& s : struck) EXPECT_EQ(s.fl, 12);
    EXPECT_TRUE(Says("Ты охладил воздух вокруг себя.")) << Text();
    EXPECT_EQ(Costs(), test::CostList({1150}));
    EXPECT_EQ(first.Tipe, 14);
    EXPECT_EQ(first.SubTipe, 6);
    EXPECT_EQ(first.DMin[0], c.dmin);
    EXPECT_EQ(first.DMax[0], c.dmax);
    EXPECT_EQ(first.ToHitNat, 0);
    EXPECT_EQ(first.CritRate, c.crit);
    EXPECT_EQ(firstImage, 68);
  }
}

// The fire whirl arms its burning cloud after its message and before the
// blast, over the blast's own disk; the air catches fire after the blast.
TEST_F(AttackSpells, TheFireWhirlLeavesABurningCloud) {
  Put(1, kBlastX, kRowY, test::kFoe);
  const struct {
    Integer P;
    Single draw;
    Integer pulses, radius;
  } cases[] = {{40, 0.5f, 14, 3}, {0, 0.0f, 3, 2}, {100, 0.99f, 29, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.P);
    Again();
    g.rng.Script({c.draw});
    Integer armed = 0;
    p.Weapon.StrikeHook = [&](Integer i, Long fl) {
      if (!costs.captions.empty()) return;
      armed = FindEvent(g, "FieryHaze", c.pulses, 1, kLevelQueue, c.radius);
      firstText = Text();
      struck.push_back({i, fl, 0, 0, 0});
    };
    Cast("Explosion", 43, c.P, kBlastX, kRowY);
    ASSERT_NE(armed, 0);
    const TimedEvent& e = EventQueueOf(g, kLevelQueue).items[static_cast<std::size_t>(armed)];
    EXPECT_EQ(e.Arg2, 100 * kBlastX + kRowY);
    EXPECT_EQ(e.Arg3, 6);
    EXPECT_EQ(Targets(), std::vector<Integer>{1});
    EXPECT_NE(firstText.find("Жестокий огненный вихрь"), std::string::npos) << firstText;
    EXPECT_EQ(firstText.find("Воздух загорелся."), std::string::npos) << firstText;
    EXPECT_TRUE(Says("Воздух загорелся.")) << Text();
    EXPECT_EQ(Costs(), test::CostList({1300}));
    EventQueueOf(g, kLevelQueue) = EventQueue{};
  }
}

// The bouncing rays raise the caster's resistance to their own element for
// the flight (1 once the power passes its mark), and put it back after.
TEST_F(AttackSpells, TheBouncingRaysLendTheirCasterResistanceForTheFlight) {
  Row(3, 10);
  const struct {
    Integer an, P;
    int element;
    Integer bonus;
    bool own;
  } cases[] = {{26, 15, 4, 0, false}, {26, 16, 4, 1, false}, {72, 10, 9, 0, false},
               {72, 11, 9, 1, false}, {72, 11, 9, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.an) + " at P " + std::to_string(c.P));
    Again();
    p.Res(c.element, 3);
    const Integer before = p.Res(c.element);
    Cast("CrazyRay", c.an, c.P, c.own ? p.X : kFarX, kRowY);
    const std::vector<Struck>& list = c.own ? landed : struck;
    ASSERT_FALSE(list.empty());
    for (const Struck& s : list) EXPECT_EQ(s.res, before + c.bonus);
    EXPECT_EQ(p.Res(c.element), before);
  }
}

// A member called with a number it does not know says so in red and spends
// nothing: no mana, no reload, no time, no strike, the slot as it was.
TEST_F(AttackSpells, ANumberAMemberDoesNotKnowSpendsNothing) {
  Row(3, 10);
  const struct {
    const char* member;
    Integer an;
  } cases[] = {{"PlayBall", 18}, {"Breath", 11},  {"Explosion", 26}, {"CrazyRay", 19},
               {"ElTouch", 10},  {"FireHands", 9}, {"IceRing", 41},   {"PlayBall", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.an));
    Again();
    p.Weapon.CW = kWeaponSpecial;
    p.Weapon.Clear();
    p.Weapon.Tipe(99);
    const WeaponSlot kept = Slot3();
    Cast(c.member, c.an, 50, 3, kRowY);
    EXPECT_TRUE(Says("BUG DETECTED")) << Text();
    EXPECT_EQ(p.PP(), 30000);
    EXPECT_EQ(At(c.an == 0 ? 1 : c.an).State, 2);
    EXPECT_TRUE(Costs().empty());
    EXPECT_TRUE(struck.empty());
    EXPECT_TRUE(landed.empty());
    EXPECT_EQ(Slot3(), kept);
  }
}

}  // namespace
}  // namespace mv
