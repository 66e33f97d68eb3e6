// The mad old man of the village talked to through the Chat key: his raving
// tells of the hidden treasure once (word 1 to 1), and when the treasure's
// note has been found (word 1 = 2) he turns into the ghost.
#include <gtest/gtest.h>

#include "story/story_fixture.h"

namespace mv {
namespace {

using OldMan = test::StoryFixture;

TEST_F(OldMan, TellsOfTheTreasureAndRisesAsTheGhostOnceItIsFound) {
  const struct {
    const char* what;
    const char* word;  // word 1 in the save
    const char* seed;  // the run's draws
    int after;
    std::vector<std::string> lines;
  } cases[] = {
      // The seed's draw is one of the three bands of the treasure story.
      {"the treasure story", "1=0", "3", 1,
       {"Старик смотрит куда-то вдаль безумными глазами.", "\"Я вижу... баклажаны... аааа... слоны... летают...\"",
        "\"Я найду... их... сокрооовища...\"",
        "Внезапно взгляд его проясняется, и он замечает твоё присутствие.",
        "\"Они должны быть где-то здесь! Около ручья!\"", "\"Но тебе никогда не найти сокровища Чазора!\"",
        "\"Он спрятал их для того, чтобы их нашёл Я!\"",
        "Вдруг Чупакабра чихнул и снова начал разговаривать сам с собой."}},
      {"the note found", "1=2", "1", 2,
       {"Старик смотрит на тебя. Его взгляд стал осмысленным.", "\"КАК?!? ТЫ НАШЁЛ ИХ?!\"",
        "\"Это не может... не может быть!\"", "Старик злобно улыбнулся.",
        "\"Ну ничего... Ты отдашь мне МОИ вещи!\"", "Внезапно Чупакабра превращается в призрака!",
        "\"Ты, ЖаЛкИй СмЕрТнЫй, ПоСмЕл ВзЯтЬ МоИ СоКрОвИщА!\"",
        "\"Я, ЧаЗоР, ПрИзРаК РаСкОлОтОгО КаМнЯ, ОтПрАвЛю ТеБя В аД!!! УмРи!\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    const test::Made made = Make({"--level", "1,1", "--near-talker", "Dedok", "--quest", c.word});
    ASSERT_EQ(made.rc, 0) << made.err;
    ASSERT_FALSE(made.Toward().empty()) << made.out;
    const test::Played r = Play(Chat(made.Toward()) + Pages(8) + kCloseSaving, {"--seed", c.seed});
    ASSERT_EQ(r.rc, 0) << r.Show();
    EXPECT_EQ(r.Quest(1), c.after) << r.Show();
    EXPECT_TRUE(r.Logged(c.lines)) << r.Show();
    EXPECT_TRUE(SaveExists()) << r.Show();
  }
}

}  // namespace
}  // namespace mv
