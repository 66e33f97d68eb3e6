// Picking up the marked items of a floor or container pile, and dropping the
// marked pack items (sold instead inside a shop).  Both complete the
// inventory window's several-item choice: the slots are in MarkedItems.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/answers.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/geometry.h"
#include "core/items.h"
#include "core/messages.h"
#include "core/spawn.h"
#include "effects/item_ops.h"

namespace mv {

namespace {

constexpr Integer kPickDropCost = 1000;
constexpr Integer kZoneShop = 10;
// What a shopkeeper pays of an item's price, the less for goods of little
// resale value, and the least offer he bothers with.
constexpr double kSaleShare = 0.12;
constexpr double kLowResaleShare = 0.2;
constexpr std::int64_t kLeastOffer = 8;
// MoveType after a drop: the last action handled items.
constexpr Byte kMoveHandledItems = 3;

const std::string kNoRoom = "Тебе некуда это положить.";

void ClearMessages(Game& g) {
  if (g.ui.MsgField != nullptr) g.ui.MsgField->Clear();
}

bool InShop(const Game& g) {
  const WorldState& w = g.world;
  if (!w.OnMap(g.player.X, g.player.Y)) return false;
  const Byte zone = w.Cell(g.player.X, g.player.Y).ZoneNo;
  return zone != 0 && zone < w.Zones.size() && w.Zones[zone].ZoneType == kZoneShop;
}

// How many of the stack in CurItem to drop, by the typed answer; 0 skips it.
// False when the question was never answered (the game ends or the window
// was closed while it waited): nothing more is dropped then.
bool AskQuantity(Game& g, Long& quantity) {
  ItemRecord& cur = g.items.CurItem;
  forms::TextBox* box = g.ui.NumberInput;
  std::string answer = "1";
  if (cur.Count >= 2) {
    answer = std::to_string(cur.Count);
    if (box != nullptr) box->SetText(answer);
    ClearMessages(g);
    ShowMessage(g, ItemTitle(g, cur) + ". Сколько?", kMsgTyped | kMsgNoLog);
    if (TypedAnswerMissing(g)) return false;
    if (box != nullptr) answer = box->Text();
  } else if (box != nullptr) {
    box->SetText(answer);
  }
  double n = TypedNumber(answer);
  quantity = 0;
  if (!(n > 0)) return true;
  if (n > static_cast<double>(cur.Count)) {
    n = static_cast<double>(cur.Count);
    if (box != nullptr) box->SetText(std::to_string(cur.Count));
  }
  quantity = RoundEven(n);
  return true;
}

// Offers the chosen quantity in CurItem to the shopkeeper; sold, it leaves
// the pack for good.
void OfferForSale(Game& g, Integer slot, Long quantity) {
  const ItemRecord& cur = g.items.CurItem;
  std::int64_t price = static_cast<std::int64_t>(std::floor(static_cast<double>(ItemPrice(g, cur)) * kSaleShare));
  if ((g.items.Kind(cur.Kind).Flags & kKindLowResale) != 0)
    price = static_cast<std::int64_t>(std::floor(static_cast<double>(price) * kLowResaleShare));
  ClearMessages(g);
  const std::string title = ItemTitle(g, cur);
  if (price < kLeastOffer) {
    ShowMessage(g, "\"" + title + "? Да мне такое барахло даром не нужно!\"", kMsgMoreAfter);
    return;
  }
  if (AskYesNo(g, "\"" + title + "? Я заплачу за это " + std::to_string(price) + "$. Продаешь?\"") != Reply::Yes)
    return;
  g.player.Pack.Remove(g, slot, quantity);
  ClearMessages(g);
  g.player.Money(static_cast<Long>(price));
  g.core.InputState = kInputIdle;
}

}  // namespace

double TypedNumber(std::string_view s) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  skipBlanks();
  double sign = 1.0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') sign = -1.0;
    ++i;
  }
  double whole = 0.0;
  double fraction = 0.0;
  double scale = 1.0;
  bool point = false;
  for (;; ++i) {
    skipBlanks();
    if (i >= s.size()) break;
    const char c = s[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (point) {
        scale /= 10.0;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10.0 + (c - '0');
      }
    } else {
      break;
    }
  }
  return sign * (whole + fraction);
}

void Pickup(Game& g, Byte /*MMM*/) {
  PileClass& floor = g.piles.FloorPiles;
  PlayerData& p = g.player;
  ItemRecord& cur = g.items.CurItem;
  const IdList& marked = g.core.MarkedItems;
  bool taken = false;
  bool refused = false;
  for (int i = 1; i <= marked.UBound(); ++i) {
    const Integer slot = marked[i];
    if (floor.Slot(slot).Kind == 0) continue;
    cur = floor.GetItem(g, slot);
    // A stack the pack refuses stays where it lies.
    if (p.Pack.AddItem(g, cur, kMainPile) == 0) {
      if (!refused) ShowMessage(g, kNoRoom, 0);
      refused = true;
      continue;
    }
    floor.Remove(g, slot, cur.Count);
    taken = true;
  }
  MarkSeen(g, p.X, p.Y);
  if (taken) PassTime(g, kPickDropCost);
}

void Drop(Game& g, Byte /*MMM*/) {
  PlayerData& p = g.player;
  ItemRecord& cur = g.items.CurItem;
  const IdList& marked = g.core.MarkedItems;
  const bool shop = InShop(g);
  bool dropped = false;
  for (int i = 1; i <= marked.UBound(); ++i) {
    const Integer slot = marked[i];
    if (p.Pack.Slot(slot).Kind == 0) continue;
    cur = p.Pack.GetItem(g, slot);
    Long quantity = 0;
    if (!AskQuantity(g, quantity)) break;
    if (quantity <= 0) continue;
    cur.Count = quantity;
    if ((cur.StatusBits & kItemUnpaid) == 0 && shop) {
      OfferForSale(g, slot, quantity);
      dropped = true;
      continue;
    }
    // Only what the floor took leaves the pack.
    const std::int64_t before = FloorPileTotal(g, p.X, p.Y);
    PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), cur, 0);
    if (FloorPileTotal(g, p.X, p.Y) - before != quantity) continue;
    p.Pack.Remove(g, slot, quantity);
    dropped = true;
  }
  p.MoveType = kMoveHandledItems;
  if (dropped) PassTime(g, kPickDropCost);
}

void RegisterPickDrop(Game& g) {
  g.effects.Ops.Register("PickUp", [&g](Byte MMM) { Pickup(g, MMM); });
  g.effects.Ops.Register("Drop", [&g](Byte MMM) { Drop(g, MMM); });
}

}  // namespace mv
