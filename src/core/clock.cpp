#include "core/clock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/random.h"
#include "ui/view.h"

namespace mv {

namespace {

// The most a chunk lasts while the player is paralysed, and a prone chunk.
constexpr Integer kParalysedChunk = 10;
constexpr Integer kProneChunk = 5;
// Block readiness never goes above this.
constexpr Long kMaxBlocks = 75;
// A counter of 32767 knocked-down turns takes that many passes; beyond it only
// handlers that keep felling the player could hold the clock.
constexpr long kMaxPasses = 65536;

// The debug caption of the player's last kind of action.
constexpr std::array<const char*, 4> kMoveTypeCaptions = {"Стояние на месте", "Движение", "Бой", "Прочее"};
static_assert(kMoveTypeCaptions.size() == 4);

enum class ChunkKind { Normal, Paralysed, Prone };

// The games whose clock is running now.  The firing walk and the Surround
// count share FiringIndex and the queues' firing flag, so a clock started
// from inside a handler or a monster's turn would wreck the walk of the one
// around it (events skipped or lowered twice).
std::vector<const Game*>& RunningClocks() {
  static std::vector<const Game*> running;
  return running;
}

class ClockRun {
 public:
  explicit ClockRun(const Game& g) : g_(g) {
    auto& r = RunningClocks();
    nested_ = std::find(r.begin(), r.end(), &g_) != r.end();
    if (!nested_) r.push_back(&g_);
  }
  ~ClockRun() {
    if (nested_) return;
    auto& r = RunningClocks();
    r.erase(std::find(r.begin(), r.end(), &g_));
  }
  ClockRun(const ClockRun&) = delete;
  ClockRun& operator=(const ClockRun&) = delete;
  bool Nested() const { return nested_; }

 private:
  const Game& g_;
  bool nested_ = false;
};

void SetCaption(forms::Label* label, const std::string& text) {
  if (label != nullptr) label->SetCaption(text);
}

// Ticks the cost buys after the carried energy; the part of the last tick not
// spent is carried in RemEnergy.
Integer TicksFor(PlayerData& p, Integer Cost) {
  const Integer speed = std::max(p.Speed(), kMinPlayerSpeed);
  const Integer d = Wrap16(Long{Cost} - p.RemEnergy);
  Integer ticks = static_cast<Integer>(d / speed);
  if (static_cast<double>(d) / speed > ticks) {
    ++ticks;
    // Speed x ticks - Cost + RemEnergy, written on D so that a wrapped D still
    // leaves 0 <= RemEnergy < Speed.
    p.RemEnergy = static_cast<Integer>(Long{speed} * ticks - d);
  } else {
    p.RemEnergy = 0;
  }
  // A cost below the carried energy would give negative ticks, which would
  // run every counter of the world backwards.
  return std::max<Integer>(ticks, 0);
}

Long AddEnergy(Long energy, Integer speed, Integer chunk) {
  // Formed in 32 bits, not the 16-bit product, so a fast monster's gain in a
  // long chunk does not turn negative; and the sum saturates.
  const std::int64_t e = std::int64_t{energy} + Long{speed} * chunk;
  return static_cast<Long>(std::clamp<std::int64_t>(e, INT32_MIN, INT32_MAX));
}

void MonsterTurns(Game& g, Integer chunk) {
  for (int i = 1; i <= kMonsterSlots; ++i) {
    Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(i)];
    if (m.Tip <= 0) continue;
    if (m.GetEffect(kEffParalysed) > 0) {
      m.Effect(kEffParalysed, static_cast<Integer>(-chunk), 0, 0);
    } else if (m.GetEffect(kEffProne) > 0) {
      m.Effect(kEffProne, static_cast<Integer>(-chunk), 0, 0);
    } else {
      m.Blocks = static_cast<Integer>(MinInt(m.Blocks + chunk, kMaxBlocks));
      m.CoolDown(chunk);
      m.Energy = AddEnergy(m.Energy, m.Speed(), chunk);
      m.DoSomething();
    }
    if (m.GetEffect(kEffSummonTime) > 0) m.Effect(kEffSummonTime, static_cast<Integer>(-chunk), 0, 0);
  }
}

void DecayHPLost(PlayerData& p, Integer Cost) {
  if (p.WasHit) {
    p.WasHit = false;
    return;
  }
  const double a = p.Atr(4, 1);
  const Long r = RoundEven(a / 30.0 * Cost / 80.0);
  p.HPLost = IntegerOf(MaxInt(Long{p.HPLost} - r, 0));
}

bool HostileToPlayer(Game& g, int slot) {
  if (slot < 1 || slot > kMonsterSlots) return false;
  const Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(slot)];
  // A stale code on a freed slot counts nobody.
  return m.Tip > 0 && g.content.Relation(m.Fraction, 1) < 3;
}

