/*
 * Builds a saved game in a wanted state from command-line options, without a screen. Parse turns
 * the arguments into an Options, and Run starts a new game through the headless forms, then
 * changes quests, level, player, skills, pack, position, foes and events in that order before
 * saving. The order matters: a target is searched on the level finally reached, and foes and
 * events use the cell the player ends on. FindTarget, NearestFree and Aim share a Target, which
 * carries the wanted cell and, for a zone, its bounds. Printed at the end are the player's cell
 * and the keys that lead to the target or the foe.
 */
#include "support/scenario.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "combat/monster.h"
#include "combat/monster_ai.h"
#include "content/archive.h"
#include "core/events.h"
#include "core/game.h"
#include "core/items.h"
#include "core/points.h"
#include "core/spawn.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "player/player.h"
#include "ui/game_start.h"
#include "ui/main_form.h"
#include "ui/main_window.h"
#include "ui/start_form.h"
#include "world/transitions.h"
#include "support/whole_number.h"

namespace mv::scenario {

const char* const kUsage =
    "Запуск: mv-scenario [--seed N] --new КЛАСС,РАСА,ИМЯ [--quest W=V]... [--unique U=S]... [--money N] [--hp N] "
    "[--satiety N] [--give ВИД[,ЧИСЛО[,БЛАГО[,ЗНАНИЕ]]]]... [--skill S=L]... [--level B,D] [--at X,Y | --near-unique U | "
    "--near-talker ИМЯ | --near-zone T | --near-feature F[,P1]] [--clear-foes] [--foe ВИД[,ЗДОРОВЬЕ]] [--event ИМЯ,ВРЕМЯ,ВЛАДЕЛЕЦ,A1,A2,A3,ОЧЕРЕДЬ]... ПАПКА-ИГРЫ";

namespace {

// Both NearestFree and StepIntoZone pass this to CellFits, so the player's cell, the foe's cell
// and the step into a zone are judged by one rule.
constexpr Integer kFreeCell = 87;

bool Number(std::string_view s, long long lo, long long hi, long long& out) {
  return test::WholeNumber(s, lo, hi, out);
}

// Keeps empty parts: "5,,7" gives three and "5," gives two. Even an empty string yields one empty
// part, so callers may read parts[0] without checking the size.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + 1) out.push_back(s.substr(from, at - from));
  out.push_back(s.substr(from));
  return out;
}

struct Pair {
  long long a = 0, b = 0;
};

struct Give {
  long long kind = 0, count = 1, blessing = 0, known = 31;  // known: the bits of what is known of it
};

struct EventArg {
  std::string name;
  long long time = 0, owner = 0, a1 = 0, a3 = 0, queue = 1;
  // Kept as text because "@" stands for the player's cell, which is known only after Run has
  // placed the player.
  std::string a2;
};

// The optional fields tell an option that was not given from one given as 0, so "--money 0"
// empties the purse while leaving it out changes nothing. Repeatable options collect in vectors
// and are applied in the order given.
struct Options {
  std::optional<long long> seed;
  int charClass = 0, race = 0;
  std::string name;
  std::vector<Pair> quests, uniques, skills;
  std::optional<long long> money, hp, satiety;
  std::vector<Give> gives;
  std::optional<Pair> level, at;
  std::optional<long long> nearUnique, nearZone;
  std::optional<Pair> nearFeature;  // b: the cell's Param1, when haveFeatureParam
  bool haveFeatureParam = false;
  std::optional<std::string> nearTalker;
  std::vector<EventArg> events;
  bool clearFoes = false;
  std::optional<Pair> foe;  // kind, hit points (0: the kind's own)
  std::string folder;
};

// Returns an empty string on success, otherwise the message to show. The ranges checked here are
// what lets Run cast the numbers to narrower types and use them as table indexes without checking
// again.
std::string Parse(const std::vector<std::string>& args, Options& o) {
  bool haveNew = false;
  // Counts the options that choose where the player goes. Giving the same one twice also counts as
  // two and is refused at the end.
  int targets = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--clear-foes") {
      o.clearFoes = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      if (!o.folder.empty()) return "Лишний параметр: " + a;
      o.folder = a;
      continue;
    }
    if (i + 1 >= args.size()) return "Параметру " + a + " не хватает значения";
    // Takes the next argument whatever it looks like, even one starting with "--", and moves i on
    // so that the loop does not read it again as an option.
    const std::string& v = args[++i];
    const std::string bad = "Неверное значение " + a + ": " + v;
    // Succeeds only with exactly two parts, both in range. On failure the first number may already
    // be written to out, which does no harm because every caller then returns the error.
    auto pair = [&](char sep, long long lo1, long long hi1, long long lo2, long long hi2, Pair& out) {
      const auto parts = Split(v, sep);
      return parts.size() == 2 && Number(parts[0], lo1, hi1, out.a) && Number(parts[1], lo2, hi2, out.b);
    };
    long long n = 0;
    Pair p;
    if (a == "--seed") {
      if (!Number(v, INT32_MIN, INT32_MAX, n)) return bad;
      o.seed = n;
    } else if (a == "--new") {
      const auto parts = Split(v, ',');
      if (parts.size() < 3 || !Number(parts[0], 1, 6, n)) return bad;
      o.charClass = static_cast<int>(n);
      if (!Number(parts[1], 1, 5, n)) return bad;
      o.race = static_cast<int>(n);
      // The name is cut from the raw value rather than taken from parts[2], so it may contain
      // commas. For "1,2,Ann,Lee" the offset is 1 + 1 + 2 = 4, which leaves "Ann,Lee".
      o.name = v.substr(parts[0].size() + parts[1].size() + 2);
      haveNew = true;
    } else if (a == "--quest") {
      if (!pair('=', 0, 100, -32768, 32767, p)) return bad;
      o.quests.push_back(p);
    } else if (a == "--unique") {
      if (!pair('=', 1, 52, 0, 255, p)) return bad;
      o.uniques.push_back(p);
    } else if (a == "--skill") {
      if (!pair('=', 1, 32, 0, 100, p)) return bad;
      o.skills.push_back(p);
    } else if (a == "--money" || a == "--hp" || a == "--satiety") {
      if (!Number(v, a == "--money" ? 0 : -32768, a == "--money" ? 2000000000 : 32767, n)) return bad;
      (a == "--money" ? o.money : a == "--hp" ? o.hp : o.satiety) = n;
    } else if (a == "--give") {
      const auto parts = Split(v, ',');
      Give gv;
      if (parts.size() > 4 || !Number(parts[0], 1, 32767, gv.kind)) return bad;
      if (parts.size() > 1 && !Number(parts[1], 1, 1000000, gv.count)) return bad;
      if (parts.size() > 2 && !Number(parts[2], 0, 255, gv.blessing)) return bad;
      if (parts.size() > 3 && !Number(parts[3], 0, 31, gv.known)) return bad;
      o.gives.push_back(gv);
    } else if (a == "--level") {
      if (!pair(',', 1, 255, 1, 255, p)) return bad;
      o.level = p;
    } else if (a == "--at") {
      if (!pair(',', 0, 255, 0, 255, p)) return bad;
      o.at = p;
      ++targets;
    } else if (a == "--near-unique") {
      if (!Number(v, 1, 52, n)) return bad;
      o.nearUnique = n;
      ++targets;
    } else if (a == "--near-talker") {
      if (v.empty()) return bad;
      o.nearTalker = v;
      ++targets;
    } else if (a == "--foe") {
      const auto parts = Split(v, ',');
      Pair f;
      if (parts.size() > 2 || !Number(parts[0], 1, 108, f.a)) return bad;
      if (parts.size() == 2 && !Number(parts[1], 1, 32767, f.b)) return bad;
      o.foe = f;
    } else if (a == "--near-feature") {
      const auto parts = Split(v, ',');
      Pair f;
      if (parts.size() > 2 || !Number(parts[0], -32768, 32767, f.a)) return bad;
      if (parts.size() == 2 && !Number(parts[1], -32768, 32767, f.b)) return bad;
      o.nearFeature = f;
      // Remembered apart from the number, since 0 is a valid second value and must differ from
      // "any Param1 will do".
      o.haveFeatureParam = parts.size() == 2;
      ++targets;
    } else if (a == "--near-zone") {
      if (!Number(v, -32768, 32767, n)) return bad;
      o.nearZone = n;
      ++targets;
    } else if (a == "--event") {
      const auto parts = Split(v, ',');
      EventArg e;
      if (parts.size() != 7 || parts[0].empty() || !Number(parts[1], -2000000000, 2000000000, e.time) ||
          !Number(parts[2], -32768, 32767, e.owner) || !Number(parts[3], -32768, 32767, e.a1) ||
          !Number(parts[5], -32768, 32767, e.a3) || !Number(parts[6], 0, 1, e.queue))
        return bad;
      // Only the check matters here: it assures that the std::stoi in Run gets a number of the
      // allowed range. The text itself is what is stored.
      long long dummy = 0;
      if (parts[4] != "@" && !Number(parts[4], -32768, 32767, dummy)) return bad;
      e.name = parts[0];
      e.a2 = parts[4];
      o.events.push_back(e);
    } else {
      return "Неизвестный параметр: " + a;
    }
  }
  if (!haveNew) return "Не указан --new";
  if (targets > 1) return "Указано больше одной цели";
  if (o.folder.empty()) return "Не указана папка игры";
  return {};
}

