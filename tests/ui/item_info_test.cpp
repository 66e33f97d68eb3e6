// The inventory window's item panel: which fields each class shows, the
// numbers and the coloured property lines of what the player knows of an
// item, and the built-in pictures it shows them with.
#include "ui/item_info.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/items.h"
#include "platform/headless/headless_frontend.h"
#include "player/player.h"
#include "support/test_game.h"
#include "ui/inventory_screen.h"
#include "ui/resource_pictures.h"

namespace mv {
namespace {

// Panel's constructor fills in kinds 1 and 2 alike, and a case makes the second one matter by
// naming it in DisguiseKind.
constexpr int kItem = 1;      // the kind shown
constexpr int kDisguise = 2;  // what kind 1 looks like while unidentified
constexpr int kMat = 1;
// Item() starts with all of these bits set, so a case about missing knowledge must replace Known
// rather than add to it.
constexpr Byte kAllKnown = kKnowKind | kKnowMaterial | kKnowAffixes | kKnowBlessing;

// The colour codes the message markup knows, by the colour they give.
constexpr struct {
  // White has no entry: Features() starts from 'q' and keeps it when no colour matches. A new
  // markup colour needs an entry here, or it would read back as white.
  char letter;
  forms::Rgb rgb;
} kCodes[] = {{'r', {255, 0, 0}},     {'b', {0, 120, 255}},   {'g', {0, 255, 0}},     {'y', {255, 255, 0}},
              {'v', {255, 0, 255}},   {'c', {0, 255, 180}},   {'m', {0, 255, 255}},   {'s', {200, 200, 200}},
              {'l', {180, 255, 180}}, {'p', {255, 180, 180}}, {'t', {140, 180, 80}},  {'k', {170, 90, 0}}};

// A game with the inventory window loaded, a material and a few skill names.
struct Panel {
  // The order of these three members matters: g refers into tg, and LoadInvscreen needs the
  // finished game. Members are initialised in the order they are declared, so moving s or g up
  // would use an object that does not exist yet.
  test::TestGame tg;
  Game& g = tg.g();
  InvscreenForm& s = LoadInvscreen(g);

  // Sets neutral factors of 1.0, so that a weight, armour value or penalty reaches the panel
  // unscaled unless a case changes its factor.
  Panel() {
    Material& m = g.records.MaterialTable[kMat];
    m.Name = "железо";
    m.WeightFactor = 1.0f;
    m.ArmourFactor = 1.0f;
    // The class line takes its words from this table. Weapon() sets WeightGrade 3 and Skill 4, and
    // the known sword is expected to read entry 2, then entry 4.
    g.records.SkillTable[2].Name = "Средний";
    g.records.SkillTable[4].Name = "Меч";
    g.records.SkillTable[9].Name = "Лук";
    g.player.APMod = 1.0f;
    for (int k : {kItem, kDisguise}) {
      ItemKind& kind = g.items.ItemKindTable[k];
      kind.Name1 = "меч";
      kind.Name2 = "меча";
      kind.Name5 = "мечей";
      kind.UnidName1 = kind.UnidName2 = kind.UnidName5 = "железка";
    }
  }

  ItemKind& Kind(int k = kItem) { return g.items.ItemKindTable[k]; }

  // Static, so a record can be made without touching a game. ValueB and ValueC keep the record's
  // defaults, and the kind number is only resolved when the panel is shown.
  static ItemRecord Item(Byte known = kAllKnown, Byte blessing = kUncursed) {
    ItemRecord it;
    it.Kind = kItem;
    it.Count = 1;
    it.Material = kMat;
    it.Blessing = blessing;
    it.Known = known;
    return it;
  }

  // ViewInfo gets no item argument, so the record has to be in ShownItem before the call.
  void Show(const ItemRecord& it) {
    g.items.ShownItem = it;
    ViewInfo(g);
  }

