#include "content/settings.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/game.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace mv {
namespace {

constexpr std::string_view kControls = "Controls";
constexpr std::string_view kGeneral = "General";
constexpr std::string_view kCharacter = "Character";
// The order of a new file, which every rewrite restores.
constexpr std::array<std::string_view, 3> kSectionOrder{kControls, kGeneral, kCharacter};

// A value never comes back longer than this.
constexpr std::size_t kMaxIniValue = 119;

constexpr Byte kDefaultFastMore = 0;
constexpr Integer kDefaultFlyDelay = 70;
constexpr Byte kDefaultUnikNames = 0;
constexpr std::string_view kDefaultName = "Вася";
constexpr Byte kDefaultRace = 1;
constexpr Byte kDefaultClass = 1;
constexpr Byte kDefaultGender = 0;
constexpr Byte kDefaultWeapon = 1;
constexpr Byte kDefaultMissile = 1;
static_assert(CharacterChoicesValid(kDefaultRace, kDefaultClass, kDefaultWeapon, kDefaultMissile));
static_assert(kKeyBindings.front().name == "PickUp" && kKeyBindings.back().name == "SelAll");
// Bindings are found by name, so no two may share one.
constexpr bool BindingNamesDistinct() {
  for (std::size_t i = 0; i < kKeyBindings.size(); ++i)
    if (KeyBindingIndex(kKeyBindings[i].name) != i) return false;
  return true;
}
static_assert(BindingNamesDistinct());

constexpr std::string_view kResetTitle = "Настройки";
constexpr std::string_view kResetText =
    "Либо новая версия ужаснулась от старых настроек, либо ты сам что-то начудил в "
    "Settings.ini!\nВ любом случае, настройки сброшены в дефолт.";

// When only choices of the start screen were out of their lists.
constexpr std::string_view kChoiceResetText =
    "Либо в новой версии такого выбора нет, либо ты сам что-то начудил в Settings.ini!\n";
constexpr std::string_view kOneChoiceReset =
    "В любом случае, в дефолт сброшена только одна настройка: ";
constexpr std::string_view kSomeChoicesReset =
    "В любом случае, в дефолт сброшены только эти настройки: ";
constexpr std::string_view kOthersKept = ". Остальные остались как были.";

std::string CutValue(const std::optional<std::string>& v) {
  if (!v) return std::string();
  std::string s = *v;
  if (auto nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
  return text::Left(s, kMaxIniValue);
}

// A whole decimal number in -32768..32767 ("+" or "-" allowed before it).
std::optional<Long> ParseInt16(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  Long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
    if (v > 32768) return std::nullopt;  // stop before it could overflow
  }
  if (negative) v = -v;
  if (v > 32767) return std::nullopt;
  return v;
}

Byte LowByte(Long v) { return static_cast<Byte>(static_cast<std::uint32_t>(v) & 0xFFu); }

std::vector<IniEntry> ControlsAndGeneral(const SettingsState& s) {
  std::vector<IniEntry> out;
  for (std::size_t i = 0; i < kKeyBindings.size(); ++i)
    out.push_back({std::string(kControls), std::string(kKeyBindings[i].name),
                   std::to_string(s.KeyBindings[i])});
  out.push_back({std::string(kGeneral), "FastMore", std::to_string(s.FastMore)});
  out.push_back({std::string(kGeneral), "FlyDelay", std::to_string(s.FlyDelay)});
  out.push_back({std::string(kGeneral), "UnikNames", std::to_string(s.UnikNames)});
  return out;
}

std::vector<IniEntry> Character(const Game& g) {
  const std::string sec(kCharacter);
  return {{sec, "Name", g.player.Name},
          {sec, "Race", std::to_string(g.player.Race)},
          {sec, "Class", std::to_string(g.player.Class)},
          {sec, "Gender", std::to_string(g.player.Gender)},
          {sec, "Weapon", std::to_string(g.settings.WeaponChoice)},
          {sec, "Missile", std::to_string(g.settings.MissileChoice)}};
}

// Everything LoadSettings reads, taken over only when all of it is good.
// The four choices are kept as read until they are checked against their
// lists.
struct Loaded {
  SettingsState settings;
  std::string name;
  Byte gender = 0;
  Long race = 0, cls = 0, weapon = 0, missile = 0;
};

// A "Character" key that indexes a list of the start screen.
struct Choice {
  std::string_view key;
  std::string_view shownAs;  // how the box names it
  Byte defaultValue;
};
constexpr Choice kRaceChoice{"Race", "раса (Race)", kDefaultRace};
constexpr Choice kClassChoice{"Class", "класс (Class)", kDefaultClass};
constexpr Choice kWeaponChoice{"Weapon", "оружие ближнего боя (Weapon)", kDefaultWeapon};
constexpr Choice kMissileChoice{"Missile", "оружие дальнего боя или магия (Missile)",
                                kDefaultMissile};

bool InList(Long v, Long count) { return v >= 1 && v <= count; }

// Puts every choice outside its list back to its default and returns the
// choices so replaced.  The class is settled first: the weapon and missile
// lists are the class's own.
std::vector<const Choice*> ReplaceChoicesOutsideTheirLists(Loaded& l) {
  std::vector<const Choice*> replaced;
  auto replace = [&](Long& v, const Choice& c) {
    v = c.defaultValue;
    replaced.push_back(&c);
  };
  if (!InList(l.race, kRaceCount)) replace(l.race, kRaceChoice);
  if (!InList(l.cls, kClassCount)) replace(l.cls, kClassChoice);
  const ClassChoiceCounts& counts = kClassChoiceCounts[static_cast<std::size_t>(l.cls - 1)];
  if (!InList(l.weapon, counts.weapons)) replace(l.weapon, kWeaponChoice);
  // A class without a second list never reads its missile choice.
  if (counts.seconds != 0 && !InList(l.missile, counts.seconds)) replace(l.missile, kMissileChoice);
  return replaced;
}

std::string ChoiceResetText(const std::vector<const Choice*>& replaced) {
  std::string out(kChoiceResetText);
  out += replaced.size() == 1 ? kOneChoiceReset : kSomeChoicesReset;
  for (std::size_t i = 0; i < replaced.size(); ++i)
    out += (i == 0 ? "" : ", ") + std::string(replaced[i]->shownAs);
  out += kOthersKept;
  return out;
}

std::optional<Loaded> ReadAllSettings(const IniFile& ini) {
  Loaded l;
  auto number = [&](std::string_view section, std::string_view key) {
    return ParseInt16(CutValue(ini.Get(section, key)));
  };
  for (std::size_t i = 0; i < kKeyBindings.size(); ++i) {
    auto v = number(kControls, kKeyBindings[i].name);
    if (!v) return std::nullopt;
    l.settings.KeyBindings[i] = static_cast<Integer>(*v);
  }
  auto fastMore = number(kGeneral, "FastMore");
  if (!fastMore) return std::nullopt;
  auto flyDelay = number(kGeneral, "FlyDelay");
  if (!flyDelay) return std::nullopt;
  auto unikNames = number(kGeneral, "UnikNames");
  if (!unikNames) return std::nullopt;
  l.settings.FastMore = LowByte(*fastMore);
  l.settings.FlyDelay = static_cast<Integer>(*flyDelay);
  l.settings.UnikNames = LowByte(*unikNames);

  // The name is text: a missing key reads as "", and "" is a name like any.
  l.name = CutValue(ini.Get(kCharacter, "Name"));
  auto race = number(kCharacter, "Race");
  if (!race) return std::nullopt;
  auto cls = number(kCharacter, "Class");
  if (!cls) return std::nullopt;
  auto gender = number(kCharacter, "Gender");
  if (!gender) return std::nullopt;
  auto weapon = number(kCharacter, "Weapon");
  if (!weapon) return std::nullopt;
  auto missile = number(kCharacter, "Missile");
  if (!missile) return std::nullopt;
  l.race = *race;
  l.cls = *cls;
  l.gender = LowByte(*gender);  // 0 male, any other value female
  l.weapon = *weapon;
  l.missile = *missile;
  return l;
}

}  // namespace

