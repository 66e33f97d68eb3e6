// What eating does: the foods (their texts and eating times), the herbs that
// train, restore, heal, burn or sicken by the eaten item's blessing and the
// herbalism skill, and the holy ear.  The eat verb has used the item up and
// adds its nutrition afterwards; only the foods and the healing leaf set the
// eating times it spends.
#include <array>
#include <string>

#include "core/events.h"
#include "core/formulas.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/points.h"
#include "core/random.h"
#include "effects/item_ops.h"
#include "effects/letters.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr int kSkillHerb = 21;
constexpr Integer kDeathOrcThorn = 10;
constexpr Integer kDeathHellRoot = 29;
constexpr Integer kDeathEar = 4;
constexpr Integer kMeteorImage = 66;
constexpr Integer kMeteorRadius = 6;
constexpr int kFireRes = 5;
constexpr int kAtrRaiseText = 450;

Single Rnd(Game& g) { return g.rng.Rnd(); }
// Int(r * n): a draw of 0..n-1.
Long Draw(Game& g, Long n) { return IntFloor(static_cast<double>(Rnd(g)) * static_cast<double>(n)); }

Single Herbalism(const Game& g) { return g.records.SkillTable[kSkillHerb].Level; }
// Skill thresholds compare the unrounded level, while the formulas add whole levels: at 3.9 a herb
// still counts as below 4, and its sums use 3.
Long WholeHerbalism(const Game& g) { return IntFloor(Herbalism(g)); }

// The column of a rule given for cursed, uncursed and blessed items; a
// blessing outside them reads as uncursed.
int Column(Byte blessing) {
  if (blessing == kCursed) return 0;
  if (blessing == kBlessed) return 2;
  return 1;
}
// The same for the herbs that read 3, 4, 5 as 0, 1, 2.
int WideColumn(Byte blessing) { return Column(blessing >= 3 && blessing <= 5 ? blessing - 3 : blessing); }

// Eat takes the item out of the pack before it calls the effect, so the blessing is read from
// CurItem, which still describes the eaten item.
Byte Blessing(const Game& g) { return g.items.CurItem.Blessing; }

void Say(Game& g, const char* text, Long flags = 0) { ShowMessage(g, text, flags); }

// Eat passes these two times one after the other once the effect has returned, then sets both to
// 0. An effect that leaves them alone therefore adds no eating time of its own.
void SetEatTimes(Game& g, Integer first, Integer second) {
  g.items.EatTime1 = first;
  g.items.EatTime2 = second;
}

// ---- Foods ----------------------------------------------------------------

// The foods whose only effect is a text (spoiled or not) and their times.
struct PlainFood {
  const char* name;
  const char* spoiled;
  const char* good;
  Integer time1;
  Integer time2;
  bool threeSpoils;  // blessing 3 is spoiled too
};
constexpr std::array<PlainFood, 5> kPlainFoods{{
    {"eApple", "Это яблоко червивое!", "Яблоко было очень сочным и вкусным.", 1500, 0, false},
    {"eTail", "Редкостная дрянь!", "Невкусно, но есть можно.", 800, 0, false},
    {"eMelon", "От гнилой арбудыни вяжет во рту.", "Арбудыня попалась свежая и сочная.", 1500, 1500, false},
    {"eBone", "Хрустит!", "Хрустит!", 600, 0, false},
    {"eMeatFr", "Мясо кажется тебе бесвкусным.", "Очень вкусно и питательно!", 1500, 1500, true},
}};
static_assert(kPlainFoods.size() == 5);

void EatPlain(Game& g, const PlainFood& f) {
  const Byte b = Blessing(g);
  // Blessing 3 spoils only the foods flagged for it: eMeatFr then gives its bad text, while eApple
  // with the same blessing gives the good one.
  const bool spoiled = b == kCursed || (f.threeSpoils && b == 3);
  Say(g, spoiled ? f.spoiled : f.good);
  SetEatTimes(g, f.time1, f.time2);
}

constexpr const char* kWormy = "Это яблоко червивое!";
constexpr const char* kJuicy = "Яблоко было очень сочным и вкусным.";