// Gives null when the control is not of the headless type asked for; callers test for that and
// then skip the control.
template <class T, class Base>
T* As(Base* c) {
  return dynamic_cast<T*>(c);
}

// Plays the start form as a user would: opens it, fills in the name, chooses from the lists and
// presses the button. Success is read from GameRunning, so a form that refuses the choices shows
// up as false.
bool StartNewGame(Game& g, const Options& o) {
  NewGameClick(g);
  StartForm* s = g.ui.StartScreen.get();
  if (s == nullptr) return false;
  s->CharNameText->SetText(o.name);
  if (auto* l = As<headless::ComboBox>(s->GenList)) l->Choose(0);
  // Options count races and classes from 1, the lists from 0.
  if (auto* l = As<headless::ComboBox>(s->RaceList)) l->Choose(o.race - 1);
  if (auto* l = As<headless::ComboBox>(s->ClassList)) l->Choose(o.charClass - 1);
  if (auto* l = As<headless::ComboBox>(s->WpnList)) l->Choose(0);
  if (s->MslList->Visible())
    if (auto* l = As<headless::ComboBox>(s->MslList)) l->Choose(0);
  if (auto* b = As<headless::Button>(s->Command1)) b->Click();
  return g.ui.GameRunning == -1;
}

// The cell a placement aims at, and whether a cell qualifies.
struct Target {
  Integer x = 0, y = 0;
  const Zone* zone = nullptr;  // place outside it
};

