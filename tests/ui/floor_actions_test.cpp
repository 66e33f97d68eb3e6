#include "ui/floor_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/game.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/spawn.h"
#include "support/furnished_level.h"
#include "support/own_window.h"
#include "content/level_file.h"
#include "world/map_actions.h"

namespace mv {
namespace {

using test::CostList;

constexpr int kKeySpace = 32;
constexpr Integer kBlade = 5;   // a plain item kind
constexpr Integer kHerb = 132;  // a herb kind
constexpr int kSkillHerb = 21;

// Counts the view's redraws and keeps the last corner asked for.
class CountingWindow final : public WindowLink {
 public:
  void DrawView(Integer left, Integer top) override {
    ++draws;
    this->left = left;
    this->top = top;
  }
  void UpdateStatusBar() override {}
  int draws = 0;
  Integer left = 0;
  Integer top = 0;
};

// The map-actions world with a pack, priced items and a window that counts
// its redraws.
struct FloorWorld : test::MapWorld {
  CountingWindow* window = nullptr;

  FloorWorld() {
    p.Pack.SetCapacity(kPackCapacity);
    g.records.MaterialTable[1].PriceFactor = 1.0f;
    ItemKind& blade = g.items.ItemKindTable[kBlade];
    blade.Name1 = "кинжал";
    blade.Price = 100;
    blade.Identified = 1;
    ItemKind& herb = g.items.ItemKindTable[kHerb];
    herb.Name1 = "мята";
    herb.UnidName1 = "травка";
    herb.ItemClass = kClassFood;
    window = test::UseOwnWindow<CountingWindow>(g);
  }

  // What the field showed when a more-prompt waited, before the prompt
  // cleared it.
  std::string shown;
  void AnswerMore() {
    fe.PushAction([this] { shown += Text(); });
    fe.PushKey(kKeySpace);
  }
  bool Showed(const std::string& s) const { return shown.find(Plain(s)) != std::string::npos; }

  Integer Key(const char* binding) const { return g.settings.KeyBinding(binding); }
  void Do(const char* binding) { SomeActions(g, Key(binding)); }
  MapCell& Here() { return w.Cell(p.X, p.Y); }
  ItemRecord Blade(Integer status = 0, Long count = 1) {
    ItemRecord it = test::PlainItem(kBlade, count);
    it.Blessing = kUncursed;
    it.StatusBits = status;
    return it;
  }
  void PutHere(const ItemRecord& it) { PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), it, 0); }
  // The pack's items, in order.
  std::vector<ItemRecord> PackItems() const {
    std::vector<ItemRecord> out;
    Integer i = p.Pack.FIP;
    for (int n = 0; i != 0 && n < 100; ++n) {
      out.push_back(p.Pack.Slot(i));
      i = p.Pack.NextLink(i);
    }
    return out;
  }
  // Fills the pack to the last slot with items nothing stacks onto.
  void FillPack() {
    p.Pack.SetCapacity(3);
    for (Integer n = 1; n <= 3; ++n) {
      ItemRecord it = test::PlainItem(static_cast<Integer>(200 + n));
      ASSERT_NE(p.Pack.AddItem(g, it, kMainPile), 0);
    }
    ASSERT_EQ(p.Pack.FreeItem(), 0);
  }
  void Plant(Integer value, Integer state, Integer health) {
    MapCell& c = Here();
    c.Feature = kFeaturePlant;
    c.Param1 = kHerb;
    c.Param2 = value;
    c.Param3 = state;
    c.Param4 = health;
  }
  void SetHerbSkill(Single level) { g.records.SkillTable[kSkillHerb].Level = level; }
};

struct FloorActionsTest : ::testing::Test, FloorWorld {};

