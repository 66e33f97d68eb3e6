/*
 * Checks the record compiler from outside: a schema text goes through ParseSchema, the Schema and
 * one or more source texts go through CompileRecords, and the resulting bytes and line map are
 * compared with expected values. Good input is checked against a golden file or at byte offsets,
 * bad input by the text of the Fault it raises. Most tests are tables of cases run in a loop, with
 * FaultOf turning a raised Fault into a string that can be compared. Source texts are built from
 * heads of known length, because the expected faults contain line numbers: adding a line to a head
 * shifts those numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/record_compile.h"
#include "../../tools/tool_io.h"

namespace mv::tools {
namespace {

const std::string kFixtures = MORVOLT_FIXTURES;
// Built from kFixtures, so it must stay below it: strings at namespace scope in one source file
// are initialised from top to bottom.
const std::string kAffixSchema = kFixtures + "/../../data/schemas/affixes.toml";

// A file that can't be read marks the test as failed but doesn't stop it: EXPECT_TRUE is not
// fatal, and the caller goes on with an empty string.
std::string Load(const std::string& path) {
  auto bytes = ReadFile(path);
  EXPECT_TRUE(bytes) << path;
  return bytes ? *bytes : std::string();
}

// The path is passed twice, first to read the text and then as the name that faults put before the
// line number.
Schema AffixSchema() { return ParseSchema(Load(kAffixSchema), kAffixSchema); }

// The fault a compile step raises; "" when it raises none.
template <typename Step>
std::string FaultOf(Step step) {
  try {
    // The work has to happen inside the callable. Anything evaluated before the call would throw
    // outside this try. Only Fault is caught, so another exception type passes through and
    // GoogleTest reports it as a failure of the test.
    step();
  } catch (const Fault& f) {
    return f.what();
  }
  return "";
}

// The fault starts with `start`; an empty `start` wants no fault at all.
void ExpectFaultStart(const std::string& fault, const char* start) {
  // The empty case needs its own branch: the prefix test below would accept every string for an
  // empty `start`, so a source that should compile would pass even with a fault.
  if (*start == 0) {
    EXPECT_EQ(fault, "");
  } else {
    // With a start position of 0, rfind can match only at the very beginning, giving 0 for a
    // prefix and npos otherwise. The rest of the fault is left open and is printed when the check
    // fails.
    EXPECT_EQ(fault.rfind(start, 0), 0u) << fault;
  }
}

// Reads four bytes, lowest first, as a signed number. The caller must keep at + 3 inside the
// string, since operator[] does not check.
std::int32_t LongAt(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  // Starts from the highest byte and shifts it up as the others follow: 00 10 00 80 becomes
  // 0x80001000. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended
  // over the bits already gathered, and the unsigned `v` keeps the shifts free of signed overflow.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return static_cast<std::int32_t>(v);
}
std::int16_t IntegerAt(const std::string& b, std::size_t at) {
  // The final cast brings back the sign: the bytes 6A FF join to 0xFF6A, which is 65386 as an int
  // and -150 as 16 bits.
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// Takes the four bytes through LongAt, so the byte order is handled in one place, and reads the
// pattern as a float: 00 00 80 3F gives 0x3F800000, which is 1.0.
float SingleAt(const std::string& b, std::size_t at) {
  const auto bits = static_cast<std::uint32_t>(LongAt(b, at));
  float f = 0;
  // Copying the bits is the defined way to reinterpret them; reading the integer through a float
  // pointer would break the aliasing rules.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The golden comparison shows that nothing changed; the single checks after it tie offsets to
// meanings, so a golden file regenerated with a wrong layout would still be caught at these
// fields.
TEST(RecordCompiler, TheSmallAffixFileCompilesToItsGolden) {
  const std::string source = kFixtures + "/records/affixes_small.toml";
  const CompiledRecords out = CompileRecords(AffixSchema(), Load(source), source);
  const std::string golden = Load(kFixtures + "/records/affixes_small.dat");
  // Fatal on purpose: the checks below index into the bytes without a bounds check. The size is
  // 200 prefixes and 200 suffixes of 117 bytes, 46800 in all, however few records the source
  // gives.
  ASSERT_EQ(out.bytes.size(), 400u * 117u);  // both lists in full
  // Compared as a bool, so a mismatch prints the short message and not both binary strings.
  EXPECT_TRUE(out.bytes == golden) << "differs from affixes_small.dat";

  const std::string& b = out.bytes;
  // Records are numbered from 1 and lie back to back, so prefix n starts at (n - 1) * 117. The
  // suffixes follow all 200 prefixes: suffix 1 starts at 23400 and suffix 2 at 23517.
  const std::size_t p1 = 0, p2 = 117, s1 = 200 * 117, s2 = 201 * 117;
  // Bytes below 128 can be compared as plain char. Larger ones need a cast to unsigned char first,
  // as with SpecCode 2 below, because char may be signed.
  EXPECT_EQ(b[p1 + 0], 3);                                   // Level
  EXPECT_EQ(LongAt(b, p1 + 6), static_cast<std::int32_t>(0x80001000u));  // SkillMask
  EXPECT_EQ(SingleAt(b, p1 + 10), 1.0f);                     // PriceMult left out: neutral
  // Array elements are two bytes wide and counted from 0 in these offsets: ResMod starts at byte
  // 16, so the element with index 4 lies at 16 + 8 = 24.
  EXPECT_EQ(IntegerAt(b, p1 + 16 + 2 * 4), 15);              // ResMod Fire
  EXPECT_EQ(IntegerAt(b, p1 + 16 + 2 * 5), -5);              // ResMod Cold
  EXPECT_EQ(SingleAt(b, p1 + 64), 1.0f);                     // DamageMult
  EXPECT_EQ(SingleAt(b, p1 + 70), 1.0f);                     // ArmourMult
  // The on-hit fields: effect, chance, then argument, power, H1, H2.
  EXPECT_EQ(b[p1 + 107], 4);
  EXPECT_EQ(b[p1 + 108], 30);
  EXPECT_EQ(IntegerAt(b, p1 + 109), 7);
  EXPECT_EQ(IntegerAt(b, p1 + 111), -12);
  EXPECT_EQ(IntegerAt(b, p1 + 113), 300);
  // The last integer takes bytes 115 and 116 and so ends the 117-byte record exactly. The fields
  // are packed: integers here start at odd offsets, with no padding between them.
  EXPECT_EQ(IntegerAt(b, p1 + 115), -2);

  EXPECT_EQ(SingleAt(b, p2 + 10), 2.5f);
  EXPECT_EQ(IntegerAt(b, p2 + 14), -150);
  // Index 7 is the last element of AtrMod: it takes bytes 62 and 63, and DamageMult begins at 64.
  EXPECT_EQ(IntegerAt(b, p2 + 48 + 2 * 7), -1);  // AtrMod PE
  EXPECT_EQ(SingleAt(b, p2 + 70), 0.75f);
  EXPECT_EQ(b[p2 + 78], 5);  // ExtraDType

  EXPECT_EQ(b[s1 + 0], 1);
  EXPECT_EQ(LongAt(b, s1 + 85), -1);  // AddFlags 1: 0xFFFFFFFF
  EXPECT_EQ(static_cast<unsigned char>(b[s1 + 94]), 250);  // SpecCode 2
  EXPECT_EQ(SingleAt(b, s1 + 99), -1.5f);                  // SpecValue 2
  // The lowest value 16 bits can hold; one less is refused, as the PriceAdd case among the faults
  // shows.
  EXPECT_EQ(IntegerAt(b, s1 + 105), -32768);               // SpecAdd 2
  EXPECT_EQ(IntegerAt(b, s2 + 16 + 2 * 9), 10);            // ResMod Unholy

  // Record 3 ends the prefix list: all zeros.
  EXPECT_EQ(b.substr(2 * 117, 117), std::string(117, '\0'));
  // The map names each record's table line; records not given have none.
  EXPECT_EQ(out.map.substr(0, out.map.find("\n\n")), source + ":5\n" + source + ":18");
}

// A schema with a text field, for the faults of texts.
constexpr const char* kNamedSchema = R"(file = "Named.dat"
length = 8
[[range]]
table = "kind"
first = 1
count = 3
[[field]]
name = "Name"
type = "text"
offset = 0
width = 6
default = ""
[[field]]
name = "Price"
type = "integer"
offset = 6
required = true
)";

TEST(RecordCompiler, TextsAreBlankPaddedWindows1251) {
  // Only record 2 is given. This schema accepts that, while the affix schema refuses a list that
  // doesn't start at 1.
  const CompiledRecords out =
      CompileRecords(ParseSchema(kNamedSchema, "named.toml"), "[kind.2]\nName = \"Меч\"\nPrice = 258\n", "k.toml");
  // Record 1 becomes eight zero bytes. In record 2 the three letters, two bytes each in UTF-8,
  // become one byte each and are filled up with blanks to the width of 6; 258 is 0x0102 and is
  // stored as 02 01. The range allows three records, but the file ends after the last one given,
  // at 16 bytes.
  EXPECT_EQ(out.bytes, std::string(8, '\0') + "\xCC\xE5\xF7   \x02\x01");
}

TEST(RecordCompiler, FaultsNameTheSourceLine) {
  const struct {
    const char* what;
    bool named;  // the text schema, else the affix schema
    const char* source;
    // Only the start of the fault. Where it stops after the line number, as for duplicate keys,
    // the wording is left open and just the place is fixed.
    const char* fault;
  } cases[] = {
      {"unknown key", false, "[prefix.1]\nLevel = 1\nWeight = 1\nWieght = 2\n", "a.toml:4: unknown key \"Wieght\""},
      {"missing required key", false, "\n[prefix.1]\nLevel = 1\n", "a.toml:2: prefix.1 lacks the required key \"Weight\""},
      {"duplicate key", false, "[prefix.1]\nLevel = 1\nWeight = 1\nLevel = 2\n", "a.toml:4: "},
      {"duplicate record", false, "[prefix.1]\nLevel = 1\nWeight = 1\n[prefix.1]\nLevel = 2\n", "a.toml:4: "},
      {"byte above 255", false, "[prefix.1]\nLevel = 1\nWeight = 256\n", "a.toml:3: Weight = 256 is out of range (0 to 255)"},
      {"below the schema's min", false, "[prefix.1]\nLevel = 0\nWeight = 1\n", "a.toml:2: Level = 0 is out of range (1 to 255)"},
      {"above the schema's max", false, "[prefix.1]\nLevel = 1\nWeight = 1\nHitChance = 201\n", "a.toml:4: HitChance = 201"},
      {"slot bits past slot 15", false, "[prefix.1]\nLevel = 1\nWeight = 1\nSlotMask = 0x8000\n", "a.toml:4: SlotMask = 32768"},
      {"integer below -32768", false, "[prefix.1]\nLevel = 1\nWeight = 1\nPriceAdd = -32769\n", "a.toml:4: PriceAdd"},
      {"array element out of range", false, "[prefix.1]\nLevel = 1\nWeight = 1\nResMod = [0,\n 40000]\n",
       "a.toml:5: ResMod[2] = 40000"},
      {"element by name out of range", false, "[prefix.1]\nLevel = 1\nWeight = 1\nAtrMod = { DX = 99999 }\n",
       "a.toml:4: AtrMod.DX = 99999"},
      {"negative multiplier", false, "[prefix.1]\nLevel = 1\nWeight = 1\nPriceMult = -1.0\n", "a.toml:4: PriceMult = -1"},
      {"fraction for a byte", false, "[prefix.1]\nLevel = 1.5\nWeight = 1\n", "a.toml:2: Level must be a whole number"},
      {"too many elements", false, "[prefix.1]\nLevel = 1\nWeight = 1\nAddFlags = [1, 2, 3]\n",
       "a.toml:4: AddFlags takes at most 2 values"},
      {"unknown element name", false, "[prefix.1]\nLevel = 1\nWeight = 1\nResMod = { Frost = 1 }\n",
       "a.toml:4: unknown element \"Frost\""},
      {"unknown table", false, "[prefixes.1]\nLevel = 1\n", "a.toml:1: unknown table \"prefixes\""},
      {"record number past the range", false, "[suffix.201]\nLevel = 1\nWeight = 1\n", "a.toml:1: \"201\" is no record number"},
      {"record number with a zero", false, "[prefix.01]\nLevel = 1\nWeight = 1\n", "a.toml:1: \"01\" is no record number"},
      {"gap in a list", false, "[prefix.1]\nLevel = 1\nWeight = 1\n[prefix.3]\nLevel = 1\nWeight = 1\n",
       "a.toml:4: prefix.3 follows a gap: prefix.2 is missing"},
      {"list not starting at 1", false, "[suffix.2]\nLevel = 1\nWeight = 1\n", "a.toml:1: suffix.2 follows a gap"},
      {"no records", false, "# nothing yet\n", "a.toml:0: the source gives no records"},
      {"not TOML", false, "[prefix.1]\nLevel = = 1\n", "a.toml:2: "},
      {"text too long", true, "[kind.1]\nPrice = 1\nName = \"Кинжал!\"\n",
       "a.toml:3: Name has 7 characters; the field holds 6"},
      {"text outside the code page", true, "[kind.1]\nPrice = 1\nName = \"λ\"\n", "a.toml:3: Name: character U+03BB"},
      {"number for a text", true, "[kind.1]\nPrice = 1\nName = 5\n", "a.toml:3: Name must be a text"},
  };
  // Both schemas are parsed once and outside FaultOf, so a fault in a schema ends the test and
  // can't be mistaken for the fault a case expects.
  const Schema affixes = AffixSchema();
  const Schema named = ParseSchema(kNamedSchema, "named.toml");
  for (const auto& c : cases) {
    // Adds the name of the case to failures reported until the end of this iteration; without it a
    // failure in the loop would not say which row it came from.
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf([&] { CompileRecords(c.named ? named : affixes, c.source, "a.toml"); });
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

// Bytes that toml++ 3.3 crashed on are refused before it reads them, at
// their line; the same characters inside strings and comments are fine.
TEST(RecordCompiler, BytesTheTomlReaderMustNotSeeAreRefusedAtTheirLine) {
  using namespace std::string_literals;
  const struct {
    const char* what;
    // A std::string, because some sources contain a NUL: written with the s suffix they keep it,
    // while a const char* would end there and the bytes behind it would never reach the compiler.
    std::string source;
    const char* fault;  // "" when it compiles
  } cases[] = {
      {"a Cyrillic bare key", "[kind.1]\nPrice = 1\nЖ = 1\n", "a.toml:3: character U+0416 (\"Ж\") outside a string"},
      {"a Cyrillic letter after a value", "[kind.1]\nPrice = 1Ж\n", "a.toml:2: character U+0416"},
      {"a NUL in a table header", "[kind.1\0]\nPrice = 1\n"s, "a.toml:1: control character U+0000"},
      {"a NUL in a string", "[kind.1]\nPrice = 1\nName = \"a\0\"\n"s, "a.toml:3: control character U+0000"},
      {"a form feed in a comment", "# a\fb\n[kind.1]\nPrice = 1\n", "a.toml:1: control character U+000C"},
      {"a lone CR", "[kind.1]\rPrice = 1\n", "a.toml:1: control character U+000D"},
      {"a byte that is not UTF-8", "[kind.1]\nPrice = 1\n# \xE9t\xE9\n", "a.toml:3: byte 0xE9 is not UTF-8"},
      {"after a multi-line string", "[kind.1]\nName = \"\"\"\nЖ\"\"\"\"\"\nPrice = 1\nЖ = 2\n",
       "a.toml:5: character U+0416"},
      {"after an escaped backslash", "[kind.1]\nName = \"\\\\\"\nЖ = 1\n", "a.toml:3: character U+0416"},
      {"letters in strings, comments and quoted keys", "# Мечи\n[kind.1]  # первый\nName = \"Меч\"\nPrice = 1\n", ""},
      {"an escaped quote keeps the string open", "[kind.1]\nName = \"\\\"Ж\"\nPrice = 1\n", ""},
      {"a literal string", "[kind.1]\nName = 'Ж\\'\nPrice = 1\n", ""},
      {"CR LF line ends and a byte-order mark", "\xEF\xBB\xBF[kind.1]\r\nName = \"Ж\"\r\nPrice = 1\r\n", ""},
  };
  // The text schema is used because its Name field lets the good cases carry Cyrillic letters in a
  // value.
  const Schema named = ParseSchema(kNamedSchema, "named.toml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf([&] { CompileRecords(named, c.source, "a.toml"); });
    // The cases that must compile matter as much as the refusals: they show that the check follows
    // quotes, escapes, comments and multi-line strings, and does not simply reject every letter
    // outside ASCII.
    ExpectFaultStart(fault, c.fault);
  }
  // The schema is read through the same gate.
  const std::string fault = FaultOf([&] { ParseSchema("file = \"X.dat\"\nlength = 1\nЖ = 1\n", "s.toml"); });
  EXPECT_EQ(fault.rfind("s.toml:3: character U+0416", 0), 0u) << fault;
}

TEST(RecordCompiler, SeveralSourcesMakeOneFileWithEachRecordOnce) {
  const Schema schema = AffixSchema();
  // The records are spread out of file order: suffix 1 stands in the first source and prefix 2 in
  // the second. The joined result must place them by table and number, not by the order of
  // reading.
  const std::vector<RecordSource> split = {
      {"[prefix.1]\nLevel = 1\nWeight = 5\n[suffix.1]\nLevel = 2\nWeight = 1\n", "a.toml"},
      {"\n[prefix.2]\nLevel = 3\nWeight = 7\n", "b.toml"}};
  const CompiledRecords joined = CompileRecords(schema, split);
  const CompiledRecords whole = CompileRecords(
      schema, "[prefix.1]\nLevel = 1\nWeight = 5\n[prefix.2]\nLevel = 3\nWeight = 7\n[suffix.1]\nLevel = 2\nWeight = 1\n",
      "whole.toml");
  // One source with the same three records must give the same bytes, so splitting a list over
  // files changes nothing in the output.
  EXPECT_TRUE(joined.bytes == whole.bytes);
  // The line map names each record's own file.
  EXPECT_EQ(joined.map.substr(0, joined.map.find('\n')), "a.toml:1");
  EXPECT_NE(joined.map.find("b.toml:2"), std::string::npos);

  const struct {
    const char* what;
    std::vector<RecordSource> sources;
    // Set when the sources are only a part of the list: a gap before a record is then accepted,
    // but the records themselves are still checked, as the last two cases show.
    bool partial;
    const char* fault;  // "" when it compiles
  } cases[] = {
      {"a record in two files",
       {{"[prefix.1]\nLevel = 1\nWeight = 5\n", "a.toml"}, {"[prefix.1]\nLevel = 2\nWeight = 5\n", "b.toml"}},
       false,
       "b.toml:1: prefix.1 is given twice: also at a.toml:1"},
      {"a gap across files",
       {{"[prefix.1]\nLevel = 1\nWeight = 5\n", "a.toml"}, {"[prefix.3]\nLevel = 2\nWeight = 5\n", "b.toml"}},
       false,
       "b.toml:1: prefix.3 follows a gap"},
      {"the same gap checked as a part", {{"[prefix.3]\nLevel = 2\nWeight = 5\n", "b.toml"}}, true, ""},
      {"a part still checks its records", {{"[prefix.3]\nLevel = 2\n", "b.toml"}}, true, "lacks the required key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf([&] { CompileRecords(schema, c.sources, c.partial); });
    if (*c.fault == 0) {
      EXPECT_EQ(fault, "");
    } else {
      // Searched anywhere in the fault, since one expected text leaves out the file and line at
      // its start.
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

TEST(RecordSchema, FaultsOfTheLayoutAreFound) {
  const std::string head = "file = \"X.dat\"\nlength = 4\n[[range]]\ntable = \"x\"\nfirst = 1\ncount = 1\n";
  const struct {
    const char* what;
    std::string fields;
    const char* fault;
  } cases[] = {
      {"a gap", "[[field]]\nname = \"A\"\ntype = \"byte\"\noffset = 0\ndefault = 0\n"
                "[[field]]\nname = \"B\"\ntype = \"byte\"\noffset = 2\ndefault = 0\n",
       "s.toml:12: field B starts at 2, but the field before it ends at 1"},
      {"an overlap", "[[field]]\nname = \"A\"\ntype = \"integer\"\noffset = 0\ndefault = 0\n"
                     "[[field]]\nname = \"B\"\ntype = \"integer\"\noffset = 1\ndefault = 0\n",
       "s.toml:12: field B starts at 1"},
      {"short of the length", "[[field]]\nname = \"A\"\ntype = \"integer\"\noffset = 0\ndefault = 0\n",
       "s.toml:0: the fields take 2 bytes, the record 4"},
      {"past the length", "[[field]]\nname = \"A\"\ntype = \"integer\"\noffset = 0\ncount = 3\ndefault = 0\n",
       "s.toml:0: the fields take 6 bytes"},
      {"neither required nor default", "[[field]]\nname = \"A\"\ntype = \"long\"\noffset = 0\n",
       "s.toml:7: field A: give either required = true or a default"},
      {"both required and default", "[[field]]\nname = \"A\"\ntype = \"long\"\noffset = 0\nrequired = true\ndefault = 1\n",
       "s.toml:7: field A: give either"},
      {"unknown type", "[[field]]\nname = \"A\"\ntype = \"word\"\noffset = 0\ndefault = 0\n",
       "s.toml:9: unknown type \"word\""},
      {"unknown key", "[[field]]\nname = \"A\"\ntype = \"long\"\noffset = 0\ndefault = 0\nsigned = true\n",
       "s.toml:12: unknown key \"signed\""},
      {"default out of range", "[[field]]\nname = \"A\"\ntype = \"long\"\noffset = 0\ndefault = 5\nmax = 4\n",
       "s.toml:11: the default is out of range"},
      {"index of the wrong size", "[[field]]\nname = \"A\"\ntype = \"integer\"\noffset = 0\ncount = 2\ndefault = 0\n"
                                  "index = [\"a\"]\n",
       "s.toml:13: index must be a list of one name per element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf([&] { ParseSchema(head + c.fields, "s.toml"); });
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

// The compiler builds the whole file in memory: a schema whose records could
// make more than 64 MiB is refused at its range, not ended by bad_alloc.
TEST(RecordSchema, AFileOfMoreThan64MiBIsRefusedAtItsRange) {
  // The two fields fill a record of 65536 bytes: 10000 longs take 40000 bytes, where B starts, and
  // 6384 longs take the other 25536. At that size 1024 records are exactly 64 MiB, which is
  // accepted, and 1025 are one record too many.
  const std::string fields =
      "[[field]]\nname = \"A\"\ntype = \"long\"\noffset = 0\ncount = 10000\ndefault = 0\n"
      "[[field]]\nname = \"B\"\ntype = \"long\"\noffset = 40000\ncount = 6384\ndefault = 0\n";
  const struct {
    const char* what;
    const char* ranges;
    const char* fault;  // "" when the schema is good
  } cases[] = {
      {"exactly 64 MiB", "[[range]]\ntable = \"x\"\nfirst = 1\ncount = 1024\n", ""},
      {"one record more", "[[range]]\ntable = \"x\"\nfirst = 1\ncount = 1025\n",
       "s.toml:4: records 1 to 1025 of 65536 bytes would make a file of more than 64 MiB"},
      {"a range far out", "[[range]]\ntable = \"x\"\nfirst = 1\ncount = 2\n[[range]]\ntable = \"y\"\n"
                          "first = 1000000\ncount = 1000000\n",
       "s.toml:8: records 1000000 to 1999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the schema is parsed here, so the limit is tested without building a file of that size.
    const std::string fault = FaultOf([&] {
      ParseSchema("file = \"X.dat\"\nlength = 65536\nfull_size = true\n" + std::string(c.ranges) + fields, "s.toml");
    });
    ExpectFaultStart(fault, c.fault);
  }
}

// Sub-records, two-dimensional arrays and bits by name, through the monster
// schemas: what a source may write, and the faults it gets.
TEST(RecordCompiler, SubRecordsTwoDimensionalArraysAndBitsByName) {
  const std::string monsters = kFixtures + "/../../data/schemas/monsters.toml";
  const std::string uniques = kFixtures + "/../../data/schemas/uniques.toml";
  const Schema kinds = ParseSchema(Load(monsters), monsters);
  const Schema uniks = ParseSchema(Load(uniques), uniques);
  const std::string kind =
      "[kind.1]\nImage = 1\nGender = 0\nLevel = 1\nFrequency = 1\nNames = [\"a\", \"b\", \"c\", \"d\", \"e\"]\n"
      "Atr = [1, 1, 1, 1, 1, 1, 1, 1]\nHPBase = 1\nSpeedBase = 100\nMoveEC = 100\nSize = 5\nDefaultFraction = 1\n"
      "TalkHandler = \"NoAns\"\n";  // 13 lines
  const std::string attack = "Attacks = [{ Tipe = 1, Weight = 1, Speed = 100 }]\n";
  const std::string unique =
      "[unique.1]\nSectionKey = \"K\"\nFirstVariant = 1\nVariantCount = 1\nBaseKind = 1\nLevel = 1\nWeight = 1\n"
      "Image = 1\n";  // 8 lines
  // The first index of a two-dimensional array runs fastest. Equipment has 20 by 5 elements of 13
  // bytes from byte 791, so Equipment(14, 2) is element 13 + 20 * 1 = 33. WeaponClassMods has 13
  // by 4 integers from byte 2091, so the fourth value of row 1 is element 0 + 13 * 3 = 39.
  const struct {
    const char* what;
    bool isUnique;
    std::string source;
    // Written as field start plus element times element size. Attacks start at 215 and take 72
    // bytes each, so the weight of the second attack is at 215 + 72 + 9 = 296, and eight of them
    // end at 791, where Equipment begins. Since record 1 is the first in the file, the offset in
    // the record is also the offset in the output.
    std::size_t at;     // where a value lands in record 1
    // Integers are stored low byte first: a weight of 3 followed by a speed of 300 reads 03 2C 01,
    // and -2 reads FE FF.
    std::string bytes;  // what it is there
    // Found anywhere in the message, so the cases can begin at the line number and leave out the
    // source name.
    const char* fault;  // instead, when not ""
  } cases[] = {
      {"an attack in a list", false, kind + attack, 215 + 10, "\x64\x00", ""},
      {"attacks as tables", false, kind + "[[kind.1.Attacks]]\nTipe = 1\nWeight = 1\nSpeed = 100\n"
                                          "[[kind.1.Attacks]]\nTipe = 2\nWeight = 3\nSpeed = 300\n",
       215 + 72 + 9, "\x03\x2C\x01", ""},
      {"attacks by number", false, kind + "[kind.1.Attacks.1]\nTipe = 1\nWeight = 1\nSpeed = 1\n"
                                          "[kind.1.Attacks.8]\nTipe = 9\nWeight = 1\nSpeed = 1\n",
       215 + 7 * 72, "\x09", ""},
      {"Equipment by both indices", false, kind + attack + "[kind.1.Equipment.14.2]\nChance = 7\n", 791 + 13 * 33,
       "\x07\x00\x00\x00\x01\x00\x01\x00", ""},
      {"Equipment along the second index", false, kind + attack + "[kind.1.Equipment]\n20 = [{ Chance = 1 }, "
                                                                  "{ Chance = 2 }]\n",
       791 + 13 * 39, "\x02", ""},
      {"WeaponClassMods by skill name", false, kind + attack + "WeaponClassMods = { Shield = [1, 2, 3, 4] }\n",
       2091 + 2 * (12 + 13 * 3), "\x04\x00", ""},
      {"WeaponClassMods by numbers", false, kind + attack + "WeaponClassMods = { 1 = { 4 = -2 } }\n", 2091 + 2 * 39,
       "\xFE\xFF", ""},
      {"bits by name and number", false, kind + attack + "TraitBits = [\"Blinker\", \"TallRider\", 2]\n", 159,
       std::string("\x02\x04\x04\x00", 4), ""},
      {"Behaviour numbered from 0", false, kind + attack + "Behaviour = { 6 = 30 }\n", 2240 + 12, "\x1E\x00", ""},
      {"a unique's special attack and items", true,
       unique + "[unique.1.SpecialAttack]\nTipe = 3\nWeight = 2\nSpeed = 9\n[unique.1.Items.10]\nChance = 5\n",
       130 + 13 * 9, "\x05", ""},
      {"the first attack missing", false, kind, 0, "", "lacks the required key \"Attacks\""},
      {"only a later attack", false, kind + "Attacks = { 2 = { Tipe = 1, Weight = 1, Speed = 1 } }\n", 0, "",
       ":14: Attacks lacks its required element Attacks[1]"},
      {"an attack of Speed 0", false, kind + "Attacks = [{ Tipe = 1, Weight = 1, Speed = 0 }]\n", 0, "",
       ":14: Attacks[1].Speed = 0 is out of range (1 to 32767)"},
      {"an attack lacking its weight", false, kind + "[[kind.1.Attacks]]\nTipe = 1\nSpeed = 5\n", 0, "",
       ":14: kind.1 Attacks[1] lacks the required key \"Weight\""},
      {"an unknown key in an attack", false, kind + "Attacks = [{ Tipe = 1, Weight = 1, Speed = 1, Sped = 1 }]\n", 0,
       "", ":14: unknown key \"Sped\" in kind.1 Attacks[1]"},
      {"nine attacks", false, kind + "Attacks = [{}, {}, {}, {}, {}, {}, {}, {}, {}]\n", 0, "",
       ":14: Attacks takes at most 8 values"},
      {"a slot past 20", false, kind + attack + "[kind.1.Equipment.21.1]\nChance = 1\n", 0, "",
       ":15: unknown element \"21\" of Equipment (a number from 1 to 20)"},
      {"a sixth alternative", false, kind + attack + "[kind.1.Equipment.1.6]\nChance = 1\n", 0, "",
       ":15: unknown element \"6\" of Equipment"},
      {"six alternatives in a list", false, kind + attack + "Equipment = { 3 = [{}, {}, {}, {}, {}, {}] }\n", 0, "",
       ":15: Equipment takes at most 5 values"},
      {"a ClassCode past 24", false, kind + attack + "[kind.1.Equipment.14.2]\nChance = 1\nClassCode = 25\n", 0, "",
       ":17: Equipment(14, 2).ClassCode = 25 is out of range (0 to 24)"},
      {"an item kind past 283", true, unique + "[unique.1.Items.3]\nChance = 1\nKind = 284\n", 0, "",
       ":11: Items[3].Kind = 284 is out of range (0 to 283)"},
      {"a row past 4", false, kind + attack + "WeaponClassMods = { Sword = [1, 2, 3, 4, 5] }\n", 0, "",
       ":15: WeaponClassMods takes at most 4 values"},
      {"an unknown skill", false, kind + attack + "WeaponClassMods = { Sabre = [1] }\n", 0, "",
       ":15: unknown element \"Sabre\" of WeaponClassMods (a name or a number from 1 to 13)"},
      {"Equipment not by index", false, kind + attack + "Equipment = [{ Chance = 1 }]\n", 0, "",
       ":15: Equipment must be a table by its first index"},
      {"an unknown bit", false, kind + attack + "TraitBits = [\"Flier\"]\n", 0, "",
       ":15: TraitBits: unknown bit \"Flier\""},
      {"bits where a number belongs", false, kind + attack + "XPValue = [\"Flyer\"]\n", 0, "",
       ":15: XPValue must be a whole number"},
      {"four names", false, kind.substr(0, kind.find("Names")) + "Names = [\"a\", \"b\", \"c\", \"d\"]\n" +
                             kind.substr(kind.find("Atr")) + attack,
       0, "", ":6: Names is required in full: give all 5 values"},
      {"a base kind past 108", true, unique.substr(0, unique.find("BaseKind")) + "BaseKind = 109\nLevel = 1\n"
                                                                                  "Weight = 1\nImage = 1\n",
       0, "", ":5: BaseKind = 109 is out of range (1 to 108)"},
      {"a special attack lacking its speed", true, unique + "[unique.1.SpecialAttack]\nTipe = 3\nWeight = 2\n", 0,
       "", ":9: unique.1 SpecialAttack lacks the required key \"Speed\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the lambda, which assigns to it by reference, so the result is still there
    // once FaultOf has returned. After a fault it stays empty.
    CompiledRecords out;
    const std::string fault = FaultOf([&] {
      out = CompileRecords(c.isUnique ? uniks : kinds, {{c.source, "m.toml"}}, true);
    });
    if (*c.fault != 0) {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
      // Without output there are no bytes to compare, so a case that expects a fault ends here.
      continue;
    }
    // Fatal, because `out` is empty after an unexpected fault and substr throws for an offset
    // beyond the end. It leaves the whole test, so later cases are not run.
    ASSERT_EQ(fault, "");
    EXPECT_EQ(out.bytes.substr(c.at, c.bytes.size()), c.bytes);
  }
}

// The layout keys that come with sub-records and two dimensions.
TEST(RecordSchema, SubRecordsAndDimensionsAreChecked) {
  const std::string head = "file = \"X.dat\"\nlength = 4\n[[range]]\ntable = \"x\"\nfirst = 1\ncount = 1\n";
  const std::string pair = "[[record]]\nname = \"Pair\"\nlength = 2\n[[record.field]]\nname = \"A\"\ntype = \"byte\"\n"
                           "offset = 0\ndefault = 0\n[[record.field]]\nname = \"B\"\ntype = \"byte\"\noffset = 1\n"
                           "default = 0\n";  // lines 7..19
  const struct {
    const char* what;
    std::string rest;
    // Empty for the two sound layouts, which ExpectFaultStart then requires to parse without a
    // fault.
    const char* fault;
  } cases[] = {
      {"a sound pair of pairs", pair + "[[field]]\nname = \"P\"\ntype = \"Pair\"\noffset = 0\ncount = 2\n", ""},
      {"a two-dimensional array", "[[field]]\nname = \"M\"\ntype = \"byte\"\noffset = 0\ndims = [2, 2]\ndefault = 0\n",
       ""},
      {"a sub-record with a default", pair + "[[field]]\nname = \"P\"\ntype = \"Pair\"\noffset = 0\ncount = 2\n"
                                             "default = 0\n",
       "s.toml:20: field P: a sub-record takes no default"},
      {"a sub-record that does not fill its length",
       "[[record]]\nname = \"Short\"\nlength = 2\n[[record.field]]\nname = \"A\"\ntype = \"byte\"\noffset = 0\n"
       "default = 0\n[[field]]\nname = \"P\"\ntype = \"Short\"\noffset = 0\ncount = 2\n",
       "s.toml:7: the fields take 1 bytes, the record Short 2"},
      {"an unknown sub-record", "[[field]]\nname = \"P\"\ntype = \"Pear\"\noffset = 0\ncount = 2\n",
       "s.toml:9: unknown type \"Pear\""},
      {"count and dims", "[[field]]\nname = \"M\"\ntype = \"byte\"\noffset = 0\ncount = 4\ndims = [2, 2]\ndefault = 0\n",
       "s.toml:7: field M: give count or dims, not both"},
      {"dims of three", "[[field]]\nname = \"M\"\ntype = \"byte\"\noffset = 0\ndims = [1, 2, 2]\ndefault = 0\n",
       "s.toml:11: dims must be a list of two sizes"},
      {"required_first past the count", pair + "[[field]]\nname = \"P\"\ntype = \"Pair\"\noffset = 0\ncount = 2\n"
                                               "required_first = 3\n",
       "s.toml:25: \"required_first\" must lie from 1 to 2"},
      {"required_first on numbers", "[[field]]\nname = \"A\"\ntype = \"long\"\noffset = 0\nrequired_first = 1\n",
       "s.toml:7: field A: only a sub-record takes required_first"},
      {"bits on a byte", "[[field]]\nname = \"A\"\ntype = \"byte\"\noffset = 0\ncount = 4\ndefault = 0\n"
                         "bits = { X = 1 }\n",
       "s.toml:13: only long and bits32 fields take bit names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string fault = FaultOf([&] { ParseSchema(head + c.rest, "s.toml"); });
    ExpectFaultStart(fault, c.fault);
  }
}

}  // namespace
}  // namespace mv::tools
