// The monster object: its record, its name, freeing a slot, a step and the dump.
#include "combat/monster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "core/game.h"
#include "platform/binio.h"
#include "platform/text.h"
#include "player/player_internals.h"
#include "support/monster_game.h"

namespace mv {
namespace {

using test::kGolem;
using test::kHorse;
using test::kHostileFaction;
using test::kFriendlyFaction;
using test::kOgre;
using test::kRat;
using test::kWolf;
using test::MonsterFields;
using Calls = std::vector<std::string>;

// Records travel through byte strings in memory, so a test can measure, patch and compare them
// byte for byte. LoadInto returns Load's verdict, since a refused record is an expected outcome
// here.
struct MonsterTest : test::MonsterGame {
  std::string Saved(const Monster& m) {
    BinWriter w;
    m.Save(w);
    return w.Take();
  }
  bool LoadInto(Monster& m, const std::string& bytes) {
    BinReader r(bytes);
    return m.Load(r);
  }
};

// --- The record ---------------------------------------------------------

TEST_F(MonsterTest, TheOrderArgumentSetsTheRecordLengthAndEveryTagRoundTrips) {
  // An untagged list stores its elements bare, two bytes per Integer, because the list's own tag
  // gives their type. In the tagged list below each element has a tag of its own: the empty one
  // takes 2 bytes, the Integer 4 and the Long 6.
  AIOList plain;
  plain.Tagged = false;
  plain.LowerBound = 1;
  plain.Items = {Integer{3}, Integer{-4}, Integer{500}};
  AIOList mixed;
  mixed.LowerBound = 0;
  mixed.Items = {AIOScalar{}, Integer{7}, Long{100000}};
  const struct {
    const char* what;
    AIOValue aio;
    Integer tag;
    // The length of the order argument in bytes, its tag included. A list puts 2 bytes of
    // dimensions, 4 of count and 4 of lower bound before its elements, so the three Integers come
    // to 2 + 2 + 4 + 4 + 6 = 18.
    std::size_t L;
  } cases[] = {
      {"nothing", AIOValue{}, kAIOEmpty, 2},
      {"an Integer", Integer{-7}, kAIOInteger, 4},
      {"a Long", Long{-100000}, kAIOLong, 6},
      {"a list of Integers", plain, kAIOIntegerList, 2 + 2 + 4 + 4 + 3 * 2},
      {"a list of tagged values", mixed, kAIOTaggedList, 2 + 2 + 4 + 4 + 2 + 4 + 6},
      {"the list (255, 255) of a new monster", AIOListOf({255, 255}), kAIOTaggedList, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Monster& m = Place(7, kWolf, 5, 6);
    m.SetAI(3, c.aio);
    m.wX = 9;
    m.Ride = 0;
    const std::string bytes = Saved(m);
    // Only the argument varies in length: 37 bytes come before it and 648 after it, then the
    // attack object for three weapons closes the record.
    ASSERT_EQ(bytes.size(), 685 + c.L + Destroyer::RecordSize(3));
    BinReader r(bytes);
    r.Seek(37);
    EXPECT_EQ(r.ReadInteger(), c.tag);
    r.Seek(37 + c.L);
    EXPECT_EQ(r.ReadByte(), 9);  // wX follows at once
    // The slot is emptied before loading, so the argument and the second save can come from the
    // bytes alone and not from values left in the object.
    m.Destroy();
    ASSERT_TRUE(LoadInto(m, bytes));
    EXPECT_EQ(m.AIO, c.aio);
    EXPECT_EQ(Saved(m), bytes);
  }
}

TEST_F(MonsterTest, TheFieldsLieWhereTheLevelFileHasThem) {
  MonsterFields f;
  f.Tip = kOgre;
  f.X = 3;
  f.Y = 4;
  f.HPNow = 17;
  f.HPMaxValue = 20;
  f.Ride = -9;
  f.Energy = 123456;
  f.UniqueNames = {"Бур", "Бура", "Буру", "Буром"};
  const Monster& m = LoadMonster(g, 8, f);
  const std::string bytes = Saved(m);
  BinReader r(bytes);
  // No order argument is set, so it is the bare 2-byte tag, and the offsets past it shift by 2:
  // the name's 102 is read at 104.
  const std::size_t L = 2;
  auto at = [&](std::size_t pos) { r.Seek(pos); return r.ReadInteger(); };
  EXPECT_EQ(at(0), 8);
  EXPECT_EQ(at(8), kOgre);
  r.Seek(22);
  EXPECT_EQ(r.ReadLong(), 123456);
  r.Seek(102 + L);
  EXPECT_EQ(r.ReadString(20), "Бур" + std::string(17, ' '));
  EXPECT_EQ(at(650 + L), 17);
  EXPECT_EQ(at(652 + L), 20);
  EXPECT_EQ(at(683 + L), -9);
}

TEST_F(MonsterTest, ABadRecordIsRefusedAndLeavesTheSlotFree) {
  const std::string good = test::MonsterRecordBytes(g, 7, [] {
    MonsterFields f;
    f.Tip = kWolf;
    f.X = 5;
    f.Y = 5;
    return f;
  }());
  // Writes an Integer over two bytes, low byte first: 300 is 0x012C and goes in as 2C 01, -1 as FF
  // FF. The length stays the same, so what Load refuses is the value.
  auto patch = [&](std::size_t pos, Integer v) {
    std::string b = good;
    b[pos] = static_cast<char>(v & 0xFF);
    b[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
    return b;
  };
  // An order argument of the given tag, dimensions and count in place of "nothing".
  auto withList = [&](Integer tag, Integer dims, Long n) {
    // The good record has the empty tag in bytes 37 and 38, so the new argument goes between the
    // first 37 bytes and those from 39 on. All 256 elements are written for a count of 256, so
    // that case is refused for its count and not for running out of data; a negative count writes
    // none.
    BinWriter w;
    w.WriteInteger(tag);
    w.WriteInteger(dims);
    w.WriteLong(n);
    w.WriteLong(0);
    for (Long i = 0; i < n && i < 300; ++i) w.WriteInteger(1);
    return good.substr(0, 37) + w.Bytes() + good.substr(39);
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"another slot's record", patch(0, 8)},
      {"kind 0", patch(8, 0)},
      {"kind 109", patch(8, 109)},
      {"unique 53", patch(10, 53)},
      {"unique -1", patch(10, -1)},
      {"off the map", patch(2, 41)},
      {"below the map", patch(4, -1)},
      {"an unknown tag", patch(37, 5)},
      {"a list inside a tagged list", [&] {
         BinWriter w;
         w.WriteInteger(kAIOTaggedList);
         w.WriteInteger(1);
         w.WriteLong(1);
         w.WriteLong(0);
         w.WriteInteger(kAIOIntegerList);
         return good.substr(0, 37) + w.Bytes() + good.substr(39);
       }()},
      {"two dimensions", withList(kAIOIntegerList, 2, 2)},
      {"256 elements", withList(kAIOIntegerList, 1, 256)},
      {"a negative count", withList(kAIOIntegerList, 1, -1)},
      {"an item kind of 300", patch(198 + 2, 300)},
      {"cut inside the attack object", good.substr(0, good.size() - 1)},
      {"cut inside the record", good.substr(0, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The slot starts out occupied, with energy 50, because a refused load must leave it free and
    // not half old, half new: kind and energy go back to 0, while the slot number and the three
    // weapons stay.
    Monster& m = Place(7, kRat, 2, 2);
    m.Energy = 50;
    EXPECT_FALSE(LoadInto(m, c.bytes));
    EXPECT_EQ(m.Tip, 0);
    EXPECT_EQ(m.Ind, 7);
    EXPECT_EQ(m.Energy, 0);
    EXPECT_EQ(m.Weapon.Weapons(), 3);
    EXPECT_EQ(m.Name(1, 0), "");
    m.Destroy();  // a free slot: nothing
    EXPECT_EQ(g.world.Cell(2, 2).Occupant, 7);  // Load never touches the grid
    // Destroy returns at once for a free slot, so the rat's cell and the count are put back by
    // hand. Otherwise the next case would start with a stale occupant.
    g.world.Cell(2, 2).Occupant = 0;
    g.world.MonsterCount = 0;
  }
  Monster& m = Slot(7);
  EXPECT_TRUE(LoadInto(m, good));
  EXPECT_EQ(m.Tip, kWolf);
}

TEST_F(MonsterTest, LoadGivesSlotsZeroAndOneTheirSavingThrowsAgain) {
  // The kind counts its attacks from 1 and the attack object counts its weapons from 0: Attacks[1]
  // feeds slot 0, Attacks[2] slot 1. The low byte of 0x1234 is 0x34, the value expected below.
  MonsterKind& k = g.content.MonsterKinds.kinds[kWolf];
  k.Attacks[1].SaveAtr = 4;
  k.Attacks[1].SaveValue = 0x1234;  // the attack object keeps the low byte
  k.Attacks[2].SaveAtr = 3;
  k.Attacks[2].SaveValue = 40;
  g.content.Uniques.uniques.resize(3);
  UniqueKind& u = g.content.Uniques.uniques[2];
  u.SpecialAttack.Tipe = 3;
  u.SpecialAttack.SaveAtr = 7;
  u.SpecialAttack.SaveValue = 90;
  // Counts from 1 like the kind's attacks, so 2 puts the special attack in slot 1: that slot must
  // give 7 and 90 in place of 3 and 40, while slot 0 keeps the wolf's own throw.
  u.ReplaceAttack = 2;

  MonsterFields f;
  f.Tip = kWolf;
  const std::string plain = test::MonsterRecordBytes(g, 3, f);
  f.UnikTip = 2;
  const std::string unique = test::MonsterRecordBytes(g, 3, f);
  const struct {
    const char* what;
    const std::string& bytes;
    Byte atr1, value1;
  } cases[] = {{"an ordinary monster", plain, 3, 40}, {"the unique whose attack replaced the second", unique, 7, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Monster& m = Slot(3);
    ASSERT_TRUE(LoadInto(m, c.bytes));
    m.Weapon.CW = 0;
    EXPECT_EQ(m.Weapon.SaveAtr(), 4);
    EXPECT_EQ(m.Weapon.SaveValue(), 0x34);
    m.Weapon.CW = 1;
    EXPECT_EQ(m.Weapon.SaveAtr(), c.atr1);
    EXPECT_EQ(m.Weapon.SaveValue(), c.value1);
    EXPECT_EQ(Saved(m), c.bytes);  // the record itself is unchanged
    m.Destroy();
  }
}

// --- The name ------------------------------------------------------------

TEST_F(MonsterTest, NameTable) {
  g.content.Uniques.uniques.resize(3);
  g.content.Uniques.uniques[1].Flags = 1;  // "unique, kind"
  g.content.Uniques.uniques[2].Flags = 2;  // "kind unique"
  MonsterFields f;
  f.Tip = kWolf;
  f.UniqueNames = {"Клык", "Клыка", "Клыку", "Клыком"};
  // Indexes 0, 5 and 7 give an empty name, although the kind has a fifth form, used for mounts
  // below. Either showAll or the setting adds the kind's name to a unique's, in the order its
  // Flags give: form 2 of unique 1 is "Клыка" alone or "Клыка, волка", of unique 2 "волка Клыка".
  const struct {
    Integer unique;
    int index;
    Integer showAll;
    Byte setting;
    const char* name;
  } cases[] = {
      {0, 1, 0, 0, "волк"},           {0, 4, 1, 1, "волком"},         {0, 0, 0, 0, ""},
      {0, 5, 1, 0, ""},               {1, 2, 0, 0, "Клыка"},          {1, 2, 1, 0, "Клыка, волка"},
      {2, 2, 1, 0, "волка Клыка"},    {1, 3, 0, 1, "Клыку, волку"},   {2, 3, 0, 1, "волку Клыку"},
      {1, 7, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.unique) + " " + std::to_string(c.index) + " " + std::to_string(c.showAll) + " " +
                 std::to_string(c.setting));
    f.UnikTip = c.unique;
    g.settings.UnikNames = c.setting;
    EXPECT_EQ(LoadMonster(g, 4, f).Name(c.index, c.showAll), c.name);
  }
  g.settings.UnikNames = 0;
  // A rider is named with its mount's fifth form, without its blanks.
  Place(5, kWolf, 8, 8);
  Place(6, kHorse, 9, 9);
  Mount(5, 6);
  EXPECT_EQ(Slot(5).Name(1, 0), "волк верхом на коне");
  EXPECT_EQ(Slot(6).Name(1, 0), "конь");
  // A freed slot has no name, whatever kind it had.
  Slot(6).Destroy();
  EXPECT_EQ(Slot(6).Name(1, 1), "");
}

// --- Destroy ---------------------------------------------------------------

TEST_F(MonsterTest, DestroyFreesTheCellAndLeavesTheMountOrRiderAlone) {
  Place(3, kWolf, 4, 4);
  Slot(3).Destroy();
  EXPECT_EQ(g.world.Cell(4, 4).Occupant, 0);
  EXPECT_EQ(g.world.MonsterCount, 0);

  // The rider goes: its mount takes its place.
  Place(5, kWolf, 8, 8);
  Place(6, kHorse, 9, 9);
  Mount(5, 6);
  // The pair's cell holds the rider's number, 5. Freeing the rider has to write 6 there and clear
  // both Ride links, or the mount would stand in no cell and point at an empty slot.
  Slot(5).Destroy();
  EXPECT_EQ(g.world.Cell(8, 8).Occupant, 6);
  EXPECT_EQ(Slot(6).Ride, 0);
  EXPECT_EQ(Slot(5).Ride, 0);
  EXPECT_EQ(g.world.MonsterCount, 1);
  Slot(6).Destroy();

  // The mount goes: the rider stays alone in the cell.
  Place(5, kWolf, 8, 8);
  Place(6, kHorse, 9, 9);
  Mount(5, 6);
  Slot(6).Destroy();
  EXPECT_EQ(g.world.Cell(8, 8).Occupant, 5);
  EXPECT_EQ(Slot(5).Ride, 0);
  EXPECT_EQ(Slot(5).X, 8);

  // A free slot is not freed again.
  const Byte count = g.world.MonsterCount;
  // This call must return before touching anything: it would otherwise lower the count again or
  // empty the cell where the rider still stands.
  Slot(6).Destroy();
  EXPECT_EQ(g.world.MonsterCount, count);
  EXPECT_EQ(g.world.Cell(8, 8).Occupant, 5);
}

TEST_F(MonsterTest, AFreedSlotInheritsNothing) {
  MonsterFields f;
  f.Tip = kWolf;
  f.X = 6;
  f.Y = 6;
  f.SpeedBonus = 40;
  f.EvasionBase = 20;
  f.EvasionBonus = 7;
  f.ToHitBonus = 9;
  f.IN_Notele = 1;
  f.IN_Vampir = 2;
  f.zHP = 5;
  f.Energy = 900;
  f.Fraction = kHostileFaction;
  f.wX = 3;
  f.wI = 4;
  f.wP = 5;
  f.Effects[20] = 11;
  Monster& m = Place(9, f);
  m.SetAttackCooldown(3, 12);
  m.SetAI(4, Integer{2});
  // Destroy must take two of these four events, the ones that match both the name and slot 9. The
  // event of slot 8 has another owner and "Other" another name, so they stay, in their old order.
  AddEvent(g, "PutEffect", 50, 9, 0, 0, 0, kLevelQueue);
  AddEvent(g, "RemSpeed", 50, 9, 0, 0, 0, kLevelQueue);
  AddEvent(g, "PutEffect", 50, 8, 0, 0, 0, kLevelQueue);  // another slot's
  AddEvent(g, "Other", 50, 9, 0, 0, 0, kLevelQueue);
  m.Destroy();
  for (Integer v : {m.IN_Notele, m.IN_Vampir, m.zHP, m.wI, m.wP, m.AttackCooldown(3), m.GetEffect(20), m.HP(),
                    m.HPMax(), m.X, m.Y}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(m.Energy, 0);
  EXPECT_EQ(m.Fraction, 0);
  EXPECT_EQ(m.wX, 0);
  EXPECT_EQ(m.AI, 0);
  EXPECT_EQ(m.AIO, AIOValue{});
  // The changes to the statistics go with the monster; what creation sets stays for it to set again.
  m.Tip = kWolf;
  // The speed bonus of 40 is gone, leaving 100. Evasion reads 20 because its base stays while the
  // bonus of 7 goes, and the to-hit below is the attack's own 10, not 19.
  EXPECT_EQ(m.Speed(), 100);
  EXPECT_EQ(m.Evasion(), 20);
  m.SetAttack(MonsterAttack{.Tipe = 1, .ToHit = 10}, 0);
  EXPECT_EQ(m.Weapon.ToHitNat(), 10);
  m.Tip = 0;
  const EventQueue& q = g.core.LevelEvents;
  ASSERT_EQ(q.UBound(), 2);
  EXPECT_EQ(q[1].Owner, 8);
  EXPECT_EQ(text::TrimRight(q[2].Name), "Other");
}

// --- Move -----------------------------------------------------------------

TEST_F(MonsterTest, StepCosts) {
  // A diagonal step costs 1.41 times the straight one, cut to a whole number: 333 * 1.41 = 469.53
  // gives 469, where the true root of 2 would give 470. A blink or jump pays the straight price
  // however far it goes.
  const struct {
    const char* what;
    Integer moveEC;
    Integer toX, toY;
    Byte tele;
    Long energyAfter;
  } cases[] = {
      {"straight", 100, 6, 5, 0, -100},
      {"diagonal", 100, 6, 6, 0, -141},
      {"a diagonal blink", 100, 6, 6, 1, -100},
      {"a far jump", 100, 12, 9, 1, -100},
      {"diagonal, slow", 333, 4, 4, 0, -469},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonsterFields f;
    f.Tip = kWolf;
    f.X = 5;
    f.Y = 5;
    f.MoveEC = c.moveEC;
    Monster& m = Place(2, f);
    m.Move(c.toX, c.toY, c.tele);
    EXPECT_EQ(m.Energy, c.energyAfter);
    EXPECT_EQ(g.world.Cell(5, 5).Occupant, 0);
    EXPECT_EQ(g.world.Cell(c.toX, c.toY).Occupant, 2);
    EXPECT_EQ(m.X, c.toX);
    m.Destroy();
  }
}

TEST_F(MonsterTest, ARootedMonsterStrugglesAndARiderIsCarried) {
  MonsterFields f;
  f.Tip = kWolf;
  f.X = 5;
  f.Y = 5;
  f.Energy = 700;
  f.Effects[39] = 3;
  Monster& rooted = Place(2, f);
  rooted.Move(6, 6, 0);
  // The attempt costs 1000 (700 - 1000 = -300) and wears the effect down from 3 to 2, but the
  // monster stays in its cell.
  EXPECT_EQ(rooted.Energy, -300);
  EXPECT_EQ(rooted.GetEffect(39), 2);
  EXPECT_EQ(rooted.X, 5);
  EXPECT_EQ(g.world.Cell(5, 5).Occupant, 2);

  Place(7, kWolf, 10, 10).Energy = 800;
  Place(8, kHorse, 11, 11);
  Mount(7, 8);
  Slot(7).Move(11, 10, 0);
  EXPECT_EQ(Slot(7).Energy, 0);
  EXPECT_EQ(Slot(7).X, 10);
  EXPECT_EQ(g.world.Cell(10, 10).Occupant, 7);
}

TEST_F(MonsterTest, AMountTakesItsRiderAlong) {
  Place(7, kWolf, 10, 10);
  Place(8, kHorse, 11, 11);
  Mount(7, 8);
  Slot(8).Move(11, 10, 0);
  EXPECT_EQ(g.world.Cell(10, 10).Occupant, 0);
  EXPECT_EQ(g.world.Cell(11, 10).Occupant, 7);
  for (int s : {7, 8}) {
    EXPECT_EQ(Slot(s).X, 11);
    EXPECT_EQ(Slot(s).Y, 10);
  }
  // Into a cell with another monster: the pair's code names the rider.
  Place(9, kRat, 12, 10);
  Slot(8).Move(12, 10, 0);
  // The code is the number already there plus 160 times the newcomer's: 9 + 160 * 7 = 1129.
  // Dividing by 160 gives back 7, with 9 as the remainder.
  EXPECT_EQ(g.world.Cell(12, 10).Occupant, 9 + 160 * 7);
  EXPECT_EQ(g.world.Cell(11, 10).Occupant, 0);
  // And out of it again.
  Slot(9).Move(13, 10, 0);
  EXPECT_EQ(g.world.Cell(12, 10).Occupant, 7);
  EXPECT_EQ(g.world.Cell(13, 10).Occupant, 9);
}

TEST_F(MonsterTest, TrapsAreDrawnForOnEveryTrapCell) {
  // Features 16, 20, 30 and -3 cost a draw, 31 and -2 do not. The trap springs below 0.75, so 0.75
  // itself is spared. The golem still uses up its draw; skipping it would shift the random numbers
  // that follow.
  const struct {
    const char* what;
    Integer kind;
    Integer feature;
    Single r;
    bool draws, springs;
  } cases[] = {
      {"a trap, r below 0.75", kWolf, 16, 0.74f, true, true},
      {"a trap, r 0.75", kWolf, 30, 0.75f, true, false},
      {"a hidden trap", kWolf, -3, 0.1f, true, true},
      {"trait 4 never springs one", kGolem, 20, 0.0f, true, false},
      {"no trap", kWolf, 31, 0.0f, false, false},
      {"a hidden door", kWolf, -2, 0.0f, false, false},
  };
  // The cell is in view and its trap of a kind no trap has, so a sprung
  // trap draws nothing more and only says so.
  const char* sprung = "Какой-то непонятный тип ловушки.";
  auto said = [&] {
    const std::string log = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
    return log.find(sprung) != std::string::npos;
  };
  for (const auto& c : cases) {
    // The log is removed for each case, since a message from an earlier one would make said()
    // true.
    SCOPED_TRACE(c.what);
    (void)g.folder.Delete("Messages.log");
    Place(4, c.kind, 5, 5);
    MapCell& cell = g.world.Cell(6, 5);
    cell.Feature = c.feature;
    cell.Param1 = 0;
    cell.Flags = 0;
    g.rng.Script({c.r});
    Slot(4).Move(6, 5, 0);
    EXPECT_EQ(g.rng.ScriptEmpty(), c.draws);
    EXPECT_EQ(said(), c.springs);
    EXPECT_EQ(cell.Feature, c.feature);
    Slot(4).Destroy();
    g.rng.Seed(1);
  }
}

// Arms the player for the thrust: talent 2 learned and a weapon worn in place 6. Kind 11 has the
// wrong skill but the higher technique, 90 against 30, so a strike with it would show that the
// skill had not been looked at.
struct ThrustTest : MonsterTest {
  void Wield(Integer kind) {
    ItemRecord spear;
    spear.Kind = kind;
    test::PlayerInternals::Wear(g, 6, spear);
  }
  void SetUp() override {
    MonsterTest::SetUp();
    g.records.TalentTable[2].Learned = 1;
    g.items.ItemKindTable[10].Skill = 6;  // a spear
    g.items.ItemKindTable[10].TechniqueValue = 30;
    g.items.ItemKindTable[11].Skill = 5;
    g.items.ItemKindTable[11].TechniqueValue = 90;
    Wield(10);
  }
};

TEST_F(ThrustTest, AStandingSpearmanThrustsWithTheSpearsChance) {
  // The player stands at (20, 15). A technique of 30 means a chance of 0.3: a draw of 0.29
  // strikes, 0.3 does not. Distance, faction, talent and the player's standing are settled before
  // the draw. The weapon is judged after it, so the wrong weapon and bare hands use up a draw and
  // fail even at 0.0.
  const struct {
    const char* what;
    Integer toX, toY;
    Byte fraction;
    Byte talent, moveType;
    Integer weapon;
    Single r;
    bool draws, strikes;
  } cases[] = {
      {"next to the player, r 0.29", 19, 14, kHostileFaction, 1, 0, 10, 0.29f, true, true},
      {"r 0.3", 21, 16, kHostileFaction, 1, 0, 10, 0.3f, true, false},
      {"not a spear: drawn all the same", 21, 15, kHostileFaction, 1, 0, 11, 0.0f, true, false},
      {"bare hands", 21, 15, kHostileFaction, 1, 0, 0, 0.0f, true, false},
      {"two cells away", 22, 15, kHostileFaction, 1, 0, 10, 0.0f, false, false},
      {"a friend", 21, 15, kFriendlyFaction, 1, 0, 10, 0.0f, false, false},
      {"without the talent", 21, 15, kHostileFaction, 0, 0, 10, 0.0f, false, false},
      {"the player not standing", 21, 15, kHostileFaction, 1, 1, 10, 0.0f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.core.StubCalls.clear();
    g.records.TalentTable[2].Learned = c.talent;
    Wield(c.weapon);
    g.player.MoveType = c.moveType;
    Place(4, kWolf, 23, 13, c.fraction);
    g.rng.Script({c.r});
    Slot(4).Move(c.toX, c.toY, 0);
    EXPECT_EQ(g.rng.ScriptEmpty(), c.draws);
    if (c.strikes)
      EXPECT_EQ(g.core.StubCalls, Calls{"Strike(4, 1) 0"});
    else
      EXPECT_EQ(g.core.StubCalls, Calls{});
    Slot(4).Destroy();
    g.rng.Seed(1);
  }
}

TEST_F(ThrustTest, AMonsterKilledByTheThrustSpringsNoTrapAndItsRiderStillMoves) {
  // The strike frees the slot in the middle of Move, so Move must look at the slot again before it
  // deals with the trap and the zone. Both lie on the target cell and would otherwise act on a
  // slot already freed.
  g.combat.PlayerLink.OnStrike = [this](Integer i, Byte) { Slot(i).Destroy(); };
  g.world.Cell(21, 15).Feature = 16;
  g.world.Zones.push_back(Zone{.ZoneType = -1});
  g.world.Cell(21, 15).ZoneNo = 1;
  Place(7, kWolf, 22, 16);
  Place(8, kHorse, 23, 17);
  Mount(7, 8);
  g.rng.Script({0.0f});
  Slot(8).Move(21, 15, 0);
  EXPECT_TRUE(g.rng.ScriptEmpty());  // the thrust's draw only, no trap's
  EXPECT_EQ(g.core.StubCalls, Calls{"Strike(8, 1) 0"});
  EXPECT_EQ(Slot(8).Tip, 0);
  EXPECT_EQ(g.world.MonsterCount, 1);  // freed once
  EXPECT_EQ(Slot(7).Tip, kWolf);       // the zone removed nobody else either
  EXPECT_EQ(Slot(7).X, 21);
  EXPECT_EQ(Slot(7).Y, 15);
  EXPECT_EQ(Slot(7).Ride, 0);
  EXPECT_EQ(g.world.Cell(21, 15).Occupant, 7);
}

TEST_F(MonsterTest, AZoneThatRemovesMonstersTakesASummonedAllyLikeItsDeath) {
  // ZoneNo 1 names a zone of type -1, which removes whoever steps in; with ZoneNo 0 the second
  // wolf survives its step. The first is of faction 1 with effect 43 running, so its removal also
  // lowers the player's summons from 2 to 1.
  g.world.Zones.push_back(Zone{.ZoneType = -1});
  g.world.Cell(6, 5).ZoneNo = 1;
  g.world.Cell(7, 5).ZoneNo = 0;
  g.player.Summons = 2;
  MonsterFields f;
  f.Tip = kWolf;
  f.X = 5;
  f.Y = 5;
  f.Fraction = 1;
  f.Effects[43] = 30;
  Place(4, f).Move(6, 5, 0);
  EXPECT_EQ(Slot(4).Tip, 0);
  EXPECT_EQ(g.world.Cell(6, 5).Occupant, 0);
  EXPECT_EQ(g.player.Summons, 1);
  Place(4, kWolf, 8, 5).Move(7, 5, 0);
  EXPECT_EQ(Slot(4).Tip, kWolf);
}

// --- The dump --------------------------------------------------------------

TEST_F(MonsterTest, PrevedAppendsTheDumpLineForLine) {
  MonsterFields f;
  f.Tip = kWolf;
  f.X = 3;
  f.Y = 3;
  f.Elk = 6;
  f.HPNow = 7;
  f.HPMaxValue = 12;
  f.EvasionBase = 30;
  f.ShieldEV = 5;
  f.SpeedBase = 110;
  f.Atrs = {11, 12, 13, 14, 15, 16, 17, 18};
  // Both resistance arrays count from 1: Resist[5] is the fifth line of its block, fire at -20,
  // and ResistSpc[1] the first of the next, 25% to poison.
  f.Resist[5] = -20;
  f.ResistSpc[1] = 25;
  Monster& m = Place(6, f);
  m.SetAttack(MonsterAttack{.Tipe = 1, .SubTipe = 2, .DMin = 2, .DMax = 5, .DType = 3, .ToHit = 40, .Speed = 900,
                            .CritRate = 10},
              0);
  m.Preved();
  m.Preved();
  const std::string file = text::FromCp1251(g.folder.ReadAll("ПРЕВЕД.txt").value_or(""));
  std::vector<std::string> lines;
  for (std::size_t at = 0, next; (next = file.find("\r\n", at)) != std::string::npos; at = next + 2)
    lines.push_back(file.substr(at, next - at));
  const std::string rule(55, '-');
  const std::vector<std::string> head = {
      rule, "волк 0 6", rule, "HP 7(12)", "EV 30   Щит 5", "Скорость 110", "Зрение 6", "",
      "Сила: 11", "Ум: 12", "Воля: 13", "Ловкость: 14", "Выносливость: 15", "Быстрота: 16", "Магич. Связь: 17",
      "Восприятие: 18", "", "Рубящее: 0", "Колющее: 0", "Дробящее: 0", "Чистая Магия: 0", "Огонь: -20", "Холод: 0",
      "Электричество: 0", "Кислота: 0", "Святая Магия: 0", "Чёрная Магия: 0", "", "25% к Яду", "0% к Параличу",
      "0% к Замедлению", "0% к Замешательству", "0% к Высасыванию", "0% к Слепоте", "", "Оружие 0", "Тип 1, Подтип 2",
      "Tohit 40 (40)", "Скорость 900", "2-5  (Дробящее)", "0-0  ()", "0-0  ()", "0-0  ()", "Критический удар 3.33%", "",
      "Оружие 1"};
  ASSERT_GE(lines.size(), head.size());
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i;
  // The head has 46 lines and ends with the first line of weapon 1's block. That block starts at
  // index 45 and weapon 2's at 55, so the 20 slots begin at 65. With three closing lines a dump
  // takes 88 lines, and two take 176.
  const std::size_t slots = head.size() - 1 + 2 * 10;  // weapon blocks of 10 lines
  ASSERT_EQ(lines.size(), 2 * (slots + 20 + 3));
  EXPECT_EQ(lines[slots], "1: ниичаво");
  EXPECT_EQ(lines[slots + 19], "20: ниичаво");
  EXPECT_EQ(lines[slots + 20], rule);
  EXPECT_EQ(lines[slots + 21], "");
  EXPECT_EQ(lines[slots + 23], rule);  // the second dump follows
}

}  // namespace
}  // namespace mv