// The only item of a pile, a whole stack of it, goes into the pack at once:
// the cell's pile is emptied, the view redrawn around the player, and no time
// passes.
TEST(FloorActionsPickUp, TheLastItemOfAPileIsPickedUpWithoutTime) {
  const struct {
    Byte gender;
    Long count;
    const char* says;
  } cases[] = {{0, 1, "Ты поднял |l"}, {1, 1, "Ты подняла |l"}, {0, 3, "Ты поднял |l"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gender) + "/" + std::to_string(c.count));
    FloorWorld t;
    t.p.Gender = c.gender;
    t.PutHere(t.Blade(0, c.count));
    t.Fresh();
    t.window->draws = 0;
    t.Here().SeenItem = 99;
    const auto drawsBefore = t.g.rng.Draws();
    t.Do("PickUp");
    EXPECT_EQ(t.Here().Pile, 0);
    ASSERT_EQ(t.PackItems().size(), 1u);
    EXPECT_EQ(t.PackItems()[0].Kind, kBlade);
    EXPECT_EQ(t.PackItems()[0].Count, c.count);
    EXPECT_EQ(t.g.items.CurItem.Count, c.count);
    EXPECT_TRUE(t.Logged(c.says + ItemTitle(t.g, t.g.items.CurItem) + "|q."));
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.window->draws, 1);
    EXPECT_EQ(t.window->left, t.p.X - 8);
    EXPECT_EQ(t.window->top, t.p.Y - 8);
    EXPECT_EQ(t.Here().SeenItem, -1);  // the cell is remembered empty
    EXPECT_EQ(t.g.rng.Draws(), drawsBefore);
  }
}