void EatMagicApple(Game& g) {
  PlayerData& p = g.player;
  // The change to HPMax is -1 to -4 for a cursed apple, 1 to 4 for an uncursed one and 3 to 7 for
  // a blessed one.
  switch (Column(Blessing(g))) {
    case 0:
      Say(g, kWormy);
      Say(g, "Ты почувствовал\\а внезапную усталость.", kMsgPlayerEndings | kMsgMoreBefore);
      p.HPMax(IntegerOf(-(Draw(g, 4) + 1)));
      break;
    case 1:
      Say(g, kJuicy);
      Say(g, "Ты чувствуешь себя отдохнувшим.", kMsgMoreBefore);
      p.HPMax(IntegerOf(Draw(g, 4) + 1));
      break;
    default:
      Say(g, kJuicy);
      Say(g, "Ты чувствуешь себя хорошо отдохнувшим.", kMsgMoreBefore);
      p.HPMax(IntegerOf(Draw(g, 5) + 3));
      break;
  }
  SetEatTimes(g, 1500, 0);
}

void EatPowerApple(Game& g) {
  PlayerData& p = g.player;
  const int col = Column(Blessing(g));
  if (col == 0) {
    Say(g, kWormy);
    Say(g, "Ты чувствуешь себя выжатым, как лимон...", kMsgPlayerEndings | kMsgMoreBefore);
    p.PP(-120);
  } else {
    Say(g, kJuicy);
    Say(g, "Тебя переполняет энергия!", kMsgMoreBefore);
    p.PP(col == 2 ? 250 : 140);
  }
  SetEatTimes(g, 1500, 0);
}

void EatBread(Game& g) {
  if (Blessing(g) == kCursed) {
    Say(g, "Тебя чуть не вырвало от заплесневелого хлеба.");
    // The chance is drawn first, and only about 15 in 100 cursed loaves queue "Rvota". Its time is
    // then 1800 to 2900 in steps of 100, since Draw gives 0 to 11.
    if (Rnd(g) < 0.15f) AddEvent(g, "Rvota", Draw(g, 12) * 100 + 1800, 1100, 0, 0, 0, kGlobalQueue);
  } else {
    Say(g, "Ты съел\\а буханку хлеба.", kMsgPlayerEndings);
  }
  SetEatTimes(g, 1500, 1500);
}

void EatMeat(Game& g) {
  if (Blessing(g) == kCursed) {
    Say(g, "Тебе стало плохо от протухшего мяса.");
    // Unlike cursed bread, cursed meat queues the event without a chance roll, and with 1500 in
    // place of 1100.
    AddEvent(g, "Rvota", Draw(g, 12) * 100 + 1800, 1500, 0, 0, 0, kGlobalQueue);
  } else {
    Say(g, "Неплохо бы было сначала пожарить это мясо.");
  }
  SetEatTimes(g, 1500, 1500);
}

// ---- Herb training ---------------------------------------------------------

struct TrainingColumn {
  Integer X;
  Integer Y;
  double f;
};
struct TrainingHerb {
  int atr;
  std::array<TrainingColumn, 3> byBlessing;
  Long threshold;  // below this herbalism the herb is weaker; -1 never
  double m;
  const char* trained;
  const char* untrained;
};

constexpr TrainingHerb kMoss{kAtrTO,
                             {{{80, 110, 1.35}, {125, 200, 1.6}, {240, 305, 2.0}}},
                             7,
                             0.8,
                             "Ты прожевал\\а клочок мха. Во рту остался кисловатый привкус.",
                             "Ты прожевал\\а клочок мха. Жёстко и довольно бесвкусно."};
constexpr TrainingHerb kGoblinGrass{kAtrDX,
                                    {{{50, 85, 1.2}, {108, 160, 1.4}, {190, 260, 1.7}}},
                                    3,
                                    0.9,
                                    "Ты проглотил\\а гоблинскую траву. На вкус она оказалась сладковатой.",
                                    "Ты проглотил\\а гоблинскую траву. На вкус она оказалась очень горькой."};
constexpr TrainingHerb kOrcThorn{
    kAtrST,
    {{{70, 100, 1.3}, {110, 180, 1.6}, {210, 275, 1.9}}},
    4,
    0.85,
    "Ты проглотил\\а колючку. Она успела немного поцарапать горло.",
    "Ты проглотил\\а колючку. Она чуть было не застряла в горле и сильно его расцарапала."};
// The threshold of -1 switches the low-skill penalty off. The texts are null because EatCarrot
// speaks for itself and calls Train directly; passing this herb to TrainAndSay would hand Say a
// null text.
constexpr TrainingHerb kCarrot{kAtrPE, {{{40, 60, 1.2}, {90, 110, 1.4}, {140, 200, 1.6}}}, -1, 0.9, nullptr, nullptr};

