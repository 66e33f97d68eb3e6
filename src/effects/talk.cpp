// What every conversation shares: who is spoken to and whether he is
// friendly, the ways a line is printed, the exchange of one typed or picked
// answer, and the count, money test and hand-over of a purchase.
#include "effects/talk.h"

#include <algorithm>
#include <cmath>

#include "combat/monster.h"
#include "core/answers.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/spawn.h"
#include "effects/item_ops.h"
#include "platform/text.h"

namespace mv {

namespace {

constexpr Integer kPlayerSide = 1;
constexpr Byte kLeastFriendly = 3;  // 3 neutral and up; 1 and 2 are hostile
constexpr Long kCountFlags = kMsgTyped | kMsgNoLog;

// The answer list shown emptied, or hidden.  Each toggle is made only from
// the other state: a list some other talk left open is emptied rather than
// shut, and one already gone is not opened again.
void ShowAnswerList(WindowLink& w) {
  if (w.ChatShown()) w.ToggleChat();
  w.ToggleChat();
}

void HideAnswerList(WindowLink& w) {
  if (w.ChatShown()) w.ToggleChat();
}

}  // namespace

Monster* Speaker(Game& g, Integer z) {
  if (z < 1 || z > kMonsterSlots) return nullptr;
  Monster& m = g.combat.MonsterSlots[static_cast<std::size_t>(z)];
  return m.Tip == 0 ? nullptr : &m;
}

bool FriendlyToPlayer(const Game& g, const Monster& m) {
  return g.content.Relation(m.Fraction, kPlayerSide) >= kLeastFriendly;
}

Integer TalkDraw(Game& g, Integer n) {
  const Single r = LuckRnd(g, 0);
  return static_cast<Integer>(IntFloor(static_cast<Single>(n) * r));
}

std::string_view BandLine(SpeechBands bands, Integer b) {
  if (bands.empty()) return {};
  for (const SpeechBand& band : bands)
    if (b <= band.last) return band.text;
  return bands.back().text;
}

void Say(Game& g, const std::string& name, std::string_view lead, std::string_view quoted, Long flags) {
  ShowMessage(g, name + std::string(lead) + std::string(quoted), flags);
}

void SayLine(Game& g, const std::string& name, std::string_view lead, std::string_view line, Long flags) {
  ShowMessage(g, name + std::string(lead) + "\"" + std::string(line) + "\"", flags);
}

void Speak(Game& g, Speech lines) {
  for (const SpeechLine& l : lines) ShowMessage(g, std::string(l.text), l.flags);
}

void Speak(Game& g, const std::string& name, std::string_view lead, Speech lines) {
  if (lines.empty()) return;
  Say(g, name, lead, lines.front().text, lines.front().flags);
  Speak(g, lines.subspan(1));
}

int MatchTopic(const Game& g, Topics topics, std::string_view answer) {
  for (std::size_t i = 0; i < topics.size(); ++i) {
    const Topic& t = topics[i];
    if (t.when != nullptr && !t.when(g)) continue;
    for (std::string_view p : t.patterns) {
      if (p.empty()) break;
      if (text::LikeExact(answer, p)) return static_cast<int>(i);
    }
  }
  return -1;
}

ExchangeEnd Exchange(Game& g, Integer z, std::span<const std::string_view> keywords, Topics topics,
                     Speech otherwise) {
  WindowLink& w = *g.window;
  ShowAnswerList(w);
  for (std::string_view k : keywords) w.AddChatKeyword(std::string(k));
  w.SetNumberInput("");
  ShowMessage(g, std::string(kAskAnswer), kMsgTyped);
  w.ClearMessageField();
  ExchangeEnd end;
  if (TypedAnswerMissing(g)) {
    HideAnswerList(w);
    return end;
  }
  const std::string answer = w.NumberInputText();
  end.topic = MatchTopic(g, topics, answer);
  if (end.topic >= 0) {
    end.kind = ExchangeEnd::Answered;
    const Topic& t = topics[static_cast<std::size_t>(end.topic)];
    Speak(g, t.reply);
    if (t.action != nullptr) t.action(g, z);
  } else if (!otherwise.empty()) {
    end.kind = ExchangeEnd::NotUnderstood;
    Speak(g, otherwise);
  } else if (answer == kGoodbye) {
    end.kind = ExchangeEnd::Goodbye;
  } else {
    end.kind = ExchangeEnd::NotUnderstood;
    ShowMessage(g, std::string(kWhat), 0);
  }
  HideAnswerList(w);
  return end;
}

std::int64_t AskCount(Game& g) {
  g.window->SetNumberInput("1");
  ShowMessage(g, std::string(kAskCount), kCountFlags);
  if (TypedAnswerMissing(g)) return 0;
  const double n = std::nearbyint(TypedNumber(g.window->NumberInputText()));
  if (!(n > 0)) return 0;
  return n >= static_cast<double>(kCountCap) ? kCountCap : static_cast<std::int64_t>(n);
}

bool HandOver(Game& g, const ItemRecord& item) {
  PlayerData& p = g.player;
  if (p.Pack.AddItem(g, item, kMainPile) != 0) return true;
  if (p.X < 0 || p.X > 255 || p.Y < 0 || p.Y > 255) return false;
  const std::int64_t before = FloorPileTotal(g, p.X, p.Y);
  PutItemAt(g, static_cast<Byte>(p.X), static_cast<Byte>(p.Y), item, 0);
  return FloorPileTotal(g, p.X, p.Y) != before;
}

SaleEnd Sell(Game& g, std::int64_t count, Long price, ItemRecord (*make)(Game& g, Long count),
             const std::string& handed) {
  if (count <= 0) return SaleEnd::Nothing;
  // Both factors are held small enough (2^40, a Long) for the product to be exact.
  const std::int64_t n = std::min(count, kCountCap);
  const std::int64_t total = n * std::int64_t{price};
  if (std::int64_t{g.player.Money()} < total) {
    ShowMessage(g, std::string(kNoMoney), 0);
    return SaleEnd::NoMoney;
  }
  // A count the purse pays for fits a Long; only free goods need holding.
  const ItemRecord goods = make(g, static_cast<Long>(std::min<std::int64_t>(n, 2147483647)));
  if (!HandOver(g, goods)) return SaleEnd::NoRoom;
  ShowMessage(g, handed, 0);
  g.player.Money(static_cast<Long>(-total));
  return SaleEnd::Sold;
}

}  // namespace mv
