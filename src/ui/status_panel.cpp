#include "ui/status_panel.h"

#include <array>
#include <limits>
#include <string>

#include "core/game.h"
#include "core/messages.h"

namespace mv {

namespace {

struct HungerBand {
  Long low, high;
  int text;
};
// Below -700 the character is dead of hunger, and 1001..4999 is normal:
// neither shows a line.
constexpr std::array<HungerBand, 4> kHungerBands{{
    {-700, 0, 2612},
    {1, 1000, 2611},
    {5000, 6500, 2613},
    {6501, std::numeric_limits<Long>::max(), 2614},
}};
static_assert(kHungerBands.size() == 4);

constexpr int kBurdened = 2615;
constexpr int kOverloaded = 2616;

// How an effect line reads the effect counter.
enum class When { Positive, Negative };

struct EffectLine {
  std::array<int, 3> effects;  // any of them; 0 ends the list
  When when;
  int text;
};
// In the panel's order.  Effects that share a word share a row, so the word
// appears once however many of them run.
constexpr std::array<EffectLine, 19> kEffectLines{{
    {{19}, When::Positive, 2623},          // knocked down
    {{15}, When::Positive, 2599},          // poisoned
    {{18}, When::Positive, 2600},          // paralysed
    {{39}, When::Positive, 2663},          // entangled
    {{23}, When::Positive, 2617},          // confused
    {{30}, When::Positive, 2618},          // blessed
    {{22}, When::Positive, 2619},          // blinded
    {{21}, When::Positive, 2620},          // weakened
    {{20}, When::Positive, 2621},          // hasted
    {{20}, When::Negative, 2622},          // slowed
    {{24}, When::Positive, 2659},          // bright halo
    {{32}, When::Positive, 2650},          // hurricane shield
    {{33}, When::Positive, 2651},          // electric sphere
    {{27}, When::Positive, 2658},          // fire aura
    {{34, 28}, When::Positive, 2652},      // force field, repelling field
    {{38}, When::Positive, 2662},          // wood skin
    {{36}, When::Positive, 2660},          // cat's grace
    {{37}, When::Positive, 2661},          // bear's strength
    {{35, 40, 41}, When::Positive, 2653},  // the three protections
}};
static_assert(kEffectLines.size() == 19);

bool Shows(const EffectReader& effect, const EffectLine& line) {
  for (int id : line.effects) {
    if (id == 0) break;
    const Integer v = effect(id);
    if (line.when == When::Positive ? v > 0 : v < 0) return true;
  }
  return false;
}

}  // namespace

std::vector<int> StatusBarLines(Long hunger, Byte burden, const EffectReader& effect) {
  std::vector<int> ids;
  for (const HungerBand& band : kHungerBands)
    if (hunger >= band.low && hunger <= band.high) ids.push_back(band.text);

  if (burden == 1) ids.push_back(kBurdened);
  else if (burden == 2) ids.push_back(kOverloaded);

  if (effect)
    for (const EffectLine& e : kEffectLines)
      if (Shows(effect, e)) ids.push_back(e.text);
  return ids;
}

void UpdateStatusBar(Game& g) {
  forms::RichTextBox* bar = g.ui.StatusBar;
  if (bar == nullptr) return;
  bar->Clear();
  const PlayerData& p = g.player;
  const auto ids = StatusBarLines(p.Hunger(), p.BurdenValue, [&p](int id) { return p.GetEffect(id); });
  // Each line starts with its colour code, so each is printed on its own.
  for (int id : ids) PrintColored(g.strings.Get(id) + "\r\n", *bar);
}

}  // namespace mv