// The range X..Y an exercise gain is drawn from, after the skill's scaling.
struct TrainingRange {
  Long X;
  Long Y;
  bool trained;
};

// Steps 1 to 4 of training: scaled range, the f test and the gain.
TrainingRange Train(Game& g, const TrainingHerb& h, int col) {
  PlayerData& p = g.player;
  const TrainingColumn& c = h.byBlessing[static_cast<std::size_t>(col)];
  Long X = c.X;
  Long Y = c.Y;
  double f = c.f;
  const Long H = WholeHerbalism(g);
  if (h.threshold >= 0 && Herbalism(g) < static_cast<Single>(h.threshold)) {
    // The penalty comes before the skill scaling, and both steps round down. Uncursed moss at
    // skill 5 starts as 125..200, is cut to 87..140, and with a scale of 0.05 * 5 + 0.8 = 1.05
    // ends as 91..147.
    f -= 0.15;
    X = IntFloor(0.7 * static_cast<double>(X));
    Y = IntFloor(0.7 * static_cast<double>(Y));
  }
  const double scale = 0.05 * static_cast<double>(H) + h.m;
  X = IntFloor(scale * static_cast<double>(X));
  Y = IntFloor(scale * static_cast<double>(Y));
  // A herb trains only while the base value is at most the starting value times f, rounded down.
  // From a start of 10, f = 1.6 trains up to a base of 16, and the penalised 1.45 up to 14.
  const bool trained = IntFloor(static_cast<double>(p.Atr(h.atr, kAtrStart)) * f) >= p.Atr(h.atr, kAtrBase);
  // The + 1 makes Y itself reachable: for 91..147 the draw is 0..56, added to 91.
  if (trained) p.Atr(h.atr, kAtrExercise, IntegerOf(Draw(g, Y - X + 1) + X));
  // The scaled range is returned even when nothing was trained, because EatGoblinGrass draws its
  // TO loss from it.
  return {X, Y, trained};
}

TrainingRange TrainAndSay(Game& g, const TrainingHerb& h) {
  const TrainingRange r = Train(g, h, Column(Blessing(g)));
  Say(g, r.trained ? h.trained : h.untrained, kMsgPlayerEndings);
  return r;
}

void EatMoss(Game& g) { TrainAndSay(g, kMoss); }

// Goblin grass trains DX and always costs TO exercise of the same size.
void EatGoblinGrass(Game& g) {
  const TrainingRange r = TrainAndSay(g, kGoblinGrass);
  // This is a second draw from the same range, so the loss can differ from the DX gain, and it is
  // taken even when DX was not trained.
  g.player.Atr(kAtrTO, kAtrExercise, IntegerOf(-(Draw(g, r.Y - r.X + 1) + r.X)));
}

void EatOrcThorn(Game& g) {
  g.core.DeathCause = kDeathOrcThorn;
  const TrainingRange r = TrainAndSay(g, kOrcThorn);
  // Set again right before the HP loss, so that a death from these 3 or 8 points is put down to
  // the thorn whatever the calls above left here.
  g.core.DeathCause = kDeathOrcThorn;
  g.player.HP(r.trained ? -3 : -8);
}

void EatCarrot(Game& g) {
  PlayerData& p = g.player;
  const Byte b = Blessing(g);
  // Blessings 3, 4 and 5 share the columns of 0, 1 and 2, so the test for restoring sight below
  // uses b itself: blessing 5 trains like a blessed carrot but restores nothing.
  const int col = WideColumn(b);
  Say(g, col == 0 ? "Подгнившая невкусная морковка." : "Вкусная хрустящая морковка.");
  // Only a truly blessed carrot restores sight.
  if (b == kBlessed && p.Atr(kAtrPE, kAtrLoss) < 0) {
    Say(g, "Твоё зрение немного восстанавливается!");
    // Losses are stored as negative numbers, so adding 1 gives one point back; the test for a loss
    // below 0 keeps it from rising past 0.
    p.Atr(kAtrPE, kAtrLoss, 1);
  }
  Train(g, kCarrot, col);
}

// ---- The other herbs ------------------------------------------------------

struct HellRootColumn {
  // A..B is the range of the burn, C the amount of poison taken away, and k the share taken
  // instead when the poisoning is above C.
  Long A;
  Long B;
  Long C;
  double k;
};
constexpr std::array<HellRootColumn, 3> kHellRoot{{{5, 9, 30, 0.25}, {8, 14, 45, 0.5}, {13, 19, 60, 0.75}}};

