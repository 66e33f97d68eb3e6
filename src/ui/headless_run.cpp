/*
 * Turns a command line and a key script into one unattended run of the game and prints the state
 * it ended in. Run parses both texts before it creates the game folder, works the start screen
 * through its own controls, queues the whole script and then enters the main window's loop. A hook
 * called before the window unloads takes the digest, the dump and the step count, and PrintSummary
 * writes the result once the loop is over. The two parsers report a problem as a non-empty
 * message, so an empty string from them means success.
 */
#include "ui/headless_run.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

#include "content/archive.h"
#include "content/character_dump.h"
#include "content/save_file.h"
#include "core/game.h"
#include "platform/headless/headless_frontend.h"
#include "platform/text.h"
#include "ui/console.h"
#include "ui/game_start.h"
#include "ui/main_form.h"
#include "ui/main_window.h"
#include "ui/start_form.h"

namespace mv::runner {

const char* const kUsage =
    "Запуск: morvolt-headless [--seed N] [--new КЛАСС,РАСА,ИМЯ [--gender П] [--weapon О] [--missile Д] | "
    "--load ИМЯ | --replay ИМЯ] [--record] [--dump ФАЙЛ] [--digest] [--quests] СЦЕНАРИЙ [ПАПКА-ИГРЫ]";

namespace {

// How long each class's weapon list and second list are (classes 1..6);
// 0: the class has no second list.
constexpr int kWeaponChoices[7] = {0, 5, 4, 4, 3, 3, 2};
// Indexed by class, entry 0 unused. ParseArgs tests for the zero before it reads the number, so
// class 1 with --missile is told that it has no second list, while class 6 takes 1 to 10.
constexpr int kSecondChoices[7] = {0, 0, 3, 3, 0, 0, 10};

// A whole decimal number in [lo, hi], an optional minus sign first.
bool ParseNumber(std::string_view s, long long lo, long long hi, long long& out) {
  // from_chars reports overflow through ec and stops at the first character it cannot use, so p
  // must have reached the end: "12x" fails, and so does a number too long for long long. out is
  // written only on success.
  if (s.empty()) return false;
  long long v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (*first == '+') return false;
  const auto [p, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || p != last || v < lo || v > hi) return false;
  out = v;
  return true;
}

std::string Range(const char* what, int hi, const std::string& given) {
  return std::string(what) + " — число от 1 до " + std::to_string(hi) + ": " + given;
}

}  // namespace

// Works in two stages. The loop sorts the words but keeps gender, weapon and missile as text,
// because --weapon may stand before --new and its upper limit depends on the class. Combinations
// and those limits are checked after the loop. out is reset first, yet after an error it holds
// whatever had been read by then, so the message must be looked at before the options are used.
std::string ParseArgs(const std::vector<std::string>& args, Options& out) {
  out = Options{};
  std::vector<std::string> positional;
  std::vector<std::string> seen;
  std::string weaponText, missileText, genderText;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      positional.push_back(a);
      continue;
    }
    static constexpr std::string_view kWithValue[] = {"--seed", "--new", "--gender", "--weapon",
                                                       "--missile", "--load", "--dump", "--replay"};
    bool takesValue = false;
    for (std::string_view o : kWithValue) takesValue = takesValue || a == o;
    if (!takesValue && a != "--digest" && a != "--record" && a != "--quests") return "Неизвестный параметр: " + a;
    for (const std::string& s : seen)
      if (s == a) return "Параметр " + a + " указан дважды";
    seen.push_back(a);
    if (a == "--digest") {
      out.digest = true;
      continue;
    }
    if (a == "--record") {
      out.record = true;
      continue;
    }
    if (a == "--quests") {
      out.quests = true;
      continue;
    }
    if (i + 1 >= args.size()) return "Параметру " + a + " не хватает значения";
    // The next word is the value whatever it looks like, so "--seed -5" works and "--load
    // --digest" asks for a save named --digest. Advancing i keeps the value from being read again
    // as a word of its own.
    const std::string& v = args[++i];
    if (a == "--seed") {
      long long n = 0;
      if (!ParseNumber(v, INT32_MIN, INT32_MAX, n)) return "Зерно — целое число от -2147483648 до 2147483647: " + v;
      out.seed = static_cast<Long>(n);
    } else if (a == "--new") {
      // Only the first two commas split the value: "2,3,A,B" gives class 2, race 3 and the name
      // "A,B". The name is not checked here; it goes to the start screen as given.
      const std::size_t c1 = v.find(',');
      const std::size_t c2 = c1 == std::string::npos ? std::string::npos : v.find(',', c1 + 1);
      if (c2 == std::string::npos) return "--new ждёт КЛАСС,РАСА,ИМЯ: " + v;
      const std::string cls = v.substr(0, c1);
      const std::string race = v.substr(c1 + 1, c2 - c1 - 1);
      long long n = 0;
      if (!ParseNumber(cls, 1, 6, n)) return "Класс — число от 1 до 6: " + cls;
      out.charClass = static_cast<int>(n);
      if (!ParseNumber(race, 1, 5, n)) return "Раса — число от 1 до 5: " + race;
      out.race = static_cast<int>(n);
      out.name = v.substr(c2 + 1);
      out.newGame = true;
    } else if (a == "--gender") {
      genderText = v;
    } else if (a == "--weapon") {
      weaponText = v;
    } else if (a == "--missile") {
      missileText = v;
    } else if (a == "--load") {
      out.load = v;
    } else if (a == "--replay") {
      out.replay = v;
    } else {
      out.dump = v;
    }
  }
  if (out.newGame && out.load) return "--new и --load нельзя указывать вместе";
  if (out.replay && (out.newGame || out.load)) return "--replay нельзя указывать вместе с --new или --load";
  if (out.record && !out.newGame && !out.load) return "--record указывается только вместе с --new или --load";
  // This check also guards the table look-ups below. A weapon or missile text that gets past it
  // came with --new, so charClass is 1 to 6 by then; without --new it would still be 0.
  for (const auto& [text, option] : {std::pair{&genderText, "--gender"}, std::pair{&weaponText, "--weapon"},
                                     std::pair{&missileText, "--missile"}}) {
    if (!text->empty() && !out.newGame) return std::string(option) + " указывается только вместе с --new";
  }
  long long n = 0;
  if (!genderText.empty()) {
    if (!ParseNumber(genderText, 0, 1, n)) return "Пол — 0 или 1: " + genderText;
    out.gender = static_cast<int>(n);
  }
  if (!weaponText.empty()) {
    // For class 3 the limit is 4, so 4 passes and 5 gets the Range message.
    const int hi = kWeaponChoices[out.charClass];
    if (!ParseNumber(weaponText, 1, hi, n)) return Range("Оружие", hi, weaponText);
    out.weapon = static_cast<int>(n);
  }
  if (!missileText.empty()) {
    const int hi = kSecondChoices[out.charClass];
    if (hi == 0) return "У класса " + std::to_string(out.charClass) + " нет второго списка: --missile " + missileText;
    if (!ParseNumber(missileText, 1, hi, n)) return Range("Второй выбор", hi, missileText);
    out.missile = static_cast<int>(n);
  }
  if (positional.empty()) return "Не указан сценарий";
  if (positional.size() > 2) return "Лишний параметр: " + positional[2];
  out.script = positional[0];
  if (positional.size() == 2) out.folder = positional[1];
  return {};
}