  // The property lines as they were coded: each colour change written back
  // as its code, white in mid-line as "|q", one line a text line.
  std::string Features() const {
    // A cast to a reference throws std::bad_cast if the control is not the headless one, so the
    // test fails at once instead of reading a wrong object.
    const auto& box = dynamic_cast<const headless::RichTextBox&>(*s.Features);
    std::string out;
    // Kept outside the loop over runs, because one text line may be made of several runs and one
    // run may end in the middle of a line.
    bool lineStart = true;
    for (const auto& run : box.Runs()) {
      char letter = 'q';
      for (const auto& c : kCodes)
        if (c.rgb == run.attrs.color) letter = c.letter;
      std::size_t at = 0;
      for (;;) {
        // A run can span several text lines, so it is cut at each "\r\n". The last piece has no
        // break after it and takes the rest of the run.
        const std::size_t br = run.text.find("\r\n", at);
        const std::string piece = run.text.substr(at, br == std::string::npos ? std::string::npos : br - at);
        // An empty piece writes no code. A run that holds only a line break therefore adds "\n"
        // and nothing else.
        if (!piece.empty()) {
          // White at the start of a line is implied, any other colour is written. "Класс: " in
          // white, a green word and a white comma give "Класс: |lСредний|q, ". The code is written
          // for each piece, even if the piece before had the same colour.
          if (!lineStart || letter != 'q') out += std::string("|") + letter;
          out += piece;
          lineStart = false;
        }
        if (br == std::string::npos) break;
        out += "\n";
        lineStart = true;
        at = br + 2;
      }
    }
    return out;
  }
};

// Deriving from Panel lets the tests use g, s, Kind() and Show() directly. Each TEST_F gets a new
// object, and so a new game and window.
struct ItemInfoTest : ::testing::Test, Panel {};

TEST_F(ItemInfoTest, EachClassShowsOnlyItsFields) {
  // Speed goes with the damage column and evasion with the armour column. Weapons show all three
  // groups and misc items none, which is why the loop uses these two classes as starting states.
  const struct {
    Byte cls;
    bool damage, armour, accuracy;
  } cases[] = {
      {kClassWeapon, true, true, true},  {kClassArmour, false, true, true}, {kClassMisc, false, false, false},
      {kClassJewel, false, true, true},  {kClassPotion, false, false, false}, {kClassScroll, false, false, false},
      {kClassBook, false, false, false}, {kClassWand, false, false, false}, {kClassFood, false, false, false},
      {kClassAmmo, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.cls));
    // From the opposite state, so that every control is seen to change.
    HideUseless(g, c.damage ? kClassMisc : kClassWeapon);
    HideUseless(g, c.cls);
    EXPECT_EQ(s.DmgLabel->Visible(), c.damage);
    EXPECT_EQ(s.SpeedLabel->Visible(), c.damage);
    EXPECT_EQ(s.SpeedText->Visible(), c.damage);
    // HideUseless works by class alone, so a weapon shows all four damage rows here. Hiding the
    // rows of unused components is left to ViewInfo, as the panel cases below check.
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(s.DmgText[i]->Visible(), c.damage) << i;
      EXPECT_EQ(s.DmgImg[i]->Visible(), c.damage) << i;
    }
    EXPECT_EQ(s.ACLabel->Visible(), c.armour);
    EXPECT_EQ(s.EVLabel->Visible(), c.armour);
    EXPECT_EQ(s.EVText->Visible(), c.armour);
    // The armour controls are counted from 1, unlike the damage ones, which start at 0.
    for (std::size_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(s.ACText[i]->Visible(), c.armour) << i;
      EXPECT_EQ(s.ACImg[i]->Visible(), c.armour) << i;
    }
    EXPECT_EQ(s.ToHitLabel->Visible(), c.accuracy);
    EXPECT_EQ(s.ToHitText->Visible(), c.accuracy);
  }
}

