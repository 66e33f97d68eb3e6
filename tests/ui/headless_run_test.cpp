/*
 * Checks the headless runner's argument parser, its key-script parser and its digest. Both parsers
 * report through the return value: an empty string means success, anything else is the exact
 * message for the user, and what was read goes into an out parameter. The tests compare whole
 * messages, so a change of wording or of a numeric limit in the runner has to be made here too.
 */
#include "ui/headless_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mv::runner {
namespace {

// Splits on whitespace with no quoting, so an empty row gives no arguments and a table row cannot
// hold a name with a space in it.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST(HeadlessRunArgs, BadArgumentsAreNamed) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"", "Не указан сценарий"},
      {"--foo s.txt", "Неизвестный параметр: --foo"},
      {"--new 7,1,Вася s.txt", "Класс — число от 1 до 6: 7"},
      {"--new 0,1,Вася s.txt", "Класс — число от 1 до 6: 0"},
      {"--new x,1,Вася s.txt", "Класс — число от 1 до 6: x"},
      {"--new 1,6,Вася s.txt", "Раса — число от 1 до 5: 6"},
      {"--new 1,1 s.txt", "--new ждёт КЛАСС,РАСА,ИМЯ: 1,1"},
      {"--new 1,1,A --load B s.txt", "--new и --load нельзя указывать вместе"},
      {"--gender 1 s.txt", "--gender указывается только вместе с --new"},
      {"--weapon 1 s.txt", "--weapon указывается только вместе с --new"},
      {"--missile 1 s.txt", "--missile указывается только вместе с --new"},
      {"--new 1,1,A --gender 2 s.txt", "Пол — 0 или 1: 2"},
      {"--new 1,1,A --weapon 6 s.txt", "Оружие — число от 1 до 5: 6"},
      {"--new 6,1,A --weapon 3 s.txt", "Оружие — число от 1 до 2: 3"},
      {"--new 1,1,A --missile 1 s.txt", "У класса 1 нет второго списка: --missile 1"},
      {"--new 2,1,A --missile 4 s.txt", "Второй выбор — число от 1 до 3: 4"},
      {"--new 6,1,A --missile 11 s.txt", "Второй выбор — число от 1 до 10: 11"},
      {"--seed 1 --seed 2 s.txt", "Параметр --seed указан дважды"},
      {"--digest --digest s.txt", "Параметр --digest указан дважды"},
      {"--seed 2147483648 s.txt", "Зерно — целое число от -2147483648 до 2147483647: 2147483648"},
      {"--seed 12a s.txt", "Зерно — целое число от -2147483648 до 2147483647: 12a"},
      {"s.txt --dump", "Параметру --dump не хватает значения"},
      {"s.txt folder third", "Лишний параметр: third"},
      {"--replay A --load B s.txt", "--replay нельзя указывать вместе с --new или --load"},
      {"--new 1,1,A --replay B s.txt", "--replay нельзя указывать вместе с --new или --load"},
      {"--record s.txt", "--record указывается только вместе с --new или --load"},
      {"--replay A --record s.txt", "--record указывается только вместе с --new или --load"},
      {"--new 1,1,A --record --record s.txt", "Параметр --record указан дважды"},
      {"s.txt --replay", "Параметру --replay не хватает значения"},
  };
  // The limits of --weapon and --missile depend on the class given to --new: weapon 3 is refused
  // for class 6, which ends at 2, while class 1 goes up to 5 and has no second list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Options o;
    EXPECT_EQ(ParseArgs(Split(c.args), o), c.message);
  }
}

// The first bare word is the script and the second the folder, whatever options stand between
// them. The list is passed ready-made because the name contains a space.
TEST(HeadlessRunArgs, OptionsMayStandAnywhere) {
  Options o;
  ASSERT_EQ(ParseArgs({"s.txt", "--digest", "--new", "6,5,Анна Мария,вторая", "dir", "--seed", "-7", "--missile",
                       "10", "--weapon", "2", "--gender", "1", "--dump", "d.txt"},
                      o),
            "");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.folder, "dir");
  EXPECT_TRUE(o.digest);
  EXPECT_EQ(o.seed, -7);
  EXPECT_TRUE(o.newGame);
  EXPECT_EQ(o.charClass, 6);
  EXPECT_EQ(o.race, 5);
  EXPECT_EQ(o.name, "Анна Мария,вторая");  // all that follows the second comma, as given
  EXPECT_EQ(o.gender, 1);
  EXPECT_EQ(o.weapon, 2);
  EXPECT_EQ(o.missile, 10);
  EXPECT_EQ(o.dump, "d.txt");

  // The same Options object is used again, so the parser must reset it: the folder is gone, and
  // weapon and missile fall back to 1 from 2 and 10.
  ASSERT_EQ(ParseArgs({"--load", "Вася", "s.txt"}, o), "");
  EXPECT_FALSE(o.newGame);
  EXPECT_EQ(o.load, "Вася");
  EXPECT_FALSE(o.folder.has_value());
  EXPECT_EQ(o.weapon, 1);
  EXPECT_EQ(o.missile, 1);
}

TEST(HeadlessRunScript, KeysCloseAndBadLines) {
  // Nine lines with mixed CRLF and LF endings; the comment, the empty line and the blank one give
  // no step, which leaves six.
  std::istringstream good("# a comment\r\n\r\n38\r\n  \n1038\nclose\n89\n3999\n0\n");
  std::vector<ScriptStep> steps;
  ASSERT_EQ(ParseScript("s.txt", good, steps), "");
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].code, 38);
  EXPECT_EQ(steps[1].code, 1038);
  EXPECT_TRUE(steps[2].close);
  EXPECT_EQ(steps[3].code, 89);
  EXPECT_EQ(steps[4].code, 3999);
  EXPECT_EQ(steps[5].code, 0);

  // With 3999 accepted above and 4000 refused here, the upper limit is 3999. Signs, a trailing
  // space and a capital in "close" are refused too.
  for (const char* bad : {"abc", "4000", "-1", "+5", "38 ", "Close", "1e3"}) {
    SCOPED_TRACE(bad);
    std::istringstream in(std::string("38\n# note\n") + bad + "\n");
    EXPECT_EQ(ParseScript("dir/s.txt", in, steps), std::string("dir/s.txt:3: не код клавиши: ") + bad);
  }
}

TEST(HeadlessRunDigest, IsFnv1a64) {
  // With no input byte the hash is still the FNV-1a 64-bit offset basis.
  EXPECT_EQ(DigestText(Fnv1a64("")), "cbf29ce484222325");
  EXPECT_EQ(DigestText(Fnv1a64("a")), "af63dc4c8601ec8c");
  EXPECT_EQ(DigestText(Fnv1a64("foobar")), "85944171f73967e8");
  // Small values are padded with zeros to sixteen digits.
  EXPECT_EQ(DigestText(0x1), "0000000000000001");
}

}  // namespace
}  // namespace mv::runner