// Stops at the first bad line, and out then holds the steps before it. Apart from a final carriage
// return nothing is trimmed, so a blank in front of a command or a code makes the line bad.
std::string ParseScript(const std::string& path, std::istream& in, std::vector<ScriptStep>& out) {
  out.clear();
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Run opens the script in binary mode, so a line ending in CR LF still carries its CR. Left
    // there it would defeat the comparisons below and become part of typed text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(lineNo) + ": ";
    if (line == "close") {
      ScriptStep step;
      step.close = true;
      out.push_back(step);
      continue;
    }
    // The typed text is the rest of the line as it stands, blanks and all;
    // a bare "type" types the empty answer.
    if (line == "type" || line.rfind("type ", 0) == 0) {
      ScriptStep step;
      // Five is the length of "type " with its blank. A second blank belongs to the text, so "type
      // x" types " x".
      step.type = line.size() > 5 ? line.substr(5) : std::string();
      out.push_back(step);
      continue;
    }
    if (line.rfind("pick ", 0) == 0) {
      long long n = 0;
      if (!ParseNumber(std::string_view(line).substr(5), 1, 10000, n))
        return where + "pick ждёт номер ответа от 1: " + line;
      ScriptStep step;
      step.pick = static_cast<int>(n);
      out.push_back(step);
      continue;
    }
    long long code = 0;
    // The dash is refused separately because ParseNumber would accept "-0" as 0. The top of the
    // range is key 499 with all three modifiers: 499 + 500 + 1000 + 2000 = 3999.
    if (line[0] == '-' || !ParseNumber(line, 0, 3999, code)) return where + "не код клавиши: " + line;
    ScriptStep step;
    step.code = static_cast<int>(code);
    out.push_back(step);
  }
  return {};
}

