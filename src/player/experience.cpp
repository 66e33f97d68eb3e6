// Experience, the level curve and what each new level gives.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/answers.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "player/player.h"

namespace mv {

namespace {

constexpr int kRaiseText = 450;  // + attribute
constexpr Byte kMaxLevel = 255;

// Ability numbers that level rewards and talents make ready.
constexpr Byte kAbilityReady = 2;

struct ClassReward {
  Byte Class;
  Byte Level;
  const char* Message;  // nullptr: a talent instead
  int Ability;          // made ready, 0 none
  int Talent;           // learned, 0 none
};

constexpr ClassReward kClassRewards[] = {
    {2, 4, "|cТы научился прицельно стрелять.", 2, 0},
    {3, 5, "|cТы научился перезаряжать жезлы.", 8, 0},
    {4, 6, nullptr, 0, 5},
    {4, 9, nullptr, 0, 6},
    {5, 6, nullptr, 0, 7},
    {5, 8, "|cТы научился делать сквозной удар.", 6, 0},
};

constexpr const char* kQuestion = "Какой атрибут улучшить? (СЛ, УМ, ВЛ, ЛВ, ВН, БС, МА, ВС или цифры 0-7)";

std::string LeftTrimmed(const std::string& s) {
  const std::size_t at = s.find_first_not_of(' ');
  return at == std::string::npos ? std::string() : s.substr(at);
}

}  // namespace

Integer ExperienceNeed(int L, Single ExpMod) {
  const double need = (std::pow(static_cast<double>(L), 1.6) * 31 + 85 + 15.0 * L) * static_cast<double>(ExpMod);
  // A curve of 0 (or a damaged multiplier) would level up for ever.
  if (!(need >= 1)) return 1;
  return IntegerOf(std::max<Long>(RoundEven(std::min(need, 32767.0)), 1));
}

void PlayerData::XP(Integer Delta) {
  const KeepSlot keep(Weapon);
  Long N = ExperienceNeed(Level, ExpMod);
  long long G;
  if (Delta <= 0) {
    G = -IntFloor(DrainFactor() * -static_cast<double>(Delta));
    if (G < 0) ShowMessage(*game_, "|sТы чувствуешь себя менее опытным.", 0);
  } else {
    G = RoundEven((IN_ExpGain + 20) / 20.0 * Delta);
  }
  // Nothing gained or lost only redraws the labels.  The level is a Byte:
  // at its top the gain stops there.
  while (G != 0) {
    if (G < Expa) {
      Expa = IntegerOf(Expa - G);
      break;
    }
    if (Level >= kMaxLevel) break;
    G -= Expa;
    ++Level;
    Expa = ExperienceNeed(Level, ExpMod);
    N = Expa;
    LevelUp();
  }
  ShowExperience(N);
}

// Gained and needed on the current level, and the level.
void PlayerData::ShowExperience(Long Need) {
  UiState& ui = game_->ui;
  if (ui.ExpText != nullptr) ui.ExpText->SetCaption(std::to_string(Need - Expa) + "(" + std::to_string(Need) + ")");
  if (ui.LevelText != nullptr) ui.LevelText->SetCaption(std::to_string(Level));
}

bool PlayerData::AskAttribute(int& P) {
  Game& g = *game_;
  if (g.ui.NumberInput != nullptr) g.ui.NumberInput->SetText("");
  for (;;) {
    ShowMessage(g, kQuestion, kMsgTyped);
    // Only Enter in the answer box (or a keyword click) hides it and leaves
    // the game running: a game over, a close or an ended front end is no
    // answer, and asking again would never end.
    forms::TextBox* box = g.ui.NumberInput;
    if (box == nullptr || TypedAnswerMissing(g)) return false;
    if (AttributeCode(LeftTrimmed(box->Text()), P)) return true;
    ShowMessage(g, "Ничего не понимаю!", 0);
  }
}

void PlayerData::RaiseChosenAttribute(int P) {
  Game& g = *game_;
  const Byte growth = g.core.AttributeGrowth[static_cast<std::size_t>(P)];
  const Single r = LuckRnd(g, 4);
  Long R = IntFloor(r * static_cast<Single>(growth)) + 1;
  if (R < growth / 2) R = growth / 2;
  if (AtrCell(kAtrBase, P) < 30) ++R;
  if (AtrCell(kAtrBase, P) < 16) ++R;
  if (P == g.core.LastRaisedAttribute) R = 1;
  g.core.LastRaisedAttribute = static_cast<Byte>(P);
  ShowMessage(g, g.strings.Get(kRaiseText + P) + "|q (+" + std::to_string(R) + ")", 0);
  Atr(P, kAtrBase, static_cast<Integer>(R));
}

void PlayerData::LevelUp() {
  Game& g = *game_;
  ShowMessage(g, "|yПолучен новый уровень!", kMsgMoreAfter);

  if (Level % 3 == 0) {
    int P = 0;
    if (AskAttribute(P)) RaiseChosenAttribute(P);
    if (Class == 3) {
      for (int type = 5; type <= 8; ++type) Res(type, 1);
      ShowMessage(g, "Ты становишься устойчивей к влиянию стихий.", kMsgMoreAfter);
    }
  }

  if (Level % 2 == 0) {
    if (Race == 2) {
      Res(4, 1);
      ShowMessage(g, "Ты становишься устойчивей к магическим эффектам.", kMsgMoreAfter);
    } else if (Race == 4) {
      Res(5, 1);
      ShowMessage(g, "Ты становишься устойчивей к огню.", kMsgMoreAfter);
    }
  }

  for (const ClassReward& c : kClassRewards) {
    if (c.Class != Class || c.Level != Level) continue;
    if (c.Message != nullptr) ShowMessage(g, c.Message, kMsgMoreAfter);
    if (c.Ability != 0) g.records.AbilityTable[static_cast<std::size_t>(c.Ability)].State = kAbilityReady;
    if (c.Talent != 0) LearnTalent(c.Talent);
  }

  if (HPIncrement <= 10) {
    HPMax(HPIncrement);
  } else {
    const Single r = LuckRnd(g, 4);
    HPMax(IntegerOf(IntFloor(r * static_cast<Single>(HPIncrement - 9)) + 10));
  }
  {
    const Single r = LuckRnd(g, 0);
    PPMax(IntegerOf(IntFloor((static_cast<double>(r) * 0.55 + 0.45) * PPIncrement)));
  }
  {
    const Single r = LuckRnd(g, 4);
    SP(IntegerOf(IntFloor(static_cast<double>(r) * 2) + Level / 5 + SPPerLevel + SP()));
  }
  const double M = AtrCell(kAtrTotal, kAtrMA);
  SpellCap = IntegerOf(RoundEven(std::pow(M * 0.12, 1.5) + std::pow(std::max(M - 7, 1.0) * 0.115, 0.7) * Level - 14));
}

}  // namespace mv