// The kind has several damage components, an armour value and a flag line, so that each check
// after clearing compares against something that was really shown.
TEST_F(ItemInfoTest, ClearingBlanksTheNumbersAndKeepsNameWeightAndLines) {
  Kind().ItemClass = kClassWeapon;
  Kind().Weight = 30;
  Kind().Speed = 900;
  Kind().DMin = {2, 1, 0, 3};
  Kind().DMax = {6, 4, 0, 5};
  Kind().DType = {1, 5, 0, 6};
  Kind().Res[1] = 3;
  Kind().Flags = kKindDrainLife;
  ItemRecord it = Item();
  it.ValueB = 2;
  it.ValueC = 1;
  Show(it);
  const std::string title = s.ItemLabel->Caption();
  const std::string lines = Features();
  // Preconditions, hence ASSERT: if component 0 had no range or component 3 were already hidden,
  // the checks after ClearInfo would prove nothing.
  ASSERT_EQ(s.DmgText[0]->Caption(), "2-6");
  ASSERT_TRUE(s.DmgText[3]->Visible());
  const std::uint64_t picture = s.DmgImg[0]->Image().Hash();

  // An empty row: the inventory screen asks for the numbers to go.
  ClearInfo(g, 0);
  EXPECT_EQ(s.DmgText[0]->Caption(), "???");
  EXPECT_EQ(s.SpeedText->Caption(), "???");
  EXPECT_EQ(s.EVText->Caption(), "???");
  EXPECT_EQ(s.ToHitText->Caption(), "???");
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_FALSE(s.DmgText[i]->Visible()) << i;
    EXPECT_FALSE(s.DmgImg[i]->Visible()) << i;
    EXPECT_EQ(s.ACText[i]->Caption(), "?") << i;
  }
  EXPECT_EQ(s.ItemLabel->Caption(), title);
  // Twenty weight units make a kilogram, so 30 gives 1,5.
  EXPECT_EQ(s.WeightText->Caption(), "30s (1,5кг)");
  EXPECT_EQ(Features(), lines);
  EXPECT_EQ(s.DmgImg[0]->Image().Hash(), picture) << "aaa 0 keeps the first damage picture";

  ClearInfo(g, 1);
  // A new Surface of the same size is blank, so equality means that no pixel of the old picture is
  // left.
  const Surface& img = s.DmgImg[0]->Image();
  EXPECT_EQ(img, Surface(img.Width(), img.Height())) << "aaa 1 removes it while the damage is shown";

  // A record of count 0 is an empty row too.
  ItemRecord none = it;
  // All other fields stay as in the filled record, so only the count can tell ViewInfo that the
  // row is empty. The full item is shown again first, because the panel was just cleared.
  none.Count = 0;
  Show(it);
  Show(none);
  EXPECT_EQ(s.DmgText[0]->Caption(), "???");
  EXPECT_EQ(s.ItemLabel->Caption(), title);
  EXPECT_EQ(Features(), lines);
}

// Each case sets up one kind and one item and reads the whole panel back.
struct PanelCase {
  const char* what;
  // Runs on a fresh panel before the item is shown. It may change the kinds, the player and the
  // materials as well as the record.
  std::function<void(Panel&, ItemRecord&)> setUp;
  std::string features;  // the coded lines, "\n" after each
  // Writing {nullptr} leaves the other three entries null too, and the reading loop stops at the
  // first null.
  std::array<const char*, 4> dmg;  // DmgText 0..3 ("" hidden), or nullptr: not looked at
  // In the fields from here on, a null means that the case makes no claim about that label.
  const char* weight;
  const char* speed;
  // Entry 0 is compared with ACText[1], and so on up to ACText[3].
  std::array<const char*, 3> ac;
  const char* ev;
  const char* toHit;
};

// A sword with one damage component. Cases call this first and then override fields, since it
// would overwrite earlier settings.
void Weapon(ItemKind& k) {
  k.ItemClass = kClassWeapon;
  k.Weight = 30;
  k.Speed = 1000;
  k.Skill = 4;
  k.WeightGrade = 3;
  k.Slot = 6;
  k.DMin[0] = 3;
  k.DMax[0] = 8;
  k.DType[0] = 1;
}

void Armour(ItemKind& k) {
  k.ItemClass = kClassArmour;
  k.Weight = 200;
  k.Slot = 3;
  // Resistances 1 to 3 of armour appear as its three armour numbers, here 4, 3 and 2, and not as
  // property lines.
  k.Res[1] = 4;
  k.Res[2] = 3;
  k.Res[3] = 2;
}