// The xor comes before the multiplication, which is what sets 1a apart from plain FNV-1. Bytes are
// read as unsigned char so that values from 128 up are not sign-extended into the hash, and the
// product wraps modulo 2^64. Empty input returns the starting value.
std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string DigestText(std::uint64_t h) {
  // Sixteen digits and the terminating zero. The padding keeps the width fixed for small values:
  // 255 becomes 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

namespace {

// Line breaks of a box or the message field are written " | ".
std::string OneLine(std::string s) {
  // CR LF counts as one break, so "a", CR, LF, "b" becomes "a | b", while two line feeds in a row
  // give two separators.
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += " | ";
    } else if (s[i] == '\n') {
      out += " | ";
    } else {
      out += s[i];
    }
  }
  return out;
}

// Milliseconds since midnight, as the window program seeds a run.
Long ClockSeed() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  // The remainder stays below 86,400,000, so the cast to Long loses nothing. The day is counted
  // from the clock's epoch, not from local midnight.
  return static_cast<Long>(duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000));
}

int BadArguments(std::ostream& err, const std::string& message) {
  err << message << '\n' << kUsage << '\n';
  return 2;
}


// The game holds its controls by toolkit-neutral base types, while simulated input exists on the
// headless classes. For a control of another type the result is null, and the helpers below then
// do nothing.
template <class T, class Base>
T* As(Base* control) {
  return dynamic_cast<T*>(control);
}

// Chooses line i of a drop-down list as the user would (its handler runs).
void Choose(forms::ComboBox* list, int i) {
  if (auto* l = As<headless::ComboBox>(list)) l->Choose(i);
}

// Ticks or clears the check box as the user would.
void Tick(forms::CheckBox* box, bool on) {
  // A click flips the box, so it is sent only when the present state differs from the wanted one.
  if (box->Checked() != on) {
    if (auto* c = As<headless::CheckBox>(box)) c->Click();
  }
}

// Clicks the line of a list that shows `name` (the names of saves or
// recordings), matched as the game folder matches file names: exact
// spelling first, else regardless of case.  Nothing chosen when none does.
void Pick(forms::ListBox* list, const std::string& name) {
  // Two full passes, not one mixed test: with "hero" listed above "Hero", asking for "Hero" must
  // find the second line. The ignoring-case pass runs only if the first found nothing.
  int found = -1;
  for (std::size_t i = 0; i < list->Count() && found < 0; ++i)
    if (list->Item(i) == name) found = static_cast<int>(i);
  for (std::size_t i = 0; i < list->Count() && found < 0; ++i)
    if (text::Lower(list->Item(i)) == text::Lower(name)) found = static_cast<int>(i);
  if (found >= 0) {
    if (auto* l = As<headless::ListBox>(list)) l->Click(found);
  } else {
    // Clearing the selection matters because the button is pressed afterwards in either case; a
    // line that was selected before would otherwise be started in place of the name asked for.
    list->SetSelected(-1);
  }
}

// Clicks keyword n (from 1) of the shown answer list, as the user would.
void PickAnswer(Game& g, int n) {
  forms::ListBox* list = g.ui.ChatList;
  if (list == nullptr || !list->Visible() || n < 1 || static_cast<std::size_t>(n) > list->Count()) return;
  if (auto* l = As<headless::ListBox>(list)) l->Click(n - 1);
}

// "Новая игра", then the start screen filled in and its button pressed as a
// player would.  True when a game runs.
bool StartThroughTheStartScreen(Game& g, const Options& o) {
  NewGameClick(g);
  StartForm* s = g.ui.StartScreen.get();
  if (s == nullptr) return false;
  if (o.newGame) {
    s->CharNameText->SetText(o.name);
    Choose(s->GenList, o.gender);
    Choose(s->RaceList, o.race - 1);
    // The class goes in before the weapon and the second choice. Their numbers were checked
    // against this class, and MslList is asked whether it is visible only after the class handler
    // has run.
    Choose(s->ClassList, o.charClass - 1);
    Choose(s->WpnList, o.weapon - 1);
    if (s->MslList->Visible()) Choose(s->MslList, o.missile - 1);
    Tick(s->DemoFlag, o.record);
    if (auto* b = As<headless::Button>(s->Command1)) b->Click();
  } else if (o.replay) {
    Pick(s->DemoList, *o.replay);
    if (auto* b = As<headless::Button>(s->Command3)) b->Click();
  } else {
    Pick(s->SavesList, *o.load);
    Tick(s->DemoFlag, o.record);
    if (auto* b = As<headless::Button>(s->Command2)) b->Click();
  }
  // The clicks return nothing, so the running flag, -1 for true, is what tells a start that worked
  // from one that was refused.
  return g.ui.GameRunning == -1;
}

