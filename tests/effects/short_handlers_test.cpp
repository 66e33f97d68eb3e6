// The short-lived timed handlers, each row one handler and one case, fired
// as the clock fires them: the record due, another due behind it, one chunk
// of ticks.  Each row says what the firing leaves: the messages, the
// handler's own record (gone, or rewritten for its next pulse), and the
// state it changed.  The record behind always fires in the same chunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/monster.h"
#include "core/events.h"
#include "core/game.h"
#include "core/occupants.h"
#include "player/player.h"
#include "platform/text.h"
#include "support/growth_fixture.h"
#include "support/monster_record.h"

namespace mv {
namespace {

constexpr Integer kOgre = 3, kOwnStench = 106;
constexpr Integer kStinkTile = 140, kHazeTile = 128, kRootsTile = 132;

// A game of its own for one row: the player at (20, 15) on a level seen
// everywhere, a few monster kinds, and the record that follows the one
// under test.
struct Row : test::GrowthWorld {
  int behind = 0;
  std::uint64_t drawsBefore = 0;  // the generator's draws when the chunk began
  // Counts only the draws made while the events fire, because the test takes drawsBefore after the
  // row's setup.
  std::uint64_t Drawn() const { return g.rng.Draws() - drawsBefore; }
  Row() {
    // Clearing the flags also clears kCellOutOfView, so a row that needs an unseen cell must set
    // that flag again itself.
    for (MapCell& c : g.world.MapCells) c.Flags = 0;
    g.world.Cell(p.X, p.Y).Occupant = kOccupantPlayer;
    auto& kinds = g.content.MonsterKinds.kinds;
    // Sized to hold index 106, the highest kind used here; a row with a higher kind needs a larger
    // table.
    kinds.resize(kOwnStench + 1);
    kinds[kOgre].Names = {"огр", "огра", "огру", "огром", "огре"};
    kinds[kOgre].Size = 5;
    kinds[kOwnStench].Names = {"гнилец", "гнильца", "гнильцу", "гнильцом", "гнильце"};
    g.content.RelationTable[5][1] = 1;
    p.HPMax(500);
    p.HP(500);
    // The handler captures this Row, so a Row must stay where it was built and not be copied or
    // moved. It removes its own record, so a count of 1 means that it fired exactly once.
    g.effects.Events.Register("Behind", [this](Integer, Integer, Integer, Integer) {
      ++behind;
      RemoveSelf(g);
    });
  }
  Monster& Slot(int s) { return g.combat.MonsterSlots[static_cast<std::size_t>(s)]; }
  // A sturdy monster alone on its cell.
  Monster& Put(int s, Integer tip, Integer x, Integer y) {
    test::MonsterFields f;
    f.Tip = tip;
    f.X = x;
    f.Y = y;
    f.Fraction = 5;
    // Far more life than the strikes in these rows take, so a struck monster is still in its slot
    // when the row compares its HP with 1000.
    f.HPNow = f.HPMaxValue = 1000;
    Monster& m = LoadMonster(g, s, f);
    // The slot and the cell must agree: the record holds x and y, and the cell holds the slot
    // number. Putting a second monster on the same cell would overwrite the first one's number.
    g.world.Cell(x, y).Occupant = static_cast<Integer>(s);
    ++g.world.MonsterCount;
    return m;
  }
  Integer Overlay(Integer x, Integer y) { return g.world.Cell(x, y).Overlay; }
  // Every cell within one step of (x, y) shows `tile`.
  bool Around(Integer x, Integer y, Integer tile) {
    for (Integer dx = -1; dx <= 1; ++dx)
      for (Integer dy = -1; dy <= 1; ++dy)
        if (Overlay(x + dx, y + dy) != tile) return false;
    return true;
  }
};

// The handler's record after the chunk: its time, owner and first argument.
struct Left {
  Long time;
  Integer owner, arg1;
  // Comparing two std::optional<Left> values needs this operator, and an empty optional never
  // equals a filled one.
  bool operator==(const Left&) const = default;
};
// GoogleTest finds this printer through the namespace of its argument, so it has to stay beside
// Left; without it a failed comparison would show raw bytes.
[[maybe_unused]] void PrintTo(const Left& l, std::ostream* os) {
  *os << "{time " << l.time << " owner " << l.owner << " arg1 " << l.arg1 << "}";
}

struct Case {
  const char* what;
  const char* name;
  Integer queue;
  // These four fields are passed to AddEvent as they stand, and their meaning depends on the
  // handler. PutEffect's owner is -1 for the player or a monster's slot, while Rvota's is the
  // satiety lost. Stink, FieryHaze and Ent keep the pulses left in owner, the radius in arg1 and
  // the centre in arg2 as x * 100 + y, so 2115 is (21, 15).
  Integer owner, arg1, arg2, arg3;
  std::function<void(Row&)> before;
  // The whole log in order, compared exactly; an empty list demands that the firing says nothing.
  std::vector<std::string> log;
  std::optional<Left> left;  // nullopt: the record is gone
  std::function<void(Row&)> check;
};

const auto kNothing = [](Row&) {};

TEST(ShortHandlers, EachFiresAsItsRulesSay) {
  const int kConfused = EffectId::EffConfused, kPoisoned = EffectId::EffPoisoned, kSpeed = EffectId::EffSpeed;
  const int kSphere = EffectId::EffElectricSphere, kEntangled = EffectId::EffEntangled;
  const Case cases[] = {
      // ---- The ends of timed effects: the record goes first. ----
      {"PutEffect ends the player's effect through the player's Effect", "PutEffect", kGlobalQueue, -1, kConfused, -1, 0,
       [](Row& r) { r.p.GetEffect(kConfused, 1); }, {"|cПеред глазами больше не двоится."}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.p.GetEffect(kConfused), 0); }},
      {"PutEffect calls the Effect of whatever the slot now holds", "PutEffect", kLevelQueue, 5,
       EffectId::EffSummonTimer, 4, 0, [](Row& r) { r.Put(5, kOgre, 30, 20); }, {}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.Slot(5).GetEffect(EffectId::EffSummonTimer), 4); }},
      {"RemSpeed brings the player's speed change back to nothing", "RemSpeed", kGlobalQueue, -1, 0, 0, 0,
       [](Row& r) { r.p.GetEffect(kSpeed, -30); }, {"|cТвоя скорость становится нормальной."}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.p.GetEffect(kSpeed), 0); }},
      {"RemSpeed on a monster says nothing", "RemSpeed", kLevelQueue, 5, 0, 0, 0,
       [](Row& r) { r.Put(5, kOgre, 30, 20).Effect(kSpeed, 25, 0, 0); }, {}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.Slot(5).GetEffect(kSpeed), 0); }},
      {"RemSpeed on a slot of kind 0 only goes", "RemSpeed", kLevelQueue, 5, 0, 0, 0,
       [](Row& r) {
         // The speed change is given while the slot still has a kind, and the kind is zeroed
         // afterwards. The 25 must survive, which shows that the handler left the slot alone.
         r.Put(5, kOgre, 30, 20).Effect(kSpeed, 25, 0, 0);
         r.Slot(5).Tip = 0;
       },
       {}, std::nullopt, [](Row& r) { EXPECT_EQ(r.Slot(5).GetEffect(kSpeed), 25); }},
      {"RemRes lowers the player's resistance", "RemRes", kGlobalQueue, -1, 5, 14, 0,
       [](Row& r) { r.p.Res(5, 20); }, {}, std::nullopt, [](Row& r) { EXPECT_EQ(r.p.Res(5), 6); }},
      {"RemRes lowers a monster's resistance", "RemRes", kGlobalQueue, 7, 3, 9, 0,
       [](Row& r) { r.Put(7, kOgre, 30, 20).Res(3, 10); }, {}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.Slot(7).Res(3), 1); }},
      {"RemRes naming no resistance only goes", "RemRes", kGlobalQueue, -1, 11, 14, 0, kNothing, {}, std::nullopt,
       [](Row& r) {
         // 11 is one past the last resistance. Reading all ten shows that the bad number did not
         // land on a neighbouring entry.
         for (int i = 1; i <= 10; ++i) EXPECT_EQ(r.p.Res(i), 0) << i;
       }},
      {"RemRes of nobody only goes", "RemRes", kGlobalQueue, 121, 5, 14, 0, kNothing, {}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.p.Res(5), 0); }},
      {"RemResSpc lowers the player's special resistance", "RemResSpc", kGlobalQueue, -1, 4, 40, 0,
       [](Row& r) { r.p.ResSpc(4, 50); }, {}, std::nullopt, [](Row& r) { EXPECT_EQ(r.p.ResSpc(4), 10); }},
      {"RemResSpc naming no special resistance only goes", "RemResSpc", kGlobalQueue, -1, 7, 40, 0, kNothing, {},
       std::nullopt,
       [](Row& r) {
         for (int i = 1; i <= 6; ++i) EXPECT_EQ(r.p.ResSpc(i), 0) << i;
       }},
      {"RemBrand gives the right hand's weapon its affixes back", "RemBrand", kGlobalQueue, 0, 3, 7, 0,
       [](Row& r) {
         // The blade starts with affixes 40 and 54, unlike the 3 and 7 carried by the record, so
         // the check can tell restored values from untouched ones.
         ItemRecord sword;
         sword.Kind = 12;
         sword.Count = 1;
         sword.Prefix = 40;
         sword.Suffix = 54;
         r.p.SetEquip(kEquipRightHand, sword);
       },
       {"Твоё оружие вернулось в нормальное состояние."}, std::nullopt,
       [](Row& r) {
         EXPECT_EQ(r.p.GetEquip(kEquipRightHand).Prefix, 3);
         EXPECT_EQ(r.p.GetEquip(kEquipRightHand).Suffix, 7);
       }},
      {"RemBrand with an empty right hand only goes", "RemBrand", kGlobalQueue, 0, 3, 7, 0, kNothing, {}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.p.GetEquip(kEquipRightHand).Kind, 0); }},

      // ---- The delayed one-shot effects ----
      {"Rvota on a player who is not poisoned only costs satiety", "Rvota", kGlobalQueue, 300, 0, 0, 0,
       [](Row& r) { r.p.Hunger(1000 - r.p.Hunger()); }, {"Тебя внезапно вырвало."}, std::nullopt,
       [](Row& r) {
         EXPECT_EQ(r.p.Hunger(), 700);
         // Without a poison the handler must not draw at all, or the random sequence would shift
         // for whatever follows.
         EXPECT_EQ(r.Drawn(), 0u);
       }},
      {"Rvota shortens a poison by 11 to 30", "Rvota", kGlobalQueue, 300, 0, 0, 0,
       [](Row& r) {
         // Hunger with an argument adds to the current value, so passing the difference brings
         // satiety to exactly 1000 wherever it began. The handler then takes 300, leaving 700.
         r.p.Hunger(1000 - r.p.Hunger());
         r.p.GetEffect(kPoisoned, 50);
         // A draw of 0.5 over the 20 values from 11 to 30 gives 11 + 10 = 21, and the poison falls
         // from 50 to 29.
         r.g.rng.Script({0.5f});  // 21
       },
       {"Тебя внезапно вырвало."}, std::nullopt,
       [](Row& r) {
         EXPECT_EQ(r.p.Hunger(), 700);
         EXPECT_EQ(r.p.GetEffect(kPoisoned), 29);
         EXPECT_TRUE(r.g.rng.ScriptEmpty());
       }},
      {"RaiseAtr raises the attribute's base with its own line", "RaiseAtr", kGlobalQueue, 3, 2, 0, 0, kNothing,
       {"|bТвои движения становятся более чёткими."}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.p.Atr(3, 2), 2); }},
      {"RaiseAtr naming no attribute only goes, with no line at all", "RaiseAtr", kGlobalQueue, 8, 1, 0, 0, kNothing,
       {}, std::nullopt,
       [](Row& r) {
         for (int a = 0; a < 8; ++a) EXPECT_EQ(r.p.Atr(a, 2), 0) << a;
       }},
      {"RaiseAtr below the attributes only goes", "RaiseAtr", kGlobalQueue, -1, 1, 0, 0, kNothing, {}, std::nullopt,
       kNothing},
      {"ReloadAbil makes its ability ready", "ReloadAbil", kGlobalQueue, 3, 0, 0, 0,
       [](Row& r) { r.g.records.AbilityTable[3].State = 1; }, {}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.g.records.AbilityTable[3].State, 2); }},
      {"ReloadAbil naming no ability only goes", "ReloadAbil", kGlobalQueue, 75, 0, 0, 0, kNothing, {}, std::nullopt,
       [](Row& r) {
         // Abilities count from 1. A wrongly placed write would leave a 2 in one of these entries,
         // the state the handler gives a ready ability.
         for (int a = 1; a <= kAbilityCount; ++a) EXPECT_EQ(r.g.records.AbilityTable[static_cast<std::size_t>(a)].State, 0);
       }},

      // ---- The pulses ----
      {"Electric strikes around the player, never the player's own cell", "Electric", kGlobalQueue, -1, 2, 5, 9,
       [](Row& r) {
         // The player stands at (20, 15), so this monster is one step away and the next is three.
         // After the pulse arg1 falls from 2 to 1 and the record waits 8 ticks.
         r.Put(4, kOgre, 21, 15);
         r.Put(5, kOgre, 23, 15);  // out of reach
       },
       {"Огра ударило током!"}, Left{8, -1, 1},
       [](Row& r) {
         EXPECT_LT(r.Slot(4).HP(), 1000);
         EXPECT_EQ(r.Slot(5).HP(), 1000);
         EXPECT_EQ(r.p.HP(), 500);
       }},
      {"Electric with no pulses left ends the sphere", "Electric", kGlobalQueue, -1, 0, 5, 9,
       [](Row& r) { r.p.Effect(kSphere, 30, 0, 0); }, {}, std::nullopt,
       [](Row& r) { EXPECT_EQ(r.p.GetEffect(kSphere), 0); }},
      {"Stink poisons and confuses the player and spares kind 106", "Stink", kLevelQueue, 2, 0, 21 * 100 + 15, 6,
       [](Row& r) {
         // This monster stands inside the cloud centred on (21, 15), so it is spared for its kind
         // and not for its distance.
         r.Put(6, kOwnStench, 22, 15);
         // The expected lines use masculine forms, so the player's gender is fixed here.
         r.p.Gender = 0;
       },
       {"Ты попал в зловонное облако!", "|gТы отравлен!", "|vУ тебя из глаз искры посыпались."}, Left{10, 1, 0},
       [](Row& r) {
         EXPECT_GT(r.p.GetEffect(kPoisoned), 0);
         EXPECT_GT(r.p.GetEffect(kConfused), 0);
         EXPECT_EQ(r.g.core.PoisonerName, FixedName("КЛОПИДЗЕ"));
         EXPECT_EQ(r.Slot(6).GetEffect(kPoisoned), 0);
         EXPECT_EQ(r.Slot(6).GetEffect(kConfused), 0);
         EXPECT_TRUE(r.Around(21, 15, kStinkTile));
       }},
      {"Stink at its end clears its cells and touches nobody", "Stink", kLevelQueue, 0, 0, 20 * 100 + 15, 6,
       [](Row& r) {
         // No earlier pulse has run in this row, so the cloud's cells are painted by hand. Its
         // centre is the player's own cell, which makes the missing poison a real test of the last
         // firing.
         for (Integer dx = -1; dx <= 1; ++dx)
           for (Integer dy = -1; dy <= 1; ++dy) r.g.world.Cell(20 + dx, 15 + dy).Overlay = kStinkTile;
       },
       {}, std::nullopt,
       [](Row& r) {
         EXPECT_TRUE(r.Around(20, 15, 0));
         EXPECT_EQ(r.p.GetEffect(kPoisoned), 0);
         EXPECT_EQ(r.Drawn(), 0u);
       }},
      {"FieryHaze armed with no pulses strikes once and ends", "FieryHaze", kLevelQueue, 0, 1, 8 * 100 + 8, 10,
       [](Row& r) { r.Put(4, kOgre, 8, 8); }, {"Пылающая дымка обжигает огра!"}, std::nullopt,
       [](Row& r) {
         // Unlike Stink, which touches nobody once its count is 0, this handler still strikes at 0
         // and then clears its cells.
         EXPECT_LT(r.Slot(4).HP(), 1000);
         EXPECT_TRUE(r.Around(8, 8, 0));
       }},
      {"FieryHaze with pulses left burns, shows on the cells in view and waits ten", "FieryHaze", kLevelQueue, 2, 1,
       8 * 100 + 8, 10,
       [](Row& r) {
         // (9, 9) is a corner of the square around (8, 8), so the row also shows that the burn
         // reaches diagonally.
         r.Put(4, kOgre, 9, 9);
         r.g.world.Cell(7, 7).Flags = kCellOutOfView;
       },
       {"Пылающая дымка обжигает огра!"}, Left{10, 1, 1},
       [](Row& r) {
         EXPECT_LT(r.Slot(4).HP(), 1000);
         EXPECT_EQ(r.Overlay(8, 8), kHazeTile);
         EXPECT_EQ(r.Overlay(9, 9), kHazeTile);
         // The hidden corner gets no tile although it lies within the haze.
         EXPECT_EQ(r.Overlay(7, 7), 0);
       }},
      {"Ent with three pulses left shows its roots and holds nobody", "Ent", kLevelQueue, 3, 2, 21 * 100 + 15, 310,
       [](Row& r) { r.Put(4, kOgre, 22, 15); }, {}, Left{10, 2, 2},
       [](Row& r) {
         EXPECT_TRUE(r.Around(21, 15, kRootsTile));
         EXPECT_EQ(r.Overlay(23, 15), kRootsTile);  // radius 2
         // The monster and the player each stand one step from the centre, well within radius 2,
         // so it is the pulse count that spares them.
         EXPECT_EQ(r.Slot(4).GetEffect(kEntangled), 0);
         EXPECT_EQ(r.p.GetEffect(kEntangled), 0);
       }},
      {"Ent with four pulses left holds every creature on its cells", "Ent", kLevelQueue, 4, 2, 21 * 100 + 15, 310,
       [](Row& r) { r.Put(4, kOgre, 22, 15); }, 
       {"Тебя хватают за ноги шевелящиеся корни и не дают двигаться.", "Огра хватают шевелящиеся корни."},
       Left{10, 3, 2},
       [](Row& r) {
         // The setup matches the row before except for the count, 4 instead of 3, and now both
         // creatures are held.
         EXPECT_GT(r.Slot(4).GetEffect(kEntangled), 0);
         EXPECT_GT(r.p.GetEffect(kEntangled), 0);
       }},
      {"Ent at its end clears its cells", "Ent", kLevelQueue, 0, 2, 21 * 100 + 15, 310,
       [](Row& r) {
         // Roots cover the whole map, so the checks can tell the cells that the handler clears
         // from those it must leave.
         for (MapCell& c : r.g.world.MapCells) c.Overlay = kRootsTile;
       },
       {}, std::nullopt,
       [](Row& r) {
         EXPECT_TRUE(r.Around(21, 15, 0));
         EXPECT_EQ(r.Overlay(23, 15), 0);
         EXPECT_EQ(r.Overlay(30, 25), kRootsTile);  // not its cell
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case keeps effects, events and scripted draws from leaking into the next
    // one.
    Row r;
    c.before(r);
    // Setup can itself write messages and draw numbers, so the log is cleared and the draw count
    // taken after it and before the events are added.
    r.ClearLog();
    r.drawsBefore = r.g.rng.Draws();
    AddEvent(r.g, c.name, 1, c.owner, c.arg1, c.arg2, c.arg3, c.queue);
    // Both records are due at the same tick in the same queue, with this one second. A handler
    // that removed or rewrote the wrong record could make it be skipped or fired twice, and the
    // count of 1 below would catch that.
    AddEvent(r.g, "Behind", 1, 0, 0, 0, 0, c.queue);
    FireEvents(r.g, 1);
    EXPECT_EQ(r.Log(), c.log);
    EXPECT_EQ(r.behind, 1);
    const EventQueue& q = EventQueueOf(r.g, c.queue);
    std::optional<Left> left;
    // Records are numbered from 1 up to and including UBound, and names are trimmed before
    // comparing. Finding no match leaves the optional empty, which is how a row expects a finished
    // handler to look.
    for (int i = 1; i <= q.UBound(); ++i)
      if (text::Trim(q[i].Name) == c.name) left = Left{q[i].Time, q[i].Owner, q[i].Arg1};
    EXPECT_EQ(left, c.left);
    c.check(r);
  }
}

}  // namespace
}  // namespace mv