// A ring has no damage column, so cases can use DMin[1] on it to get the melee damage line
// instead.
void Ring(ItemKind& k) {
  k.ItemClass = kClassJewel;
  k.Weight = 1;
  k.Slot = kSlotRing;
}

const PanelCase kPanelCases[] = {
    {"a known sword: class line, components scaled by the blessing, the hit chance",
     [](Panel& t, ItemRecord& it) {
       // The blessing leaves component 0 at 3-8. Component 1 is multiplied by 1.1, and 4.4 and 9.9
       // lose their fractions to give 4-9.
       Weapon(t.Kind());
       t.Kind().DMin[1] = 4;
       t.Kind().DMax[1] = 9;
       t.Kind().DType[1] = 5;
       t.Kind().HitEffect = 1;
       // The scaled chance counts half per cents: 17 is printed as 8,5%.
       t.Kind().HitChance = 15;
       it.Blessing = kBlessed;  // (2 + 9) x 0.1: 4 -> 4, 9 -> 9; chance (3 x 2 + 17) x 0.05 x 15 = 17
       // ValueB is the accuracy bonus and ValueC the evasion bonus. Both get a plus sign when
       // positive.
       it.ValueB = 3;
       it.ValueC = 2;
     },
     "Класс: |lСредний|q, |lМеч\n|mШанс 8,5% |vпробить сквозь броню\n",
     {"3-8", "4-9", "", ""}, "30s (1,5кг)", "1000", {"0", "0", "0"}, "+2", "+3"},
    {"an unidentified sword shows its disguise's numbers and no lines",
     [](Panel& t, ItemRecord& it) {
       // The effect, flag and resistance of the real kind would each add a line if they leaked
       // through. The disguise has an effect too, and that must stay hidden as well.
       Weapon(t.Kind());
       t.Kind().DisguiseKind = kDisguise;
       t.Kind().HitEffect = 1;
       t.Kind().HitChance = 200;
       t.Kind().Flags = kKindDrainLife;
       t.Kind().Res[5] = 10;
       Weapon(t.Kind(kDisguise));
       t.Kind(kDisguise).Weight = 40;
       t.Kind(kDisguise).Speed = 1100;
       t.Kind(kDisguise).Skill = 9;
       t.Kind(kDisguise).DMin[0] = 2;
       t.Kind(kDisguise).DMax[0] = 5;
       t.Kind(kDisguise).HitEffect = 2;
       t.Kind(kDisguise).HitChance = 100;
       // Armour numbers come from the disguise like the rest, so the first one reads 1.
       t.Kind(kDisguise).Res[1] = 1;
       it.Known = kKnowMaterial | kKnowBlessing;
       it.ValueB = 5;
       it.ValueC = 5;
     },
     "Класс: |lЛук\n", {"2-5", "", "", ""}, "40s (2кг)", "1100", {"1", "0", "0"}, "???", "???"},
    {"requirements the player falls short of are red",
     [](Panel& t, ItemRecord&) {
       Weapon(t.Kind());
       // Skill 0 removes the class line, leaving only the requirement to compare.
       t.Kind().Skill = 0;
       t.Kind().ReqAttr1 = 12;
       t.g.player.Atr(kAtrST, kAtrBase, 10);
     },
     "Требует: |rСила 12\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"requirements the player meets are green; two are joined by \"и\"",
     [](Panel& t, ItemRecord&) {
       Weapon(t.Kind());
       t.Kind().Skill = 0;
       t.Kind().ReqAttr1 = 12;
       t.Kind().ReqAttr2 = 14;
       // Exactly 12 against a required 12 counts as met, while 13 against 14 does not. The joining
       // word returns to white.
       t.g.player.Atr(kAtrST, kAtrBase, 12);
       t.g.player.Atr(kAtrDX, kAtrBase, 13);
     },
     "Требует: |gСила 12|q и |rЛовкость 14\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"armour asks toughness, then strength",
     [](Panel& t, ItemRecord&) {
       Armour(t.Kind());
       // The same two fields mean other attributes on armour: weapons read them as strength and
       // dexterity. Strength is left at the new game's value, which the red part expects to be
       // below 5.
       t.Kind().ReqAttr1 = 8;
       t.Kind().ReqAttr2 = 5;
       t.g.player.Atr(kAtrTO, kAtrBase, 8);
     },
     "Требует: |gВыносливость 8|q и |rСила 5\n", {nullptr}, nullptr, nullptr, {"4", "3", "2"}, "0", "0"},
    {"a launcher's damage is a bonus in per cent",
     [](Panel& t, ItemRecord&) {
       Weapon(t.Kind());
       // The class line names just the skill here, although Weapon() has set a weight grade.
       t.Kind().Skill = 9;
       t.Kind().Slot = kSlotLauncher;
       t.Kind().DMin[0] = 25;
       t.Kind().DMax[0] = 25;
     },
     "Класс: |lЛук\n", {"+25%", "", "", ""}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"penalty 5 at APMod 0.9 shows 4; the slowing is scaled too",
     [](Panel& t, ItemRecord&) {
       Armour(t.Kind());
       // 5 x 0.9 = 4.5 shows as 4, and -10 x 0.9 as a slowing of 9, with the sign carried by the
       // wording.
       t.Kind().EvasionPenalty = 5;
       t.Kind().Speed = -10;
       t.g.player.APMod = 0.9f;
     },
     "|sШтраф к уклонению: 4\n|sУменьшает скорость на 9\n", {nullptr}, "200s (10кг)", nullptr, {nullptr},
     nullptr, nullptr},
    {"penalty 1 at APMod 0.9 still shows 1",
     [](Panel& t, ItemRecord&) {
       Armour(t.Kind());
       // 1 x 0.9 = 0.9; simply cutting the fraction would show a penalty of 0.
       t.Kind().EvasionPenalty = 1;
       t.g.player.APMod = 0.9f;
     },
     "|sШтраф к уклонению: 1\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"penalty 5 at APMod 1.3 is scaled up",
     [](Panel& t, ItemRecord&) {
       Armour(t.Kind());
       t.Kind().EvasionPenalty = 5;
       // 5 x 1.3 = 6.5, shown as 6.
       t.g.player.APMod = 1.3f;
     },
     "|sШтраф к уклонению: 6\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"weights in units and kilograms, halves to even",
     [](Panel& t, ItemRecord&) {
       Ring(t.Kind());
       t.Kind().Weight = 10;
       // The kilograms follow from the rounded units: 12 / 20 = 0,6, where 12.5 would have given
       // 0,625.
       t.g.records.MaterialTable[kMat].WeightFactor = 1.25f;  // 12.5 -> 12
     },
     "", {nullptr}, "12s (0,6кг)", nullptr, {nullptr}, nullptr, nullptr},
    {"a hidden blessing counts as uncursed",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       t.Kind().Res[5] = 10;
       t.Kind().ResSpc[1] = 20;
       it.Blessing = kCursed;
       // The blessing bit is missing, so 10 and 20 are shown unscaled. Using the real curse would
       // give it away by showing 8 and 15.
       it.Known = kKnowKind | kKnowMaterial | kKnowAffixes;
     },
     "|bСопротивление Огню +10\n|gСопротивление Яду +20%\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, "0"},
    {"a known cursed item scales down",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       t.Kind().Res[5] = 10;
       t.Kind().ResSpc[1] = 20;
       // A curse multiplies ordinary resistances by 0.8 and special ones by 0.75: 10 becomes 8 and
       // 20 becomes 15.
       it.Blessing = kCursed;
     },
     "|bСопротивление Огню +8\n|gСопротивление Яду +15%\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"flag 18 turns a known curse into the blessed numbers",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       t.Kind().Res[5] = 10;
       t.Kind().ResSpc[1] = 20;
       // The cursed item gets the blessed factors 1.2 and 1.25, so 10 becomes 12 and 20 becomes
       // 25.
       t.Kind().Flags = kKindInvertedBlessing;
       it.Blessing = kCursed;
     },
     "|bСопротивление Огню +12\n|gСопротивление Яду +25%\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr,
     nullptr},
    {"vulnerabilities round down, exact multiples stay exact",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       // Binary fractions cannot hold 1.2 exactly, so a bare floor of the product could fall just
       // under -6 and give -7.
       t.Kind().Res[6] = -5;   // blessed: 1.2 x -5 = -6
       t.Kind().Res[7] = -3;   // 1.2 x -3 = -3.6 -> -4
       t.Kind().ResSpc[6] = -10;  // 1.25 x -10 = -12.5 -> -13
       t.Kind().AtrBonus[0] = -2;  // attributes' losses are not scaled
       it.Blessing = kBlessed;
     },
     "|rУязвимость к Холоду -6\n|rУязвимость к Электричеству -4\n|tУязвимость к Слепоте -13%\n|rСила -2\n",
     {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"every property line in order",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       // All the regeneration bits are set together, and the panel is expected to print one line
       // for them, the strong one.
       t.Kind().Flags = kKindDrainLife | kKindRegenMask | kKindNoTeleport | kKindRepelSummoned | kKindDamageReduce1 |
                        0x8000 | kKindCritBonus | 0x200000 | kKindArtefact;
       t.Kind().CritEvasion = 7;
       t.Kind().Res[4] = 5;
       t.Kind().Res[10] = 5;
       t.Kind().ResSpc[2] = 4;
       t.Kind().AtrBonus[3] = 5;
       t.Kind().LuckBonus = 1;
       t.Kind().HPBonus = 10;
       t.Kind().ManaBonus = -4;
       // SpecValue is the part above 1, so 0.5 prints as 1,5x. SpecAdd is a flat bonus, and a slot
       // may have either or both.
       t.Kind().SpecCode[1] = 2;
       t.Kind().SpecValue[1] = 0.5f;
       t.Kind().SpecAdd[1] = 5;
       // Code 0 is a real creature class, so a slot cannot be called empty by its code. The other
       // cases leave value and addition alone and get no line.
       t.Kind().SpecCode[2] = 0;
       t.Kind().SpecValue[2] = 0.25f;
       t.Kind().SpecCode[3] = 30;
       t.Kind().SpecAdd[3] = 3;
       // A negative bonus keeps its minus and zero is printed without a sign.
       it.ValueB = -1;
       it.ValueC = 0;
     },
     "|mЭто Артефакт\n"
     "|lКритическое уклонение +7\n"
     "|bСопротивление Чистой Магии +5\n"
     "|bСопротивление Чёрной Магии +5\n"
     "|vПохищает жизнь\n"
     "|cСильно ускоряет регенерацию\n"
     "|mПредотвращает телепортацию\n"
     "|cОтражает атаки существ, призванных из других миров\n"
     "|cВсе повреждения снижаются на 1\n"
     "|yУвеличивает получаемый опыт на 10%\n"
     "|mУвеличивает шанс критического удара на 5%\n"
     "|cДаёт защиту от стрел\n"
     "|gСопротивление Параличу +4%\n"
     "|gЛовкость +5\n"
     "|yПриносит удачу\n"
     "|gУвеличивает здоровье на 10\n"
     "|tУменьшает ману на 4\n"
     "|v1,5x и +5 повреждений против Нежити.\n"
     "|v1,25x повреждений против Гуманоидов.\n"
     "|v+3 повреждений против Троллей.\n",
     {nullptr}, "1s (0,05кг)", nullptr, {"0", "0", "0"}, "0", "-1"},
    {"a worn item's speed and melee bonus; a book lists no resistances",
     [](Panel& t, ItemRecord&) {
       t.Kind().ItemClass = kClassBook;
       t.Kind().Speed = 15;
       t.Kind().DMin[1] = 3;  // (1 + 3) x 0.25 x 3 = 3
       // Would give a fire resistance line on a ring; on a book it must not.
       t.Kind().Res[5] = 10;
     },
     "|cУвеличивает скорость на 15\n|vУвеличивает урон в ближнем бою на 3\n", {nullptr}, nullptr, nullptr, {nullptr},
     nullptr, nullptr},
    {"a melee penalty keeps its minus sign",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       t.Kind().DMin[1] = -5;  // (2 + 3) x 0.25 x -5 = -6.25 -> -6
       it.Blessing = kBlessed;
     },
     "|vУменьшает урон в ближнем бою на -6\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"a melee bonus halfway goes to the even number",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       t.Kind().DMin[1] = 2;  // (2 + 3) x 0.25 x 2 = 2.5 -> 2
       it.Blessing = kBlessed;
     },
     "|vУвеличивает урон в ближнем бою на 2\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
    {"a shield's block value always shows, by the known material",
     [](Panel& t, ItemRecord& it) {
       Armour(t.Kind());
       t.Kind().Skill = 13;
       t.Kind().Slot = 7;
       t.g.records.MaterialTable[kMat].ArmourFactor = 1.5f;  // F = 1.25
       it.ValueC = 10;                                          // 12.5 -> 12
       it.Known = kKnowMaterial;
     },
     "", {nullptr}, nullptr, nullptr, {nullptr}, "12", "???"},
    {"a shield of a hidden material counts F as 1",
     [](Panel& t, ItemRecord& it) {
       Armour(t.Kind());
       t.Kind().Skill = 13;
       t.Kind().Slot = 7;
       t.g.records.MaterialTable[kMat].ArmourFactor = 1.5f;
       it.ValueC = 10;
       // The material bit is missing, so 10 stays 10. Applying the real factor would show 12.
       it.Known = kKnowKind;
     },
     "", {nullptr}, nullptr, nullptr, {nullptr}, "10", "0"},
    {"the debug mode names the material and the known bits",
     [](Panel& t, ItemRecord& it) {
       Ring(t.Kind());
       t.g.core.DebugMode = 1;
       // The material is named although its bit is not set. The number printed after IDED is the
       // value of these two bits together.
       it.Known = kKnowKind | kKnowBlessing;
     },
     "Материал: |mжелезо\nIDED: |r17\n", {nullptr}, nullptr, nullptr, {nullptr}, nullptr, nullptr},
};