// The digest of the game as it stands: FNV-1a of its save image, whose
// recording field is read as 0 (a recorded game and its replay differ only
// there).
std::string TakeDigest(Game& g) {
  if (g.ui.GameRunning != -1) return "-";
  // The mode is put back right after the image is made, so taking a digest does not change how the
  // game goes on. A dash is returned both when no game runs and when no image could be made.
  const Byte demoMode = g.core.DemoMode;
  g.core.DemoMode = 0;
  const std::optional<std::string> image = SaveImage(g);
  g.core.DemoMode = demoMode;
  return image ? DigestText(Fnv1a64(*image)) : "-";
}

// Closing before the test matters: close flushes the buffer, so a write that fails only then still
// makes the result false. A path that could not be opened ends up false as well.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  return static_cast<bool>(f);
}
// The console's rows that hold text, while it is up: the texts as the page
// gave them, colour prefixes included.
void PrintConsole(const Game& game, std::ostream& out) {
  if (!con::Visible(game)) return;
  const auto& rows = game.ui.Con.RowTexts;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Blank rows are skipped but still counted, so the printed number is the row's place on the
    // console.
    if (std::all_of(rows[r].begin(), rows[r].end(), [](const std::string& t) { return t.empty(); })) continue;
    out << "Console " << r << ':';
    for (std::size_t c = 0; c < rows[r].size(); ++c) out << (c == 0 ? " " : " | ") << OneLine(rows[r][c]);
    out << '\n';
  }
}

// An absent digest drops its line altogether, while a dash is printed as such. seed is the value
// really used, so a run seeded by the clock can be repeated by passing the printed number to
// --seed.
void PrintSummary(Game& game, headless::Frontend& fe, Long seed, const std::optional<std::string>& digest,
                  bool quests, std::size_t keys, std::ostream& out) {
  const PlayerData& p = game.player;
  out << "Seed " << seed << '\n';
  out << "InputState " << int{game.core.InputState} << '\n';
  out << "Player " << p.X << ',' << p.Y << " level " << int{game.world.CurBranch} << ','
      << int{game.world.CurDepth} << '\n';
  out << "Character " << int{p.Class} << ',' << int{p.Race} << ',' << int{p.Gender} << " level " << int{p.Level}
      << " hp " << p.HP() << '/' << p.HPMax() << " pp " << p.PP() << '/' << p.PPMax() << " money "
      << p.Money() << '\n';
  out << "Saved " << (game.ui.SavedFlag != 0 ? 1 : 0) << '\n';
  out << "Keys " << keys << '\n';
  for (const headless::Frontend::Box& b : fe.Boxes()) out << "Box " << OneLine(b.title) << ": " << OneLine(b.text) << '\n';
  out << "Messages: " << OneLine(game.ui.MsgField != nullptr ? game.ui.MsgField->Text() : std::string()) << '\n';
  PrintConsole(game, out);
  if (quests) {
    // Entries are written as index=value and zeros are left out: the states 0, 2, 0, 1 print as
    // "Quests 1=2 3=1". The heading appears even when nothing follows it.
    out << "Quests";
    for (std::size_t i = 0; i < game.core.QuestState.size(); ++i)
      if (game.core.QuestState[i] != 0) out << ' ' << i << '=' << game.core.QuestState[i];
    out << "\nUniques";
    for (std::size_t i = 0; i < game.core.UniqueStatus.size(); ++i)
      if (game.core.UniqueStatus[i] != 0) out << ' ' << i << '=' << int{game.core.UniqueStatus[i]};
    out << '\n';
  }
  if (digest) out << "Digest " << *digest << '\n';
}

}  // namespace