// The hostile creatures on the 3 x 3 block around the player.  The column
// counter is the shared FiringIndex: outside the firing loops it is a plain
// counter, and no handler runs here.
void CountSurround(Game& g) {
  PlayerData& p = g.player;
  int count = 0;
  for (g.core.FiringIndex = static_cast<Integer>(p.X - 1); g.core.FiringIndex <= p.X + 1; ++g.core.FiringIndex) {
    const int x = g.core.FiringIndex;
    for (int y = p.Y - 1; y <= p.Y + 1; ++y) {
      if (!g.world.OnMap(x, y)) continue;
      const Integer c = g.world.Cell(x, y).Occupant;
      if (c <= 0) continue;
      if (HostileToPlayer(g, c % 160)) ++count;
      if (c > 160 && HostileToPlayer(g, c / 160)) ++count;
    }
  }
  p.Surround = static_cast<Byte>(count);
}

}  // namespace

void PassTime(Game& g, Integer Cost) {
  PlayerData& p = g.player;
  if (g.core.DebugMode == 1 && p.MoveType < kMoveTypeCaptions.size())
    SetCaption(g.ui.Kabzda, kMoveTypeCaptions[p.MoveType]);
  if (g.core.InputState == kInputGameOver) return;
  const ClockRun run(g);
  if (run.Nested()) {
    ReportBug(g, "Ход времени запущен повторно, пока он уже идёт.");
    return;
  }

  Integer chunk = TicksFor(p, Cost);
  for (long pass = 0; pass < kMaxPasses; ++pass) {
    ChunkKind kind = ChunkKind::Normal;
    if (const Integer par = p.GetEffect(kEffParalysed); par > 0) {
      kind = ChunkKind::Paralysed;
      chunk = MinInt(kParalysedChunk, par);
    } else if (p.GetEffect(kEffProne) >= 3) {
      kind = ChunkKind::Prone;
      chunk = kProneChunk;
    } else {
      p.Blocks = static_cast<Integer>(MinInt(p.Blocks + chunk, kMaxBlocks));
    }

    SetCaption(g.ui.Label1, std::to_string(chunk));
    SetCaption(g.ui.Label2, std::to_string(Cost));
    SetCaption(g.ui.Label3, std::to_string(p.RemEnergy));

    FireEvents(g, chunk);
    // On the world map monsters stand still: those there travel with the player.
    if (!g.world.OnWorldMap()) MonsterTurns(g, chunk);
    DecayHPLost(p, Cost);
    if (p.GetEffect(kEffProne) == 1) p.Effect(kEffProne, -1, 0, 0);
    CountSurround(g);

    if (kind == ChunkKind::Paralysed)
      p.Effect(kEffParalysed, static_cast<Integer>(-chunk), 0, 0);
    else if (kind == ChunkKind::Prone)
      p.Effect(kEffProne, -1, 0, 0);

    if (p.GetEffect(kEffParalysed) <= 0 && p.GetEffect(kEffProne) <= 2) break;
  }

  UpdateFOV(g, p.X, p.Y, p.LOS());
  DrawView(g, static_cast<Integer>(p.X - 8), static_cast<Integer>(p.Y - 8));
}

}  // namespace mv