void EatHellRoot(Game& g) {
  PlayerData& p = g.player;
  HellRootColumn c = kHellRoot[static_cast<std::size_t>(Column(Blessing(g)))];
  const Long H = WholeHerbalism(g);
  if (Herbalism(g) < 4.0f) {
    // Low skill makes the burn worse and the cure weaker, less so with each whole level. For an
    // uncursed root, skill 0 gives 19..32 and C = 22 (22.5 rounded to even), skill 3 gives 13..23
    // and C = 26.
    c.A = 2 * c.A + 3 - 2 * H;
    c.B = 2 * c.B + 4 - 3 * H;
    c.C = RoundEven(static_cast<double>(H) + static_cast<double>(c.C) / 2.0);
    c.k *= 0.75;
  }
  Say(g, "У тебя внутри всё как будто загорелось!");
  const Integer P = p.GetEffect(EffectId::EffPoisoned);
  // With C = 45 and k = 0.5, a poisoning of 100 loses 50 rather than 45.
  if (P > c.C) c.C = RoundEven(static_cast<double>(P) * c.k);
  if (P > 0) {
    Say(g, "Постепенно вместе с болью ослабло и действие яда.");
    p.Effect(EffectId::EffPoisoned, IntegerOf(-c.C), 0, 0);
  }
  g.core.DeathCause = kDeathHellRoot;
  // A fifth of the fire resistance, rounded down, serves as armour against the burn: 57 gives 11.
  const Integer armour = IntegerOf(IntFloor(static_cast<double>(p.Res(kFireRes)) * 0.2));
  p.HP(IntegerOf(-static_cast<long long>(RollDamage(g, IntegerOf(c.A), IntegerOf(c.B), armour))));
}

struct CeleryColumn {
  // D is the chance of each bout in twelfths, and F is handed on to the queued event.
  Long D;
  Integer F;
};
constexpr std::array<CeleryColumn, 3> kCelery{{{6, 220}, {8, 300}, {10, 530}}};

// Celery makes the player sick: up to three bouts of vomiting.
void EatCelery(Game& g) {
  CeleryColumn c = kCelery[static_cast<std::size_t>(WideColumn(Blessing(g)))];
  // Only a skill of exactly 0 is punished. A blessed stalk then has D = 13, a chance above 1, so
  // all three bouts are certain.
  if (Herbalism(g) == 0.0f) {
    c.D += 3;
    c.F = static_cast<Integer>(c.F + 340);
  }
  Say(g, "Этот сельдерей действительно гнилой! От него вяжет во рту.");
  const Single chance = static_cast<Single>(c.D) / 12.0f;
  for (Long n = 1; n <= 3; ++n) {
    // Each bout rolls its own chance. The times are 130..190, 260..320 and 390..450, so the bouts
    // stay in order and never overlap in time.
    if (chance > Rnd(g)) AddEvent(g, "Rvota", Draw(g, 7) * 10 + 130 * n, c.F, 34, 6, -3, kGlobalQueue);
  }
}

void EatBlueberry(Game& g) {
  PlayerData& p = g.player;
  const int col = WideColumn(Blessing(g));
  if (col == 0) {
    Say(g, "Ты проглотил\\а чернику. Невероятно кисло!", kMsgPlayerEndings);
    const int a = static_cast<int>(Draw(g, kAtrCount));
    p.Atr(a, kAtrExercise, -1000);
    return;
  }
  const Integer V = col == 2 ? 2 : 1;
  // S is the chance of recovery in seventeenths: 5 below skill 1, 11 at skill 3, and certain from
  // skill 9, where it reaches 17.
  const Single S = Herbalism(g) < 1.0f ? 5.0f : static_cast<Single>(WholeHerbalism(g) + 8);
  IntList atrs;
  IntList weights;
  for (int a = 0; a < kAtrCount; ++a) {
    const Integer loss = p.Atr(a, kAtrLoss);
    if (loss < 0) {
      // Only attributes with a loss are listed, weighted by its size, so a loss of 3 weighs three
      // times as much as a loss of 1.
      AppendInts(atrs, a);
      AppendInts(weights, -static_cast<long long>(loss));
    }
  }
  // With no losses the pick falls back to attribute 0, whose loss is then not below 0, so the test
  // further down restores nothing.
  const int a = atrs.UBound() > 0 ? WeightedPick(g, atrs, weights, 0) : 0;
  Say(g, "Ты проглотил\\а чернику. Вкусно.", kMsgPlayerEndings);
  const Single r = Rnd(g);
  const Integer loss = p.Atr(a, kAtrLoss);
  if (S / 17.0f > r && loss < 0) {
    // The smaller of the two keeps a blessed berry, worth 2 points, from lifting a loss of -1
    // above 0.
    p.Atr(a, kAtrLoss, MinInt(V, IntegerOf(-static_cast<long long>(loss))));
    ShowMessage(g, g.strings.Get(kAtrRaiseText + a), 0);
  }
}