// Looks the target up in the current level; the first match wins. On failure it returns nothing
// and puts the message in why. With no target option it returns the player's own cell and cannot
// fail.
std::optional<Target> FindTarget(Game& g, const Options& o, std::string& why) {
  WorldState& w = g.world;
  if (o.at) return Target{static_cast<Integer>(o.at->a), static_cast<Integer>(o.at->b)};
  if (o.nearUnique || o.nearTalker) {
    for (int s = 1; s <= kMonsterSlots; ++s) {
      const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
      // A Tip of 0 marks an empty slot, whose other fields must not be matched.
      if (m.Tip == 0) continue;
      if (o.nearUnique && m.UnikTip == *o.nearUnique) return Target{m.X, m.Y};
      if (o.nearTalker && m.Tip > 0 && static_cast<std::size_t>(m.Tip) < g.content.MonsterKinds.kinds.size() &&
          text::Lower(text::Trim(g.content.MonsterKinds.kinds[static_cast<std::size_t>(m.Tip)].TalkHandler)) ==
              text::Lower(*o.nearTalker))
        return Target{m.X, m.Y};
    }
    why = o.nearUnique ? "На уровне нет уника " + std::to_string(*o.nearUnique)
                       : "На уровне нет собеседника " + *o.nearTalker;
    return std::nullopt;
  }
  if (o.nearFeature) {
    // The first such cell row by row: stairs, an exit, an entrance.
    for (Integer y = 0; y <= w.MapMaxY; ++y)
      for (Integer x = 0; x <= w.MapMaxX; ++x) {
        const MapCell& c = w.Cell(x, y);
        if (c.Feature == o.nearFeature->a && (!o.haveFeatureParam || c.Param1 == o.nearFeature->b)) return Target{x, y};
      }
    why = "На уровне нет клетки с особенностью " + std::to_string(o.nearFeature->a);
    return std::nullopt;
  }
  if (o.nearZone) {
    for (std::size_t z = 1; z < w.Zones.size(); ++z)
      if (w.Zones[z].ZoneType == *o.nearZone) {
        // The target keeps a pointer into the level's zones, and Aim still reads it after the
        // save, so the level must not be changed between here and there. The cell is the middle
        // rounded toward zero: X1 = 10 and X2 = 15 give 12.
        const Zone& zone = w.Zones[z];
        return Target{static_cast<Integer>((zone.X1 + zone.X2) / 2), static_cast<Integer>((zone.Y1 + zone.Y2) / 2),
                      &zone};
      }
    why = "На уровне нет зоны типа " + std::to_string(*o.nearZone);
    return std::nullopt;
  }
  return Target{g.player.X, g.player.Y};
}

