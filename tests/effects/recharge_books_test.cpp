// Recharging a wand (the roll, its three outcomes, what is spent and in
// which order) and a spell book's casting page, chosen from the pack as the
// ability driver's inventory choice hands them over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/item_kinds.h"
#include "content/records.h"
#include "core/game.h"
#include "core/inventory_open.h"
#include "core/items.h"
#include "platform/text.h"
#include "support/furnished_level.h"
#include "ui/console.h"
#include "ui/inventory_screen.h"
#include "ui/replay.h"
#include "world/ability_use.h"
#include "world/map_actions.h"

namespace mv {
namespace {

constexpr Integer kWand = 78;  // "wMagicBite", kind level 3
constexpr Integer kPotion = 30;
constexpr Integer kStone = 7;
constexpr Integer kSpellBook = 264;
constexpr Integer kManual = 265;    // a book read for its effect
constexpr Integer kOddScroll = 61;  // a scroll that claims the book page
constexpr Integer kRecharge = 8;    // spell, level 2, mana 5, reload 300
constexpr Integer kBookCast = 74;
constexpr int kLiteracy = 20;
constexpr int kEnter = 13;
constexpr int kLetterA = 65;

// The clock's cost label, noting the mana and the recharge's reload state at
// each cost it is given: what was spent before the time ran.
class TimeWatch : public headless::Label {
 public:
  explicit TimeWatch(std::function<std::string()> state) : headless::Label(forms::Rect{}), state_(std::move(state)) {}
  void SetCaption(const std::string& text) override {
    seen.push_back(text + " " + state_());
    headless::Label::SetCaption(text);
  }
  std::vector<std::string> seen;

 private:
  std::function<std::string()> state_;
};

// The map world with a pack, the two abilities as the game lists them, IN
// 12 at level 5, 50 mana, and the bursts' strikes caught before they land.
struct RechargeWorld : test::MapWorld {
  void ClearLogFile() { (void)g.folder.Delete("Messages.log"); }
  TimeWatch watch{[this] { return "pp" + std::to_string(p.PP()) + " s" + std::to_string(At(kRecharge).State); }};
  std::vector<Integer> struck;