// A plain TEST, because the fixture would give one panel for the whole table and settings would
// carry over from case to case.
TEST(ItemInfo, ThePanelShowsWhatThePlayerKnows) {
  for (const PanelCase& c : kPanelCases) {
    SCOPED_TRACE(c.what);
    // Each case on a game of its own: kinds, materials and the player differ.
    Panel t;
    ItemRecord it = Panel::Item();
    c.setUp(t, it);
    t.Show(it);
    EXPECT_EQ(t.Features(), c.features);
    EXPECT_EQ(t.s.ItemLabel->Caption(), ItemTitle(t.g, it)) << "the item's own title, disguised or not";
    // Guards against the disguise's kind being written into the shown record while the panel is
    // filled.
    EXPECT_EQ(t.g.items.ShownItem, it) << "the shown record stays the row's item";
    for (std::size_t i = 0; i < 4; ++i) {
      if (c.dmg[i] == nullptr) break;
      if (*c.dmg[i] == '\0') {
        // A hidden row may keep an old caption, so only its visibility is checked.
        EXPECT_FALSE(t.s.DmgText[i]->Visible()) << i;
      } else {
        EXPECT_TRUE(t.s.DmgText[i]->Visible()) << i;
        EXPECT_EQ(t.s.DmgText[i]->Caption(), c.dmg[i]) << i;
      }
    }
    const auto label = [](const char* want, forms::Label* l, const char* what) {
      if (want != nullptr) {
        EXPECT_EQ(l->Caption(), want) << what;
      }
    };
    label(c.weight, t.s.WeightText, "weight");
    label(c.speed, t.s.SpeedText, "speed");
    for (std::size_t i = 0; i < 3; ++i) label(c.ac[i], t.s.ACText[i + 1], "armour");
    label(c.ev, t.s.EVText, "evasion");
    label(c.toHit, t.s.ToHitText, "accuracy");
  }
}