// Unpaid shop goods are asked about: bought when the money reaches the price
// (to the last coin), otherwise left on the floor as they were.
TEST(FloorActionsBuy, TheUnpaidItemIsBoughtOrLeft) {
  const struct {
    const char* name;
    Long moneyOverPrice;  // the player's money less the price
    int answer;
    bool bought;
    const char* says;
  } cases[] = {
      {"money equal to the price, yes", 0, test::kKeyY, true, ""},
      {"more money than the price, yes", 50, test::kKeyY, true, ""},
      {"one coin short, yes", -1, test::kKeyY, false, "У тебя мало денег!"},
      {"enough money, no", 0, test::kKeyN, false, ""},
      {"one coin short, no: nothing said", -1, test::kKeyN, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld t;
    const ItemRecord unpaid = t.Blade(kItemUnpaid);
    const Long price = ItemPrice(t.g, unpaid);
    ASSERT_GT(price, 0);
    t.p.Money(price + c.moneyOverPrice);
    t.PutHere(unpaid);
    const Integer pile = t.Here().Pile;
    t.Fresh();
    t.fe.PushKey(c.answer);
    t.Do("PickUp");
    EXPECT_TRUE(t.Says("Стоит " + std::to_string(price) + "$, купишь?")) << t.Text();
    EXPECT_EQ(t.g.core.InputState, kInputIdle);
    EXPECT_TRUE(t.Costs().empty());
    if (*c.says != '\0') {
      EXPECT_TRUE(t.Says(c.says)) << t.Text();
      EXPECT_TRUE(t.Logged(c.says));
    } else {
      EXPECT_FALSE(t.Says("У тебя мало денег!"));
    }
    if (c.bought) {
      EXPECT_EQ(t.p.Money(), c.moneyOverPrice);
      EXPECT_EQ(t.Here().Pile, 0);
      ASSERT_EQ(t.PackItems().size(), 1u);
      EXPECT_EQ(t.PackItems()[0].StatusBits & kItemUnpaid, 0);
      EXPECT_TRUE(t.Says("Ты поднял"));
    } else {
      EXPECT_EQ(t.p.Money(), price + c.moneyOverPrice);
      EXPECT_EQ(t.Here().Pile, pile);
      EXPECT_EQ(t.g.piles.FloorPiles.Slot(pile).StatusBits, kItemUnpaid);
      EXPECT_TRUE(t.PackItems().empty());
      EXPECT_FALSE(t.Says("Ты поднял"));
    }
  }
}

// Buying makes a kind known whose state is 2 or 4; the other states stay,
// and an item that is not bought changes no kind.
TEST(FloorActionsBuy, BuyingIdentifiesTheKind) {
  const struct {
    Byte before;
    bool unpaid;
    Byte after;
  } cases[] = {{0, true, 0}, {1, true, 1}, {2, true, 1}, {3, true, 3}, {4, true, 1}, {2, false, 2}, {4, false, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + (c.unpaid ? " bought" : " picked up"));
    FloorWorld t;
    t.g.items.ItemKindTable[kBlade].Identified = c.before;
    const ItemRecord it = t.Blade(c.unpaid ? kItemUnpaid : 0);
    t.p.Money(ItemPrice(t.g, it));
    t.PutHere(it);
    if (c.unpaid) t.fe.PushKey(test::kKeyY);
    t.Do("PickUp");
    EXPECT_EQ(t.Here().Pile, 0);
    EXPECT_EQ(t.g.items.ItemKindTable[kBlade].Identified, c.after);
  }
}

// What the pack cannot take stays on the floor as it was: nothing is asked,
// nothing paid, and a full pack still takes what stacks onto its items.
TEST(FloorActionsFullPack, APickUpThePackCannotTakeChangesNothing) {
  const struct {
    const char* name;
    Integer status;
    bool stacks;  // the pack holds a matching item
    bool taken;
  } cases[] = {
      {"a plain item", 0, false, false},
      {"unpaid goods: not even asked", kItemUnpaid, false, false},
      {"an item that joins a stack", 0, true, true},
      {"bought goods that join a stack", kItemUnpaid, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld t;
    t.FillPack();
    if (c.stacks) {
      // The last slot holds what the bought or found blade becomes.
      const Integer last = t.p.Pack.NextLink(t.p.Pack.NextLink(t.p.Pack.FIP));
      t.p.Pack.Remove(t.g, last, -1);
      t.PutHere(t.Blade());
      const ItemRecord mine = t.g.piles.FloorPiles.GetItem(t.g, t.Here().Pile);  // known as a picked one is
      t.g.piles.FloorPiles.Remove(t.g, t.Here().Pile, -1);
      ASSERT_NE(t.p.Pack.AddItem(t.g, mine, kMainPile), 0);
      ASSERT_EQ(t.p.Pack.FreeItem(), 0);
    }
    const ItemRecord it = t.Blade(c.status);
    const Long money = ItemPrice(t.g, it) + 10;
    t.p.Money(money);
    t.PutHere(it);
    const Integer pile = t.Here().Pile;
    const std::vector<ItemRecord> before = t.PackItems();
    t.Fresh();
    if (c.status != 0 && c.taken) t.fe.PushKey(test::kKeyY);
    t.Do("PickUp");
    EXPECT_TRUE(t.Costs().empty());
    if (c.taken) {
      EXPECT_EQ(t.Here().Pile, 0);
      EXPECT_EQ(t.PackItems().size(), before.size());
      EXPECT_EQ(t.PackItems().back().Count, 2);
      EXPECT_FALSE(t.Says("Тебе некуда это положить."));
    } else {
      EXPECT_TRUE(t.Says("Тебе некуда это положить.")) << t.Text();
      EXPECT_FALSE(t.Says("Стоит"));
      EXPECT_FALSE(t.Says("Ты поднял"));
      EXPECT_EQ(t.Here().Pile, pile);
      // Only what the player learnt by handling it may have grown.
      ItemRecord now = t.g.piles.FloorPiles.Slot(pile);
      EXPECT_EQ(now.Known & it.Known, it.Known);
      now.Known = it.Known;
      EXPECT_EQ(now, it);
      EXPECT_EQ(t.p.Money(), money);
      EXPECT_EQ(t.PackItems(), before);
    }
  }
}

// An empty cell and a withered plant give nothing (several items and the
// drop open the inventory window: its own tests).
TEST_F(FloorActionsTest, TheOtherPickUpsAndTheDrop) {
  const struct {
    const char* name;
    const char* binding;
    int items;
    Integer feature;
    const char* says;
    bool logged;
  } cases[] = {
      {"nothing here", "PickUp", 0, 0, "Тут ничего нет.", false},
      {"nothing but a door", "PickUp", 0, kFeatureOpenDoor, "Тут ничего нет.", false},
      {"a withered plant", "PickUp", 0, 33, "Это растение уже завяло!", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld t;
    for (int i = 0; i < c.items; ++i) t.PutHere(test::PlainItem(static_cast<Integer>(kBlade + i)));
    t.Here().Feature = c.feature;
    const MapCell before = t.Here();
    t.Fresh();
    t.Do(c.binding);
    EXPECT_TRUE(t.Says(c.says)) << t.Text();
    EXPECT_EQ(t.Logged(c.says), c.logged);
    EXPECT_EQ(t.Here().Pile, before.Pile);
    EXPECT_EQ(t.Here().Feature, before.Feature);
    EXPECT_EQ(t.Here().Param4, before.Param4);
    EXPECT_TRUE(t.PackItems().empty());
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.g.core.InputState, kInputIdle);
  }
}

// Codes that are not one of the four bindings do nothing; the four are
// read from the settings, so a rebound key works and the old one is inert.
TEST_F(FloorActionsTest, OnlyTheFourBindingsAct) {
  PutHere(Blade());
  for (Integer code : {Integer{0}, Integer{12}, Integer{-1}, Integer{32767}, Key("Kick")}) {
    SCOPED_TRACE(code);
    Fresh();
    SomeActions(g, code);
    EXPECT_EQ(Text(), "");
    EXPECT_NE(Here().Pile, 0);
  }
  const Integer old = Key("PickUp");
  g.settings.SetKeyBinding("PickUp", 71);
  SomeActions(g, old);
  EXPECT_NE(Here().Pile, 0);
  SomeActions(g, 71);
  EXPECT_EQ(Here().Pile, 0);
}

// The blessing of a known plant's herb: weights |23 - 3 Int(value + L)|, 20
// and |3 Int(L - value + 12)|, L the harvesting skill's real level.  Each
// case draws just below and above the first weight's end, then the second's.
TEST(FloorActionsHarvest, TheBlessingWeights) {
  const struct {
    const char* name;
    Single skill;
    Integer value;
    Long w0, w2;
  } cases[] = {
      {"level 0, value 0", 0.0f, 0, 23, 36},
      {"a real level", 2.5f, 1, 14, 39},
      {"the first weight turned positive", 0.0f, 10, 7, 6},
      {"the last weight turned positive", 0.0f, 20, 37, 24},
      {"just under a whole level", 0.99f, 0, 23, 36},
  };
  for (const auto& c : cases) {
    const Long total = c.w0 + 20 + c.w2;
    const struct {
      Long roll;  // 1..total
      Byte blessing;
    } rolls[] = {{c.w0, kCursed}, {c.w0 + 1, kUncursed}, {c.w0 + 20, kUncursed}, {c.w0 + 21, kBlessed}};
    for (const auto& r : rolls) {
      SCOPED_TRACE(std::string(c.name) + ", roll " + std::to_string(r.roll));
      FloorWorld t;
      t.SetHerbSkill(c.skill);
      t.Plant(c.value, 30, 300);
      t.Fresh();
      const Single draw = (static_cast<Single>(r.roll) - 0.5f) / static_cast<Single>(total);
      t.g.rng.Script({draw, 0.5f, 0.5f, 0.5f});  // the blessing, the herb's two values, the health
      t.Do("PickUp");
      EXPECT_TRUE(t.g.rng.ScriptEmpty());
      ASSERT_EQ(t.PackItems().size(), 1u);
      const ItemRecord herb = t.PackItems()[0];
      EXPECT_EQ(herb.Kind, kHerb);
      EXPECT_EQ(herb.Count, 1);
      EXPECT_EQ(herb.Blessing, r.blessing);
      EXPECT_EQ(herb.Known & 15, 15);
      EXPECT_EQ(herb.StatusBits, 0);
      EXPECT_TRUE(t.Says("Ты собрал урожай с растения.")) << t.Text();
      EXPECT_FALSE(t.Says("успортил"));
    }
  }
}

// A plant nobody identified gives a cursed herb with nothing known, whatever
// the blessing draw says; its health pays 80, and 150 more with a message
// when the clumsy draw is below 0.6.  Every harvest then costs
// Int(draw * 50 + 44 - 2 L), wrapping as the 16-bit health it is, and a plant
// below 40 withers.  No time passes and the view is not redrawn.
TEST(FloorActionsHarvest, TheHerbAndThePlantsHealth) {
  const struct {
    const char* name;
    Integer state;  // 30 known
    Single skill;
    Integer health;
    std::vector<Single> draws;  // after the blessing and the herb's two
    Integer after;
    bool spoilt;
  } cases[] = {
      {"known: one loss", 30, 0.0f, 200, {0.5f}, 131, false},
      {"known, the real level counts", 30, 0.3f, 200, {0.0f}, 157, false},
      {"known, a skilled hand heals", 30, 40.0f, 200, {0.0f}, 236, false},
      {"known: 40 left stays", 30, 0.0f, 109, {0.5f}, 40, false},
      {"known: 39 left withers", 30, 0.0f, 108, {0.5f}, 39, false},
      {"unknown, careful", 0, 0.0f, 400, {0.6f, 0.5f}, 251, false},
      {"unknown, clumsy", 0, 0.0f, 400, {0.59f, 0.5f}, 101, true},
      {"identification under way is unknown", 29, 0.0f, 400, {0.9f, 0.0f}, 276, false},
      {"unknown, clumsy: withers", 0, 0.0f, 300, {0.1f, 0.5f}, 1, true},
      {"health wraps as 16 bits", 30, 50.0f, 32767, {0.5f}, -32738, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld t;
    t.p.Gender = 1;
    t.SetHerbSkill(c.skill);
    t.Plant(0, c.state, c.health);
    t.Fresh();
    t.window->draws = 0;
    t.g.rng.Script({0.99f, 0.5f, 0.5f});  // blessed, were the plant known
    for (Single d : c.draws) t.g.rng.Script({d});
    t.Do("PickUp");
    EXPECT_TRUE(t.g.rng.ScriptEmpty());
    ASSERT_EQ(t.PackItems().size(), 1u);
    const ItemRecord herb = t.PackItems()[0];
    if (c.state == 30) {
      EXPECT_EQ(herb.Blessing, kBlessed);
      EXPECT_EQ(herb.Known & 15, 15);
    } else {
      EXPECT_EQ(herb.Blessing, kCursed);
      EXPECT_EQ(herb.Known & (kKnowKind | kKnowBlessing), 0);
    }
    EXPECT_EQ(t.Here().Param4, c.after);
    EXPECT_EQ(t.Here().Feature, c.after < 40 ? 33 : kFeaturePlant);
    EXPECT_EQ(t.Says("Своими небрежными действиями ты успортила растение."), c.spoilt) << t.Text();
    EXPECT_TRUE(t.Says("Ты собрала урожай с растения."));
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.window->draws, 0);
  }
}

// A herb the pack cannot take is left on the player's cell.
TEST_F(FloorActionsTest, AHerbForAFullPackFallsOnTheCell) {
  FillPack();
  const std::vector<ItemRecord> before = PackItems();
  Plant(0, 30, 300);
  g.rng.Script({0.99f, 0.5f, 0.5f, 0.5f});
  Do("PickUp");
  EXPECT_TRUE(Says("Тебе некуда это положить.")) << Text();
  EXPECT_EQ(PackItems(), before);
  ASSERT_NE(Here().Pile, 0);
  const ItemRecord herb = g.piles.FloorPiles.Slot(Here().Pile);
  EXPECT_EQ(herb.Kind, kHerb);
  EXPECT_EQ(herb.Blessing, kBlessed);
  EXPECT_EQ(g.piles.FloorPiles.CalcItems(Here().Pile), 1);
  EXPECT_EQ(Here().Param4, 231);
}

// The world map: the anthill's cell reveals its entrance every time it is
// searched; any other cell finds nothing.  Neither spends time; both redraw.
TEST(FloorActionsSearch, OnTheWorldMap) {
  const struct {
    const char* name;
    Integer x, y;
    Byte gender;
    const char* says;
    bool logged;
    bool reveals;
  } cases[] = {
      {"the anthill", 37, 33, 0, "Ты обнаружил вход в огромный муравейник!", true, true},
      {"the anthill, found by a woman", 37, 33, 1, "Ты обнаружила вход в огромный муравейник!", true, true},
      {"beside it", 36, 33, 0, "Ты внимательно осмотрелся.", false, false},
      {"the other way round", 33, 37, 1, "Ты внимательно осмотрелась.", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld t;
    t.w.Allocate(79, 59, 5);
    t.w.CurBranch = 1;
    t.w.CurDepth = 99;
    t.p.Gender = c.gender;
    t.p.Place(c.x, c.y);
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(time);
      t.Here().Terrain = 5;
      t.Here().Feature = 0;
      t.Here().SeenTerrain = -7;
      t.Fresh();
      t.window->draws = 0;
      t.shown.clear();
      if (c.reveals) t.AnswerMore();  // the more-prompt after the find
      t.Do("Search");
      EXPECT_TRUE(c.reveals ? t.Showed(c.says) : t.Says(c.says)) << t.Text();
      EXPECT_EQ(t.Logged(c.says), c.logged);
      EXPECT_EQ(t.Here().Terrain, c.reveals ? 68 : 5);
      EXPECT_EQ(t.Here().Feature, c.reveals ? -5 : 0);
      EXPECT_EQ(t.Here().SeenTerrain, t.w.TerrainTable[t.Here().Terrain].Tile);
      EXPECT_TRUE(t.Costs().empty());
      EXPECT_GE(t.window->draws, 1);
      EXPECT_EQ(t.window->left, c.x - 8);
      EXPECT_EQ(t.g.core.InputState, kInputIdle);
    }
  }
}

// Elsewhere the search looks hard at the eight neighbours and spends 1300:
// a draw the passive look would miss finds the cache.
TEST_F(FloorActionsTest, SearchElsewhereSpends1300) {
  MapCell& cache = w.Cell(21, 14);
  cache.Feature = -2;
  Fresh();
  g.rng.Script({0.05f});
  AnswerMore();  // the find's
  Do("Search");
  EXPECT_TRUE(Showed("Ты внимательно осмотрелся. Ты обнаружил тайник в стене!")) << shown;
  EXPECT_FALSE(Logged("Ты внимательно осмотрелся."));
  EXPECT_TRUE(Logged("Ты обнаружил тайник в стене!"));
  EXPECT_EQ(cache.Feature, 10);
  EXPECT_EQ(Costs(), CostList({1300}));
}

// A confused player cannot search, on the world map or off it.
TEST(FloorActionsSearch, TheConfusedCannotSearch) {
  for (bool worldMap : {false, true}) {
    SCOPED_TRACE(worldMap);
    FloorWorld t;
    if (worldMap) {
      t.w.Allocate(79, 59, 5);
      t.w.CurBranch = 1;
      t.w.CurDepth = 99;
      t.p.Place(37, 33);
    }
    t.w.Cell(t.p.X + 1, t.p.Y).Feature = -2;
    t.p.GetEffect(EffectId::EffConfused, 5);
    t.Fresh();
    t.AnswerMore();
    const auto drawsBefore = t.g.rng.Draws();
    t.Do("Search");
    EXPECT_TRUE(t.Showed("Ты не можешь это делать в таком состоянии!")) << t.shown;
    EXPECT_TRUE(t.Logged("Ты не можешь это делать в таком состоянии!"));
    EXPECT_FALSE(t.Showed("осмотрел"));
    EXPECT_EQ(t.Here().Feature, 0);
    EXPECT_EQ(t.w.Cell(t.p.X + 1, t.p.Y).Feature, -2);
    EXPECT_TRUE(t.Costs().empty());
    EXPECT_EQ(t.g.rng.Draws(), drawsBefore);
  }
}

// The stairs key by the feature underfoot: the texts, and no move from a
// cell without stairs, nor to a place that cannot exist (branch 5 has no
// levels): stairs naming one are a fault of the map, told in red.
TEST(FloorActionsGoDown, TheTextsByFeature) {
  const struct {
    const char* name;
    Integer feature;
    Integer target;
    const char* says;
    bool bug;
  } cases[] = {
      {"stairs down", 12, 501, "Ты спустился вниз.", true},
      {"the other stairs down", 14, 501, "Ты спустился вниз.", true},
      {"stairs up", 13, 501, "Ты поднялся наверх.", true},
      {"the other stairs up", 15, 501, "Ты поднялся наверх.", true},
      {"an entrance says nothing", -5, 501, "", true},
      {"a plain floor", 0, 501, "Руками копать будешь?", false},
      {"a door", kFeatureOpenDoor, 501, "Руками копать будешь?", false},
      {"an edge exit is walked, not climbed", -4, 501, "Руками копать будешь?", false},
      {"stairs naming no level", 12, 0, "Ты спустился вниз.", true},
      {"stairs naming a depth past the last", 12, 2000, "Ты спустился вниз.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld t;
    MapCell& stairs = t.Here();
    stairs.Feature = c.feature;
    stairs.Param1 = c.target;
    stairs.Param2 = 1;
    t.Fresh();
    t.Do("GoDown");
    if (*c.says != '\0') {
      EXPECT_TRUE(t.Says(c.says)) << t.Text();
    }
    EXPECT_EQ(t.Says("BUG DETECTED!!! нет такого уровня: "), c.bug) << t.Text();
    if (c.feature == -5) {
      EXPECT_FALSE(t.Says("Ты "));
    }
    EXPECT_EQ(t.w.CurBranch, 2);
    EXPECT_EQ(t.w.CurDepth, 3);
    EXPECT_EQ(t.p.X, 20);
    EXPECT_EQ(t.p.Y, 15);
    EXPECT_EQ(t.w.Cell(20, 15).Occupant, kOccupantPlayer);
    EXPECT_TRUE(t.Costs().empty());
  }
}

// Stairs take the player to the level Param1 names, onto the cell Param3
// names, or with none onto the stairs there that lead back with entry Param2.
TEST(FloorActionsGoDown, TheStairsParameters) {
  const struct {
    const char* name;
    Integer arrival;
    Integer entry;
    Integer endX, endY;
  } cases[] = {
      {"onto the named cell", 1007, 5, 10, 7},
      {"onto the stairs of the entry", 0, 6, 30, 20},
      {"onto the stairs of the other entry", 0, 5, 4, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FloorWorld t;
    // Level 2/4 is stored first, with two stairs up back to 2/3.
    t.w.CurDepth = 4;
    for (const auto& [x, y, entry] : {std::tuple{30, 20, 6}, std::tuple{4, 9, 5}}) {
      MapCell& up = t.w.Cell(x, y);
      up.Feature = 13;
      up.Param1 = 203;
      up.Param2 = static_cast<Integer>(entry);
    }
    t.w.Cell(t.p.X, t.p.Y).Occupant = 0;
    ASSERT_TRUE(SaveLevel(t.g, LevelName(2, 4)));
    for (const auto& [x, y] : {std::pair{30, 20}, std::pair{4, 9}}) t.w.Cell(x, y) = t.w.Cell(1, 1);
    t.w.Cell(t.p.X, t.p.Y).Occupant = kOccupantPlayer;
    t.w.CurDepth = 3;
    MapCell& down = t.Here();
    down.Feature = 12;
    down.Param1 = 204;
    down.Param2 = c.entry;
    down.Param3 = c.arrival;
    t.Fresh();
    t.Do("GoDown");
    EXPECT_TRUE(t.Says("Ты спустился вниз.")) << t.Text();
    EXPECT_EQ(t.w.CurBranch, 2);
    EXPECT_EQ(t.w.CurDepth, 4);
    EXPECT_EQ(t.p.X, c.endX);
    EXPECT_EQ(t.p.Y, c.endY);
    EXPECT_EQ(t.w.Cell(c.endX, c.endY).Occupant, kOccupantPlayer);
    EXPECT_TRUE(t.Costs().empty());
  }
}

}  // namespace
}  // namespace mv