bool InZone(const Zone& z, Integer x, Integer y) { return x >= z.X1 && x <= z.X2 && y >= z.Y1 && y <= z.Y2; }

// A free cell of the zone next to (x, y), the straight steps first: the
// step from there that enters the zone.
std::optional<Point> StepIntoZone(Game& g, const Zone& z, Integer x, Integer y) {
  static constexpr int kSteps[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& d : kSteps) {
    const Integer nx = static_cast<Integer>(x + d[0]), ny = static_cast<Integer>(y + d[1]);
    if (InZone(z, nx, ny) && CellFits(g, nx, ny, kFreeCell)) return Point{nx, ny};
  }
  return std::nullopt;
}

// The free cell nearest the target, ring by ring over the whole level.  For
// a zone: outside it, and where one can, beside a free cell of it (a zone
// along the map's edge may border rock for most of its length).
std::optional<Point> NearestFree(Game& g, const Target& t) {
  // No cell of the map lies further from a target on it than the larger of the two maximum
  // coordinates, so the rings reach the whole level.
  const int reach = std::max<int>(g.world.MapMaxX, g.world.MapMaxY) + 1;
  // The first pass is for zones only and demands a free zone cell next to the found one. The
  // second drops that demand, so a zone without such a neighbour still gets the nearest free cell
  // outside it.
  for (const bool besideZone : {true, false}) {
    if (besideZone && t.zone == nullptr) continue;
    for (int r = 0; r <= reach; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // Skips the inside of the square, which smaller rings have already covered. For r = 2
          // the loops visit 25 cells and 16 of them are on the ring. Ring 0 is the target cell
          // itself, so it is taken when free.
          if (std::abs(dx) != r && std::abs(dy) != r) continue;
          const Integer x = static_cast<Integer>(t.x + dx), y = static_cast<Integer>(t.y + dy);
          if (t.zone != nullptr && InZone(*t.zone, x, y)) continue;
          if (!CellFits(g, x, y, kFreeCell)) continue;
          if (besideZone && !StepIntoZone(g, *t.zone, x, y)) continue;
          return Point{x, y};
        }
  }
  return std::nullopt;
}

// The cell the player would step toward: the target itself, or for a zone
// a free cell of it beside the player (else its nearest cell).
Point Aim(Game& g, const Target& t, const Point& p) {
  if (t.zone == nullptr) return {t.x, t.y};
  if (const std::optional<Point> in = StepIntoZone(g, *t.zone, p.X, p.Y)) return *in;
  // Clamping each coordinate gives the zone's cell closest to the player: with X from 10 to 20, a
  // player at X = 8 aims at 10 and one at 12 keeps 12. It needs X1 <= X2 and Y1 <= Y2.
  return {std::clamp<Integer>(p.X, t.zone->X1, t.zone->X2), std::clamp<Integer>(p.Y, t.zone->Y1, t.zone->Y2)};
}

// Both steps must lie in -1..1, as they index the table directly; callers check this first. The
// column comes first and y grows downward, so (1, 0) gives "R" and (0, -1) gives "U".
const char* DirectionName(int dx, int dy) {
  static const char* const names[3][3] = {{"UL", "L", "DL"}, {"U", "S", "D"}, {"UR", "R", "DR"}};
  return names[dx + 1][dy + 1];
}

}  // namespace