TEST_F(ItemInfoTest, DamagePicturesFollowTheComponentsTypes) {
  Weapon(Kind());
  // Damage type n is drawn with picture 100 + n, so types 2 and 9 should give 102 and 109.
  Kind().DType[0] = 2;
  // Component 1 stays unused, which checks that component 2 keeps its own place instead of moving
  // up.
  Kind().DMin[2] = 1;
  Kind().DMax[2] = 2;
  Kind().DType[2] = 9;
  Show(Item());
  // Compares only the area the picture covers, since the box's image may be larger. An empty
  // picture would match anything; the next test makes sure that these pictures have a size and
  // pixels.
  auto same = [](forms::PictureBox& box, const Surface& picture) {
    const Surface& img = box.Image();
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        if (img.Get(x, y) != picture.Get(x, y)) return false;
    return true;
  };
  EXPECT_TRUE(same(*s.DmgImg[0], ResourcePicture(g, 102)));
  EXPECT_TRUE(s.DmgImg[2]->Visible());
  EXPECT_TRUE(same(*s.DmgImg[2], ResourcePicture(g, 109)));
  EXPECT_FALSE(s.DmgImg[1]->Visible());
  EXPECT_FALSE(s.DmgImg[3]->Visible());
}

TEST(ResourcePictures, EveryPictureIsDrawnAtItsSizeAndHiddenIconsDiffer) {
  test::TestGame tg;
  Game& g = tg.g();
  auto drawn = [](const Surface& s) {
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (s.Get(x, y) != 0) return true;
    return false;
  };
  // Collects the hashes of all pictures, so each is compared with every earlier one, across both
  // sizes.
  std::set<std::uint64_t> seen;
  const auto check = [&](int id, int side) {
    SCOPED_TRACE("picture " + std::to_string(id));
    const Surface& p = ResourcePicture(g, id);
    EXPECT_EQ(p.Width(), side);
    EXPECT_EQ(p.Height(), side);
    EXPECT_TRUE(drawn(p));
    EXPECT_TRUE(seen.insert(p.Hash()).second) << "the same as another picture";
  };
  // Two sets of ten 32-pixel icons, one in ids 1 to 10 and the other in 11 to 20.
  for (int c = 0; c <= 9; ++c) {
    check(c + 1, 32);
    check(c + 11, 32);
  }
  for (int t = 1; t <= 10; ++t) check(100 + t, 16);
  // Mostly ids just outside the ranges above; an unknown id must give an empty surface.
  for (int id : {0, 21, 100, 111, -1, 1000}) EXPECT_TRUE(ResourcePicture(g, id).Empty()) << id;
}