std::string ReadIni(const Game& g, std::string_view section, std::string_view key,
                    std::string_view file) {
  return CutValue(IniRead(g.folder, file, section, key));
}

Integer WriteIni(const Game& g, std::string_view section, std::string_view key,
                 std::string_view value, std::string_view file) {
  const bool settings = text::EqualNoCase(file, kSettingsFile);
  return IniWrite(g.folder, file, section, key, value,
                  settings ? std::span<const std::string_view>(kSectionOrder)
                           : std::span<const std::string_view>())
             ? 1
             : 0;
}

void WriteDefaultSettings(Game& g) {
  g.settings = SettingsState{};
  g.settings.FastMore = kDefaultFastMore;
  g.settings.FlyDelay = kDefaultFlyDelay;
  g.settings.UnikNames = kDefaultUnikNames;
  g.settings.WeaponChoice = kDefaultWeapon;
  g.settings.MissileChoice = kDefaultMissile;
  g.player.Name = std::string(kDefaultName);
  g.player.Race = kDefaultRace;
  g.player.Class = kDefaultClass;
  g.player.Gender = kDefaultGender;

  std::vector<IniEntry> all = ControlsAndGeneral(g.settings);
  for (IniEntry& e : Character(g)) all.push_back(std::move(e));
  // A failed write is not reported: the defaults are in memory all the same.
  (void)IniWriteAll(g.folder, kSettingsFile, all, kSectionOrder);
}

void LoadSettings(Game& g) {
  auto bytes = g.folder.ReadAll(kSettingsFile);
  std::optional<Loaded> l;
  if (bytes) l = ReadAllSettings(IniFile::Parse(*bytes));
  if (!l) {
    g.frontend.MessageBox(std::string(kResetText), std::string(kResetTitle),
                          forms::BoxButtons::Ok, forms::BoxIcon::Info);
    WriteDefaultSettings(g);
    return;
  }
  const std::vector<const Choice*> replaced = ReplaceChoicesOutsideTheirLists(*l);
  g.settings = l->settings;
  g.settings.WeaponChoice = LowByte(l->weapon);
  g.settings.MissileChoice = LowByte(l->missile);
  g.player.Name = std::move(l->name);
  g.player.Race = LowByte(l->race);
  g.player.Class = LowByte(l->cls);
  g.player.Gender = l->gender;
  if (replaced.empty()) return;

  g.frontend.MessageBox(ChoiceResetText(replaced), std::string(kResetTitle),
                        forms::BoxButtons::Ok, forms::BoxIcon::Info);
  std::vector<IniEntry> fixed;
  for (const Choice* c : replaced)
    fixed.push_back({std::string(kCharacter), std::string(c->key), std::to_string(c->defaultValue)});
  // As with the defaults, a failed write is not reported: memory holds them.
  (void)IniWriteAll(g.folder, kSettingsFile, fixed, kSectionOrder);
}

void LoadOrCreateSettings(Game& g) {
  if (!g.folder.Exists(kSettingsFile)) WriteDefaultSettings(g);
  LoadSettings(g);
}

bool SaveSettings(Game& g) {
  return IniWriteAll(g.folder, kSettingsFile, ControlsAndGeneral(g.settings), kSectionOrder);
}

void SaveCharacterSettings(Game& g) {
  (void)IniWriteAll(g.folder, kSettingsFile, Character(g), kSectionOrder);
}

}  // namespace mv