// Returns 0 when the game was saved, 2 for bad arguments or an unusable folder, and 1 when a later
// step fails. Each of those failures returns before the save at the end.
int Run(const std::vector<std::string>& args, const std::filesystem::path& exe, std::ostream& out,
        std::ostream& err) {
  Options o;
  if (std::string bad = Parse(args, o); !bad.empty()) {
    err << bad << '\n' << kUsage << '\n';
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.folder, ec);
  // The result of creating the folder is not checked by itself; what counts is whether a directory
  // is there afterwards.
  if (!std::filesystem::is_directory(o.folder, ec)) {
    err << "Не удаётся создать папку игры: " << o.folder << '\n';
    return 2;
  }
  headless::Frontend fe;
  GameFolder folder{std::filesystem::path(o.folder)};
  Game g(fe, folder);
  g.ui.DataArchivePath = FindDataArchive(std::filesystem::absolute(exe));
  MainFormLoad(g);
  // Seeded before the new game is started, so that its random draws begin from a known state.
  // Without --seed the value is 1, not something that varies between runs.
  g.rng.Seed(static_cast<Long>(o.seed.value_or(1)));
  if (!StartNewGame(g, o)) {
    for (const auto& b : fe.Boxes()) err << b.text << '\n';
    err << "Игра не началась.\n";
    return 1;
  }
  // Quest and unique states are set ahead of the level change, so that ChangeLevel already runs
  // with them.
  for (const Pair& q : o.quests) g.core.QuestState[static_cast<std::size_t>(q.a)] = static_cast<Integer>(q.b);
  for (const Pair& u : o.uniques) g.core.UniqueStatus[static_cast<std::size_t>(u.a)] = static_cast<Byte>(u.b);
  if (o.level && !ChangeLevel(g, static_cast<Integer>(o.level->a), static_cast<Integer>(o.level->b), 0, 0, 1)) {
    err << "Не удалось перейти на уровень " << o.level->a << ',' << o.level->b << '\n';
    return 1;
  }
  PlayerData& p = g.player;
  // Money, HP and Hunger take a change, not a new value, hence the differences: with 50 in hand
  // and 200 wanted, 150 is passed.
  if (o.money) p.Money(static_cast<Long>(*o.money) - p.Money());
  // The difference can leave the 16-bit range, as -32768 - 20 does, so it is clamped before the
  // cast.
  if (o.hp) p.HP(static_cast<Integer>(std::clamp<long long>(*o.hp - p.HP(), -32768, 32767)));
  if (o.satiety) p.Hunger(static_cast<Long>(*o.satiety) - p.Hunger());
  // Skills rise a whole level at a time (a raise past the next whole level
  // would count half), quietly, up to their caps.
  const auto quiet = g.core.QuietProgress;
  g.core.QuietProgress = 1;
  for (const Pair& s : o.skills) {
    const Skill& sk = g.records.SkillTable[static_cast<std::size_t>(s.a)];
    const Single target = static_cast<Single>(s.b);
    // sk is a reference, so each test sees the level that ChSkill left behind. If raises count in
    // full, going from 2.5 to 4 takes steps of 1 and 0.5. A skill already at or above the target
    // is left alone, and the limit of 200 and the break below end the loop when raises bring too
    // little or nothing.
    for (int i = 0; i < 200 && sk.Level < target && sk.Level < sk.Cap; ++i) {
      const Single step = std::min<Single>(1.0f, target - sk.Level);
      const Single before = sk.Level;
      p.ChSkill(static_cast<int>(s.a), step);
      if (!(sk.Level > before)) break;
    }
  }
  g.core.QuietProgress = quiet;
  for (const Give& gv : o.gives) {
    const ItemRecord it = GenItem(g, static_cast<Integer>(gv.kind), static_cast<Byte>(gv.blessing),
                                  static_cast<Long>(gv.count), 0, static_cast<Byte>(gv.known), 0, 0, 0, 0);
    p.Pack.AddItem(g, it, kMainPile);
  }

  std::string why;
  // Searched before --clear-foes takes effect, so a unique that is about to be removed can still
  // serve as the target.
  const std::optional<Target> target = FindTarget(g, o, why);
  if (!target) {
    err << why << '\n';
    return 1;
  }
  WorldState& w = g.world;
  const bool placing = o.at || o.nearUnique || o.nearTalker || o.nearZone || o.nearFeature;
  if (placing) {
    // An Occupant of -1 marks the player. The old mark goes before the search, so that it neither
    // blocks the cell nor stays behind as a second player.
    if (w.OnMap(p.X, p.Y) && w.Cell(p.X, p.Y).Occupant == -1) w.Cell(p.X, p.Y).Occupant = 0;
    const std::optional<Point> cell = NearestFree(g, *target);
    if (!cell) {
      err << "Нет свободной клетки для игрока\n";
      return 1;
    }
    p.X = cell->X;
    p.Y = cell->Y;
    w.Cell(p.X, p.Y).Occupant = -1;
  }
  // The foes the level's checks count (a side above 3) leave it; a foe
  // made then stands beside the player.
  if (o.clearFoes)
    for (int s = 1; s <= kMonsterSlots; ++s) {
      Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(s)];
      if (m.Tip != 0 && m.Fraction > 3) m.Destroy();
    }
  std::optional<Point> foeAt;
  if (o.foe) {
    // This target has no zone, so only the plain ring search runs, centred on the player's final
    // cell.
    const std::optional<Point> cell = NearestFree(g, Target{p.X, p.Y});
    const auto kind = static_cast<Integer>(o.foe->a);
    const Byte side = g.content.MonsterKinds[kind].DefaultFraction;
    const Integer made =
        cell ? PlaceMonster(g, static_cast<Byte>(cell->X), static_cast<Byte>(cell->Y), kind, side) : 0;
    // PlaceMonster's result is used as a slot number, so it must be within 1..kMonsterSlots. The 0
    // used when no cell was found fails the same test.
    if (made < 1 || made > kMonsterSlots) {
      err << "Не удалось поставить врага " << o.foe->a << '\n';
      return 1;
    }
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(made)];
    // This too is a change: a foe with 30 points and 5 wanted gets -25. When no health was given,
    // b is 0 and the kind's own points stay.
    if (o.foe->b > 0) m.HP(static_cast<Integer>(o.foe->b - m.HP()));
    // It keeps its cell, so that a script knows where to strike.
    m.SetAI(AIOrder::Guard, AIOListOf({m.X, m.Y, 0}));
    foeAt = Point{m.X, m.Y};
  }
  for (const EventArg& e : o.events) {
    // "@" packs the player's cell into one number as X * 100 + Y, so 12,34 becomes 1234.
    const Integer a2 = e.a2 == "@" ? static_cast<Integer>(p.X * 100 + p.Y) : static_cast<Integer>(std::stoi(e.a2));
    AddEvent(g, e.name, static_cast<Long>(e.time), static_cast<Integer>(e.owner), static_cast<Integer>(e.a1), a2,
             static_cast<Integer>(e.a3), static_cast<Integer>(e.queue));
  }
  // The save comes after every change, and the lines for the script are printed only once it has
  // succeeded, so they describe what is in the folder.
  if (SaveRunningGame(g) != SaveResult::Saved) {
    err << "Не удалось сохранить игру.\n";
    return 1;
  }
  // The int{} conversions make branch and depth print as numbers, where a byte-sized value would
  // come out as a character.
  out << "Player " << p.X << ',' << p.Y << " level " << int{w.CurBranch} << ',' << int{w.CurDepth} << '\n';
  if (placing) {
    const Point aim = Aim(g, *target, {p.X, p.Y});
    const int dx = aim.X - p.X, dy = aim.Y - p.Y;
    // The key is named only when one step reaches the aim. Standing on the target gives 0,0 and no
    // line, and so does an aim two cells away.
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx != 0 || dy != 0))
      out << "Toward " << g.settings.KeyBinding(DirectionName(dx, dy)) << '\n';
  }
  if (foeAt) {
    const int dx = foeAt->X - p.X, dy = foeAt->Y - p.Y;
    out << "Foe " << foeAt->X << ',' << foeAt->Y;
    // The foe's cell is printed wherever it stands, but the key follows only when it is next to
    // the player.
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1) out << ' ' << g.settings.KeyBinding(DirectionName(dx, dy));
    out << '\n';
  }
  return 0;
}

}  // namespace mv::scenario