struct LeafColumn {
  Long A;
  Long B;
  Long m;
};
constexpr std::array<LeafColumn, 3> kLeaf{{{4, 9, 1}, {14, 19, 2}, {22, 33, 3}}};

void EatHealingLeaf(Game& g) {
  LeafColumn c = kLeaf[static_cast<std::size_t>(Column(Blessing(g)))];
  const Long H = WholeHerbalism(g);
  if (Herbalism(g) < 2.0f) {
    c.A = IntFloor(0.5 * static_cast<double>(c.A));
    c.B = IntFloor(0.5 * static_cast<double>(c.B));
  }
  // An uncursed leaf at skill 3 heals 3 * 2 plus a draw from 14..19, so 20 to 25. Below skill 2
  // both ends of the range are halved and rounded down.
  const Long heal = H * c.m + Draw(g, c.B - c.A + 1) + c.A;
  Say(g, "Ты прожевал\\а целебный лист. Твои раны заживают!", kMsgPlayerEndings);
  g.player.HP(IntegerOf(heal));
  // EatTime2 is not set here; it is still the 0 that Eat leaves after each meal.
  g.items.EatTime1 = 400;
}

// The holy ear is not to be eaten: a meteor falls on whoever does.
void EatHolyEar(Game& g) {
  PlayerData& p = g.player;
  g.core.DeathCause = kDeathEar;
  Say(g, "Внезапно раздаётся грохочущий голос:", kMsgMoreAfter);
  Say(g, "\"КтО пОсМеЛ СъЕсТь СвЯтОе УхО?!?!?\"", kMsgMoreAfter);
  Say(g, "\"ПоЧуВсТвУй ГнЕв ВеЛиКоГо УхА!!!!!!\"", kMsgMoreAfter);
  Say(g, "На тебя падает метеорит.");
  PointArray disk;
  MakeDisk(disk, p.X, p.Y, kMeteorRadius);
  PointArray cells;
  // The disk may reach past the map's edge, so the loops that write overlays run over the filtered
  // cells only.
  PointsOnMap(g, cells, disk);
  for (int i = 1; i <= cells.UBound(); ++i) g.world.Cell(cells[i].X, cells[i].Y).Overlay = kMeteorImage;
  if (g.window) g.window->DrawView(static_cast<Integer>(p.X - 8), static_cast<Integer>(p.Y - 8));
  // At least HPMax, plus 0 to 84, so even a player at full health loses everything. The sum is
  // made in long long so that it cannot overflow before IntegerOf narrows it.
  const long long damage = static_cast<long long>(p.HPMax()) + Draw(g, 85);
  p.HP(IntegerOf(-damage));
  for (int i = 1; i <= cells.UBound(); ++i) g.world.Cell(cells[i].X, cells[i].Y).Overlay = 0;
}

}  // namespace

void RegisterFood(Game& g) {
  OpTypeCtrl& ops = g.effects.Ops;
  // Capturing f by reference is sound only because kPlainFoods has static storage. The names
  // registered here are what Eat looks up from the kind's UseHandler.
  for (const PlainFood& f : kPlainFoods) ops.Register(f.name, [&g, &f](Byte) { EatPlain(g, f); });
  const std::pair<const char*, void (*)(Game&)> members[] = {
      {"eMagApple", EatMagicApple}, {"eShwApple", EatPowerApple}, {"eBread", EatBread},
      {"eMeat", EatMeat},           {"hMoh", EatMoss},            {"hGob", EatGoblinGrass},
      {"hOrc", EatOrcThorn},        {"hCarrot", EatCarrot},       {"hHellRoot", EatHellRoot},
      {"hSeld", EatCelery},         {"hDarkB", EatBlueberry},     {"hLeaf", EatHealingLeaf},
      {"eUho", EatHolyEar},
  };
  // fn is captured by value because members is a local array that is gone when the command runs.
  for (const auto& [name, fn] : members) ops.Register(name, [&g, fn](Byte) { fn(g); });
  RegisterLetters(g);
}

}  // namespace mv