  RechargeWorld() {
    p.Pack.SetCapacity(kPackCapacity);
    g.core.QuietProgress = 1;
    g.ui.Label2 = &watch;
    Kind(kWand, kClassWand, "жезл", "wMagicBite").Level = 3;
    Kind(kPotion, kClassPotion, "зелье", "pHeal");
    Kind(kStone, kClassMisc, "камень", "");
    ItemKind& book = Kind(kSpellBook, kClassBook, "книга", "Spells");
    book.Res = {0, kRecharge, 0};
    Kind(kManual, kClassBook, "книга", "rEducat").Res = {0, kRecharge, 0};
    Kind(kOddScroll, kClassScroll, "свиток", "Spells").Res = {0, kRecharge, 0};
    SetAbility(kRecharge, "Перезарядка жезла", "Recharge", 300, 2, 5);
    SetAbility(kBookCast, "Колдовство по книге", "BookCast", 0, 1, 0);
    g.records.SkillTable[kLiteracy].Level = 20.0f;
    SetAtr(kAtrIN, 12);
    p.Level = 5;
    p.PPMax(100);
    p.PP(static_cast<Integer>(50 - p.PP()));
    p.Weapon.StrikeHook = [this](Integer i, Long) { struck.push_back(i); };
    Fresh();
  }
  ItemKind& Kind(Integer k, Byte cls, const char* name, const char* handler) {
    ItemKind& kind = g.items.ItemKindTable[static_cast<std::size_t>(k)];
    kind.ItemClass = cls;
    kind.Name1 = kind.Name2 = kind.Name5 = name;
    kind.Identified = 1;
    kind.Weight = 5;
    kind.UseHandler = text::PadRight(handler, 12);
    return kind;
  }
  void SetAbility(Integer n, const char* name, const char* handler, Integer reload, Byte level, Integer mana) {
    Ability& a = At(n);
    a.Name = name;
    a.Kind = kAbilityKindSpell;
    a.Handler = text::PadRight(handler, 12);
    a.ReloadTime = reload;
    a.TargetMode = 3;
    a.Level = level;
    a.ManaCost = mana;
    a.Skill = 28;
    a.State = 2;
  }
  Ability& At(Integer n) { return g.records.AbilityTable[static_cast<std::size_t>(n)]; }
  Integer Stow(Integer kind, Byte blessing = kUncursed, Integer charges = 0, Integer status = 0) {
    ItemRecord it = test::PlainItem(kind);
    it.Blessing = blessing;
    it.Charges = charges;
    it.StatusBits = status;
    return p.Pack.AddItem(g, it, kMainPile);
  }
  // The inventory's choice of pack slot `slot` (row 1) in this view.
  void Choose(Integer slot, Integer view = kInvPack) {
    g.core.ViewedPile = &p.Pack;
    g.core.InvMode = view;
    g.core.SelectedRow = 1;
    g.core.InvRowItems[1] = slot;
    g.items.CurItem = p.Pack.Slot(slot);
  }
  // The member as the completion calls it, for the ability used from memory.
  void Call(const char* member, Integer ability) {
    g.effects.AN = ability;
    g.effects.ItemP = 0;
    Integer x = 0, y = 0;
    ASSERT_TRUE(g.effects.Abilities.Call(member, x, y));
  }
  void WatchFresh() {
    Fresh();
    watch.seen.clear();
    struck.clear();
  }
};

struct RechargeTest : ::testing::Test, RechargeWorld {};

enum class Outcome { Charged, Burst, Crumbled };

// The chance (0.25 IN + L - 2) q / (K (C + 3) + 2) against the first draw;
// a failure's second draw below 0.35 bursts the wand, else it crumbles.
TEST(RechargeRoll, TheChanceDecidesAndTheOutcomeFollows) {
  const struct {
    const char* name;
    Integer IN;
    Byte level, kindLevel, blessing;
    Integer charges;
    std::vector<Single> draws;
    Outcome outcome;
    Integer chargesAfter;
  } cases[] = {
      {"3/17 = 0.1765 beats 0.176: one charge, 17 is not over 60", 12, 5, 3, kUncursed, 2, {0.176f},
       Outcome::Charged, 3},
      {"3/17 loses to 0.177", 12, 5, 3, kUncursed, 2, {0.177f, 0.9f}, Outcome::Crumbled, 0},
      {"blessed 0.975 beats 0.974: 75 is over 40, two more", 20, 10, 2, kBlessed, 0, {0.974f, 0.49f},
       Outcome::Charged, 2},
      {"blessed, the second draw gives three more", 20, 10, 2, kBlessed, 0, {0.974f, 0.5f}, Outcome::Charged, 3},
      {"blessed 0.975 loses to 0.976", 20, 10, 2, kBlessed, 0, {0.976f, 0.9f}, Outcome::Crumbled, 0},
      {"cursed 0.65 beats 0.649", 20, 10, 2, kCursed, 0, {0.649f, 0.99f}, Outcome::Charged, 3},
      {"cursed 0.65 loses to 0.651; 0.35 is not below 0.35", 20, 10, 2, kCursed, 0, {0.651f, 0.35f},
       Outcome::Crumbled, 0},
      {"a second draw below 0.35 bursts", 20, 10, 2, kCursed, 0, {0.651f, 0.349f}, Outcome::Burst, 0},
      {"charges below 0 count as none: 3/11 beats 0.27", 12, 5, 3, kUncursed, -5, {0.27f}, Outcome::Charged, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RechargeWorld t;
    t.SetAtr(kAtrIN, c.IN);
    t.p.Level = c.level;
    t.g.items.ItemKindTable[kWand].Level = c.kindLevel;
    const Integer slot = t.Stow(kWand, c.blessing, c.charges);
    t.Choose(slot);
    for (Single d : c.draws) t.g.rng.Script({d});
    t.Call("Recharge", kRecharge);
    const ItemRecord& w = t.p.Pack.Slot(slot);
    switch (c.outcome) {
      case Outcome::Charged:
        EXPECT_EQ(t.Text(), " Тебе удалось зарядить жезл.");
        EXPECT_EQ(w.Charges, c.chargesAfter);
        EXPECT_EQ(w.StatusBits & kItemRecharged, kItemRecharged);
        EXPECT_EQ(w.Known & kKnowCharges, kKnowCharges);
        EXPECT_EQ(w, t.g.items.CurItem);
        EXPECT_TRUE(t.struck.empty());
        break;
      case Outcome::Burst:
        // Its more-prompt clears the field: the log keeps it.
        EXPECT_TRUE(t.Logged("Жезл не выдержал перезарядки.")) << t.Text();
        EXPECT_TRUE(t.Says(" взрывается!")) << t.Text();
        EXPECT_EQ(w.Kind, 0);
        EXPECT_EQ(t.struck, std::vector<Integer>{-1});
        break;
      case Outcome::Crumbled:
        EXPECT_EQ(t.Text(), " Жезл не выдержал перезарядки и разрушился.");
        EXPECT_EQ(w.Kind, 0);
        EXPECT_TRUE(t.struck.empty());
        break;
    }
    // Every path spends the time, then the mana, and starts the reload.
    EXPECT_EQ(t.watch.seen, std::vector<std::string>{"2400 pp50 s2"});
    EXPECT_EQ(t.p.PP(), 45);
    EXPECT_EQ(t.At(kRecharge).State, 1);
  }
}

// A wand recharged before bursts at once: a draw that would have charged it
// is left alone.  2400 pass before the mana and the reload.
TEST_F(RechargeTest, AWandRechargedBeforeBurstsWithoutARoll) {
  Put(1, 21, 15, test::kFoe);
  const Integer slot = Stow(kWand, kBlessed, 4, kItemRecharged);
  Choose(slot);
  g.rng.Script({0.0f});
  Call("Recharge", kRecharge);
  EXPECT_TRUE(Logged("Жезл не выдержал перезарядки.")) << Text();
  EXPECT_TRUE(Says(" взрывается!")) << Text();
  EXPECT_FALSE(Says("зарядить"));
  EXPECT_EQ(p.Pack.Slot(slot).Kind, 0);
  EXPECT_EQ(struck, (std::vector<Integer>{-1, 1}));
  EXPECT_TRUE(g.items.ItemKindTable[kWand].Identified == 1);
  EXPECT_EQ(watch.seen, std::vector<std::string>{"2400 pp50 s2"});
  EXPECT_EQ(p.PP(), 45);
  EXPECT_EQ(At(kRecharge).State, 1);
}

// A charged wand carries its mark: the next recharge bursts it.
TEST_F(RechargeTest, ASecondRechargeBurstsTheWand) {
  const Integer slot = Stow(kWand, kUncursed, 2);
  Choose(slot);
  g.rng.Script({0.0f});
  Call("Recharge", kRecharge);
  ASSERT_EQ(p.Pack.Slot(slot).Charges, 3);
  At(kRecharge).State = 2;
  WatchFresh();
  Choose(slot);
  g.rng.Script({0.0f});
  Call("Recharge", kRecharge);
  EXPECT_TRUE(Says(" взрывается!")) << Text();
  EXPECT_EQ(p.Pack.Slot(slot).Kind, 0);
}

// Anything but a wand from the pack: the refusal and nothing else spent,
// trained or started, and the pack as it was.
TEST(RechargeRefusal, AnythingButAWandFromThePackOrOneNotPaidForSpendsNothing) {
  const struct {
    const char* name;
    Integer kind;
    Integer view;
    Integer status = 0;
    const char* says = " Это не жезл!";
  } cases[] = {
      {"a potion", kPotion, kInvPack},
      {"a stone", kStone, kInvPack},
      // The row of the equipment view is an equipment slot: the pack slot of
      // that number holds something else.
      {"a wand chosen in the equipment view", kWand, kInvEquipment},
      {"a shop's wand not paid for", kWand, kInvPack, kItemUnpaid, " Сначала купи это!"},
      {"a shop's potion not paid for", kPotion, kInvPack, kItemUnpaid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RechargeWorld t;
    const Integer slot = t.Stow(c.kind, kUncursed, 0, c.status);
    const ItemRecord before = t.p.Pack.Slot(slot);
    t.Choose(slot, c.view);
    t.g.items.AuxItemPos = 0;
    t.Call("Recharge", kRecharge);
    EXPECT_EQ(t.Text(), c.says);
    EXPECT_TRUE(t.watch.seen.empty());
    EXPECT_EQ(t.p.PP(), 50);
    EXPECT_EQ(t.At(kRecharge).State, 2);
    EXPECT_EQ(t.p.Pack.Slot(slot), before);
    EXPECT_EQ(t.g.items.AuxItemPos, 0);
  }
}

// A wand kind naming no member: the bug line, nothing bursts and the wand
// stays; a slot that does not hold the wand is neither written nor emptied.
TEST_F(RechargeTest, BadInputBreaksNothingElse) {
  ItemKind& odd = Kind(kWand + 1, kClassWand, "жезл", "wFrobnicate");
  odd.Level = 3;
  const Integer slot = Stow(kWand + 1, kUncursed, 2, kItemRecharged);
  Choose(slot);
  Call("Recharge", kRecharge);
  EXPECT_TRUE(Says("BUG DETECTED!!! Нет обработчика \"wFrobnicate\"!")) << Text();
  EXPECT_TRUE(struck.empty());
  EXPECT_EQ(p.Pack.Slot(slot).Kind, kWand + 1);
  EXPECT_EQ(watch.seen, std::vector<std::string>{"2400 pp50 s2"});

  for (const std::vector<Single>& draws : {std::vector<Single>{0.0f, 0.0f}, std::vector<Single>{0.99f, 0.9f}}) {
    SCOPED_TRACE(draws[0]);
    WatchFresh();
    const Integer stone = Stow(kStone);
    const ItemRecord before = p.Pack.Slot(stone);
    Choose(stone);
    g.items.CurItem = test::PlainItem(kWand);
    for (Single d : draws) g.rng.Script({d});
    Call("Recharge", kRecharge);
    EXPECT_EQ(p.Pack.Slot(stone), before) << Text();
  }
}

// The whole way: the ability opens the pack, Enter on the wand's row hands
// the wand and its slot to the member.
TEST_F(RechargeTest, ChosenThroughTheInventory) {
  g.ui.GameRunning = -1;
  Stow(kStone);
  const Integer slot = Stow(kWand, kUncursed, 2);
  g.rng.Script({0.0f, 0.0f});  // the spell's roll: 2 is under any rate
  UseAbility(g, kRecharge, 0);
  ASSERT_EQ(g.core.PendingAction, "1Recharge");
  ASSERT_TRUE(InvscreenVisible(g));
  ASSERT_EQ(g.core.InvRowItems[2], slot);
  g.core.SelectedRow = 2;
  g.rng.Script({0.1f});
  InvscreenKeyDown(g, kEnter, 0);
  EXPECT_FALSE(InvscreenVisible(g));
  EXPECT_EQ(g.core.PendingAction, "Recharge");
  EXPECT_EQ(g.items.AuxItemPos, slot);
  EXPECT_EQ(g.items.OtherItem.Kind, kWand);
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 3);
  EXPECT_EQ(watch.seen, std::vector<std::string>{"2400 pp50 s2"});
  EXPECT_EQ(p.PP(), 45);
}

// A recharge recorded through the inventory's choice plays back to the same
// wand, mana and reload.
TEST(RechargeReplay, ARecordedRechargePlaysBackTheSame) {
  const auto lay = [](RechargeWorld& t) {
    t.g.ui.GameRunning = -1;
    t.Stow(kStone);
    return t.Stow(kWand, kUncursed, 2);
  };
  RechargeWorld play;
  const Integer slot = lay(play);
  play.g.core.DemoMode = 1;
  UseAbility(play.g, kRecharge, 0);
  play.g.core.SelectedRow = 2;
  InvscreenKeyDown(play.g, kEnter, 0);
  ASSERT_EQ(play.watch.seen.size(), 1u);
  std::vector<Byte> records = play.g.core.DemoChannel;
  records.push_back(254);

  RechargeWorld watch;
  ASSERT_EQ(lay(watch), slot);
  watch.g.core.DemoSpeed = 1.0f;
  watch.g.core.SyntheticKey = 0;
  watch.g.settings.FlyDelay = 0;
  watch.g.core.DemoMode = 2;
  watch.g.core.DemoPause = 0;
  watch.g.core.DemoIn.Open(records);
  PlayDemo(watch.g);
  EXPECT_FALSE(watch.Says("Ошибка в демке")) << watch.Text();
  EXPECT_EQ(watch.p.Pack.Slot(slot), play.p.Pack.Slot(slot));
  EXPECT_EQ(watch.p.PP(), play.p.PP());
  EXPECT_EQ(watch.At(kRecharge).State, play.At(kRecharge).State);
  EXPECT_EQ(watch.watch.seen, play.watch.seen);
}

// ---- The book's casting page ----

struct BookWorld : RechargeWorld {
  BookWorld() {
    g.ui.GameRunning = -1;
    g.core.ClearMsgPending = 0;
    g.window->LayOutAbilityConsole();
  }
};

struct BookCastTest : ::testing::Test, BookWorld {};

// The ability opens the pack; the book chosen there opens its page for
// casting, with its two help lines kept out of the log, and no time or mana
// is spent.
TEST_F(BookCastTest, OpensTheBooksPageForCasting) {
  ItemRecord b = test::PlainItem(kSpellBook);
  b.Charges = 40;
  Stow(kStone);
  const Integer slot = p.Pack.AddItem(g, b, kMainPile);
  g.rng.Script({0.0f, 0.0f});  // the spell's roll
  UseAbility(g, kBookCast, 0);
  ASSERT_EQ(g.core.PendingAction, "1BookCast");
  ASSERT_EQ(g.core.InvRowItems[2], slot);
  g.core.SelectedRow = 2;
  ClearLogFile();
  InvscreenKeyDown(g, kEnter, 0);
  const UiState::ConsoleTable& con = g.ui.Con;
  EXPECT_EQ(con.Mode, con::kBookPage);
  EXPECT_EQ(con.ItemP, slot);
  EXPECT_TRUE(con::Visible(g));
  EXPECT_EQ(g.items.AuxItemPos, slot);
  EXPECT_EQ(g.items.WorkKind, g.items.Kind(kSpellBook));
  EXPECT_EQ(con::ColVal(g, 1), kRecharge);
  EXPECT_TRUE(Says("|yA..S |q - прочитать заклинание")) << Text();
  EXPECT_TRUE(Says("|yShift + A..S |q - информация о заклинании")) << Text();
  EXPECT_FALSE(Logged("заклинани"));
  EXPECT_TRUE(watch.seen.empty());
  EXPECT_EQ(p.PP(), 50);
  EXPECT_EQ(p.Pack.Slot(slot).Charges, 40);
}

// A letter on the page casts the book's spell: recharging from the book
// costs half its mana (5 to 2) and wears the book by 4 x its level, with
// no reload.
TEST_F(BookCastTest, ALetterCastsFromTheBookAtHalfManaWithWear) {
  SetAtr(kAtrIN, 20);
  p.Level = 10;
  g.items.ItemKindTable[kWand].Level = 1;  // a chance above 1
  ItemRecord b = test::PlainItem(kSpellBook);
  b.Charges = 40;
  const Integer book = p.Pack.AddItem(g, b, kMainPile);
  const Integer wand = Stow(kWand, kBlessed, 0);
  Choose(book);
  Call("BookCast", kBookCast);
  g.rng.Script({0.0f, 0.0f});
  con::UserControl_KeyDown(g, kLetterA, 0);
  EXPECT_FALSE(con::Visible(g));
  ASSERT_EQ(g.core.PendingAction, "1Recharge");
  ASSERT_EQ(g.core.InvRowItems[2], wand);
  g.core.SelectedRow = 2;
  InvscreenKeyDown(g, kEnter, 0);
  EXPECT_TRUE(Says("Тебе удалось зарядить жезл.")) << Text();
  EXPECT_GE(p.Pack.Slot(wand).Charges, 2);
  EXPECT_EQ(p.PP(), 48);
  EXPECT_EQ(p.Pack.Slot(book).Charges, 32);
  EXPECT_EQ(At(kRecharge).State, 2);
  EXPECT_EQ(watch.seen, std::vector<std::string>{"2400 pp50 s2"});
}

// Only a spell book from the pack has a page; anything else is refused and
// the console stays as it was.
TEST(BookCastRefusal, AnythingButASpellBookFromThePackOrOneNotPaidFor) {
  const struct {
    const char* name;
    Integer kind;
    Integer view;
    Integer status = 0;
    const char* says = " Это не книга заклинаний!";
  } cases[] = {
      {"a potion", kPotion, kInvPack},
      {"a book read for its effect", kManual, kInvPack},
      {"a scroll whose member is the book page's", kOddScroll, kInvPack},
      {"a spell book chosen in the equipment view", kSpellBook, kInvEquipment},
      {"a shop's spell book not paid for", kSpellBook, kInvPack, kItemUnpaid, " Сначала купи это!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BookWorld t;
    const Integer slot = t.Stow(c.kind, kUncursed, 0, c.status);
    t.Choose(slot, c.view);
    const Byte mode = t.g.ui.Con.Mode;
    t.Call("BookCast", kBookCast);
    EXPECT_EQ(t.Text(), c.says);
    EXPECT_EQ(t.g.ui.Con.Mode, mode);
    EXPECT_FALSE(con::Visible(t.g));
    EXPECT_TRUE(t.watch.seen.empty());
    EXPECT_EQ(t.p.PP(), 50);
  }
}

}  // namespace
}  // namespace mv