TEST(ItemPanelStrings, EveryTextThePanelNamesIsThere) {
  test::TestGame tg;
  const StringTable& st = tg.g().strings;
  // The panel reaches these texts by adding a code to a base: on-hit effect 1 is string 901 and
  // creature class 30 is string 380. Checking both ends of a range catches a shifted table, and
  // the loop catches gaps inside it.
  const struct {
    int first, last;
    const char* firstText;
    const char* lastText;
  } ranges[] = {
      {350, 380, "Гуманоидов.", "Троллей."},                 // creature classes 0..30
      {386, 391, "Яду", "Слепоте"},                          // special resistances 1..6
      {484, 490, "Чистой Магии", "Чёрной Магии"},            // damage types 4..10
      {901, 925, "пробить сквозь броню", "благословить"},    // on-hit effects 1..25
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.first);
    EXPECT_EQ(st.Get(r.first), r.firstText);
    EXPECT_EQ(st.Get(r.last), r.lastText);
    for (int id = r.first; id <= r.last; ++id) EXPECT_FALSE(st.Get(id).empty()) << id;
  }
  // The creature names bring their own full stop, which ends the line about damage against them.
  for (int id = 350; id <= 380; ++id) EXPECT_EQ(st.Get(id).back(), '.') << id;
  // An id outside the table gives an empty text.
  EXPECT_EQ(st.Get(8000).size(), 0u);
}

}  // namespace
}  // namespace mv
