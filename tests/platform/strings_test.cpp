/*
 * Checks the table that maps numeric ids to UTF-8 texts: how lookups and replacements behave, and
 * what the built-in set contains. The built-in cases each take a table from StringTable::Builtin
 * and compare exact texts, required markers, or the round trip through Windows-1251.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace mv {
namespace {

TEST(StringTable, MissingIdGivesOneEmptyString) {
  StringTable t;
  t.Set(5, "пять");
  EXPECT_EQ(t.Get(5), "пять");
  EXPECT_TRUE(t.Has(5));
  EXPECT_FALSE(t.Has(6));
  EXPECT_EQ(t.Get(6), "");
  EXPECT_EQ(&t.Get(6), &t.Get(-1));  // a lasting object, safe to keep a reference to
  EXPECT_FALSE(t.Has(6)) << "looking up a missing id must not create it";
  t.Set(5, "five");
  EXPECT_EQ(t.Get(5), "five");
  // Setting id 5 twice replaced its text, and the lookups of missing ids added nothing.
  EXPECT_EQ(t.Size(), 1u);
}

TEST(StringTable, BuiltinHoldsTheStatusPanelWords) {
  const StringTable t = StringTable::Builtin();
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {2599, "|gОтравлен"},        {2600, "|lПарализован"},      {2611, "|yГолоден"},
      {2612, "|rИстощён!"},        {2613, "|yСытый"},            {2614, "|gОбъелся"},
      {2615, "|yНагружен"},        {2616, "|rПерегружен"},       {2617, "|bЗамешательство"},
      {2618, "|yБлагословлён"},    {2619, "|sОслеплён"},         {2620, "|rОслаблен"},
      {2621, "|cУскорен"},         {2622, "|vЗамедлен"},         {2623, "|kНа земле"},
      {2650, "|mУраганный щит"},   {2651, "|yЭлектрическая сфера"}, {2652, "|vЗащитное поле"},
      {2653, "|gЗащита"},          {2658, "|rОгненная аура"},    {2659, "|pЯркий ореол"},
      {2660, "|gКошачья грация"},  {2661, "|gМедвежья сила"},   {2662, "|kДревесная кожа"},
      {2663, "|tОпутан"},
      {161, "враждебн\\й"},        {162, "враждебн\\й"},         {163, "нейтральн\\й"},
      {164, "дружелюбн\\й"},       {165, "союзник"},
      {450, "|bТы чувствуешь себя сильнее."}, {457, "|bТвоё зрение улучшается."},
      {460, "|rТы чувствуешь себя слабее."},  {467, "|rТвоё зрение ухудшается."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The leading `|` with its letter and the `\й` ending are part of the stored text, so they are
    // compared too.
    EXPECT_EQ(t.Get(c.id), c.text);
  }
}

TEST(StringTable, BuiltinHasEveryRelationAndAttributeText) {
  const StringTable t = StringTable::Builtin();
  for (int id = 160; id <= 166; ++id) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(t.Get(id).empty());
  }
  // The words that are not nouns take the creature's ending.
  for (int id : {160, 161, 162, 163, 164, 166}) {
    SCOPED_TRACE(id);
    EXPECT_NE(t.Get(id).find("\\й"), std::string::npos);
  }
  // The two groups run in parallel: a = 7 checks 457 in the first and 467 in the second.
  for (int a = 0; a < 8; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(text::Left(t.Get(450 + a), 2), "|b");
    EXPECT_EQ(text::Left(t.Get(460 + a), 2), "|r");
  }
}

TEST(StringTable, BuiltinTextsSurviveTheCodePage) {
  // Every message also goes to the Windows-1251 message log.
  const StringTable t = StringTable::Builtin();
  for (int id = 0; id < 100000; ++id) {
    // Get returns an empty string for a missing id, which would pass the round trip without
    // testing anything.
    if (!t.Has(id)) continue;
    SCOPED_TRACE(id);
    // A character that the code page lacks turns into '?' on the way out, so the text that comes
    // back differs and its id is reported.
    EXPECT_EQ(text::FromCp1251(text::ToCp1251(t.Get(id))), t.Get(id));
  }
}

TEST(StringTable, BuiltinGivesEachCallerItsOwnCopy) {
  StringTable mine = StringTable::Builtin();
  mine.Set(2599, "changed");
  // A later call must still give the original text after the first caller changed its own table.
  EXPECT_EQ(StringTable::Builtin().Get(2599), "|gОтравлен");
}

}  // namespace
}  // namespace mv