int Run(const std::vector<std::string>& args, const std::filesystem::path& exe, std::ostream& out,
        std::ostream& err) {
  Options o;
  if (std::string bad = ParseArgs(args, o); !bad.empty()) return BadArguments(err, bad);

  std::ifstream scriptFile(o.script, std::ios::binary);
  if (!scriptFile) return BadArguments(err, "Не удаётся открыть сценарий: " + o.script);
  std::vector<ScriptStep> steps;
  if (std::string bad = ParseScript(o.script, scriptFile, steps); !bad.empty()) return BadArguments(err, bad);

  const std::filesystem::path absExe = std::filesystem::absolute(exe);
  std::optional<GameFolder> folder;
  if (o.folder) {
    std::error_code ec;
    std::filesystem::create_directories(*o.folder, ec);
    if (ec || !std::filesystem::is_directory(*o.folder, ec))
      return BadArguments(err, "Не удаётся создать папку игры: " + *o.folder);
    folder.emplace(std::filesystem::path(*o.folder));
  } else {
    folder.emplace(GameFolder::ForExecutable(absExe));
  }

  // Declared before the game that is built on it, and so destroyed after it.
  headless::Frontend fe;
  Game game(fe, *folder);
  game.ui.DataArchivePath = FindDataArchive(absExe);
  MainFormLoad(game);
  const Long seed = o.seed ? *o.seed : ClockSeed();
  // Seeding comes after MainFormLoad, so the generator stands at the seed's beginning when the
  // start screen is worked, whatever loading did with it before.
  game.rng.Seed(seed);

  // With none of the three options the script begins at the main window with no game running.
  const bool play = o.newGame || o.load || o.replay;
  if (play && !StartThroughTheStartScreen(game, o)) {
    // The start screen's or the loader's message, and no script.
    for (const headless::Frontend::Box& b : fe.Boxes()) err << OneLine(b.text) << '\n';
    if (fe.Boxes().empty()) err << "Игра не началась.\n";
    PrintSummary(game, fe, seed, o.digest ? std::optional<std::string>("-") : std::nullopt, o.quests, 0, out);
    return 1;
  }

  std::optional<std::string> digest;
  std::optional<std::string> dumpFailure;
  // The script lines played before the window unloaded (the one that
  // unloaded it included).
  std::optional<std::size_t> keys;
  // The digest and the dump need the game as it stood when the window closed, so they are taken
  // inside this hook and not after RunMainWindow returns. If the hook never runs, the optionals
  // stay empty and the summary falls back to a dash and to StepsTaken().
  game.ui.BeforeUnload = [&] {
    keys = fe.StepsTaken();
    if (o.digest) digest = TakeDigest(game);
    if (o.dump && game.ui.GameRunning == -1) {
      const DumpResult d = CharacterDump(game);
      if (!WriteWhole(*o.dump, d.Bytes())) dumpFailure = *o.dump;
    }
  };
  // The whole script is queued before the loop starts. A pick copies its number into the action,
  // because the action runs long after this loop variable is gone. For a key the remainder is the
  // key and the quotient the mask: 1065 becomes key 65 with mask 2, Ctrl.
  for (const ScriptStep& s : steps) {
    if (s.close) {
      fe.PushClose();
    } else if (s.type) {
      fe.PushType(*s.type);
    } else if (s.pick > 0) {
      fe.PushAction([&game, n = s.pick] { PickAnswer(game, n); });
    } else {
      // 500 Shift, 1000 Ctrl, 2000 Alt: the quotient is the Shift 1 / Ctrl 2 / Alt 4 mask.
      fe.PushKey(s.code % 500, s.code / 500);
    }
  }
  // A pause of the game (a missile's flight, a blast, the replay's pacing
  // aside) ignores the map's keys; a user's next key comes after it, so the
  // script's does too.
  fe.SetHoldScriptWhile([&game] {
    // A replay is exempt, because the viewer's keys have to get through while its records are
    // being played.
    return game.core.DemoMode != 2 && game.ui.Timer1 != nullptr && game.ui.Timer1->Enabled();
  });
  RunMainWindow(game);
  // This hook refers to the game, which is destroyed before fe. The one cleared next refers to
  // locals that are destroyed before the game. Clearing both keeps a late call from reaching dead
  // objects.
  fe.SetHoldScriptWhile(nullptr);

  game.ui.BeforeUnload = nullptr;
  if (dumpFailure) err << "Не удалось записать файл «" << *dumpFailure << "».\n";
  // A dump that could not be written has only been reported by now: the summary still follows and
  // the status stays 0.
  PrintSummary(game, fe, seed, o.digest ? std::optional<std::string>(digest.value_or("-")) : std::nullopt, o.quests,
               keys.value_or(fe.StepsTaken()), out);
  return 0;
}

}  // namespace mv::runner
