// Which message boxes a soak run may show: only those play itself gives.
#include <gtest/gtest.h>

#include <string>

#include "soak/soak.h"

namespace mv::soak {
namespace {

RunOutput Clean(const std::string& box) {
  RunOutput r;
  r.exited = true;
  r.rc = 0;
  r.out = "Seed 1\n" + box + "Saved 0\nKeys 3\nDigest 0123456789abcdef\n";
  return r;
}

TEST(SoakBoxes, OnlyTheBoxesOfPlayPassAndAFailedFinalRecordDoesNot) {
  const struct {
    const char* box;
    bool clean;
  } cases[] = {
      {"", true},
      {"Box Морвольт: Ты выдержал парализующее действие жезла.\n", true},
      // The end of a game that could not write its dump or high score.
      {"Box Конец игры: Не удалось записать файл «Hiscore.dat».\n", false},
      {"Box Конец игры: Таблица рекордов повреждена: короткий файл.\n", false},
      {"Box Морвольт: Файл уровня «Lev1_1.lev» повреждён: короткий файл.\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    const std::string why = Fault(Clean(c.box));
    if (c.clean) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find("окно не из игры"), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace mv::soak
