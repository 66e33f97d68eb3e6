/*
 * Pins down the binary record format from both sides. GoldenRecord writes one record that two
 * tests share: one compares its hex dump with fixed bytes, the other reads the fields back in the
 * same order and widths, since the bytes carry no type or length marks. The remaining tests cover
 * exact float bits, trimming, fixed text widths, seeking, and the error state that outlasts a
 * failed read.
 */
#include "platform/binio.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace mv {
namespace {

// Gives two hex digits per byte with single blanks between, so a mismatch shows which field went
// wrong.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    // Where char is signed, 0xAB would be negative and its shift would index before the digit
    // table.
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// One record of every field kind, and the bytes it must give.
std::string GoldenRecord() {
  BinWriter w;
  w.WriteByte(0xAB);
  w.WriteInteger(-2);
  w.WriteInteger(std::numeric_limits<Integer>::min());
  w.WriteLong(0x12345678);
  w.WriteLong(-1);
  w.WriteSingle(1.0f);
  // Minus zero differs from zero only in the sign bit, which lands in the last byte: 00 00 00 80.
  w.WriteSingle(-0.0f);
  w.WriteString("Ёж", 4);
  w.WriteString("Привет", 3);
  // The emoji has no CP1251 code and becomes one question mark, not one per UTF-8 byte; with the
  // letter and one blank of padding that makes 3F 61 20.
  w.WriteString("😀a", 3);
  // The explicit length is needed because a plain literal would end at its zero byte.
  w.WriteBytes(std::string_view("\0\x7F", 2));
  w.WriteZeros(2);
  return w.Take();
}

TEST(BinWriter, WritesLittleEndianFieldsAndCp1251Text) {
  EXPECT_EQ(Hex(GoldenRecord()),
            "AB "
            "FE FF "
            "00 80 "
            "78 56 34 12 "
            "FF FF FF FF "
            "00 00 80 3F "
            "00 00 00 80 "
            "A8 E6 20 20 "
            "CF F0 E8 "
            "3F 61 20 "
            "00 7F "
            "00 00");
}

TEST(BinReader, ReadsBackTheGoldenRecord) {
  const std::string bytes = GoldenRecord();
  BinReader r(bytes);
  EXPECT_EQ(r.ReadByte(), 0xAB);
  EXPECT_EQ(r.ReadInteger(), -2);
  EXPECT_EQ(r.ReadInteger(), -32768);
  EXPECT_EQ(r.ReadLong(), 0x12345678);
  EXPECT_EQ(r.ReadLong(), -1);
  EXPECT_EQ(r.ReadSingle(), 1.0f);
  // Compared as bits, since -0.0f == 0.0f would hide a lost sign.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(r.ReadSingle()), 0x80000000u);
  EXPECT_EQ(r.ReadString(4), "Ёж  ");  // trailing blanks kept
  EXPECT_EQ(r.ReadString(3), "При");
  EXPECT_EQ(r.ReadStringTrimmed(3), "?a");
  EXPECT_EQ(r.ReadBytes(2), std::string_view("\0\x7F", 2));
  EXPECT_EQ(r.Tell(), bytes.size() - 2);
  EXPECT_EQ(r.Remaining(), 2u);
  r.Skip(2);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinReader, SinglesKeepEveryBit) {
  const std::uint32_t patterns[] = {0x7FC00001u, 0xFF800000u, 0x00000001u, 0x7F7FFFFFu, 0x3F7FFFFFu};
  for (std::uint32_t bits : patterns) {
    SCOPED_TRACE(bits);
    BinWriter w;
    w.WriteSingle(std::bit_cast<Single>(bits));
    BinReader r(w.Bytes());
    // Bits again, not values: the first pattern is a NaN, which is unequal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.ReadSingle()), bits);
  }
}

TEST(BinReader, TrimmedTextDropsBlanksAndZeroFill) {
  // The length of 10 carries the zeros into the string. The blank between the words stays; the
  // mixed tail of zeros and blanks goes.
  const std::string field("\xC4\xE0 \xED\xE5\0\0  \0", 10);  // "Да не", zeros and blanks after
  BinReader r(field);
  EXPECT_EQ(r.ReadStringTrimmed(field.size()), "Да не");
}

TEST(BinReader, ReadingPastTheEndFailsAndStaysFailed) {
  const std::string four("\x01\x02\x03\x04", 4);
  const struct {
    const char* name;
    std::size_t size;
    void (*read)(BinReader&);
  } cases[] = {
      {"Byte on empty", 0, [](BinReader& r) { EXPECT_EQ(r.ReadByte(), 0); }},
      {"Integer on 1", 1, [](BinReader& r) { EXPECT_EQ(r.ReadInteger(), 0); }},
      {"Long on 3", 3, [](BinReader& r) { EXPECT_EQ(r.ReadLong(), 0); }},
      {"Single on 3", 3, [](BinReader& r) { EXPECT_EQ(r.ReadSingle(), 0.0f); }},
      {"String 5 on 4", 4, [](BinReader& r) { EXPECT_EQ(r.ReadString(5), ""); }},
      {"Trimmed 5 on 4", 4, [](BinReader& r) { EXPECT_EQ(r.ReadStringTrimmed(5), ""); }},
      {"Bytes 2 on 1", 1, [](BinReader& r) { EXPECT_EQ(r.ReadBytes(2), ""); }},
      {"Skip 5 on 4", 4, [](BinReader& r) { r.Skip(5); }},
      {"huge width", 4, [](BinReader& r) { EXPECT_EQ(r.ReadString(std::numeric_limits<std::size_t>::max()), ""); }},
      {"Seek past end", 4, [](BinReader& r) { r.Seek(5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The reader sees only the first `size` bytes, so a read past them would
    // still land inside `four`: only the error state shows the fault.
    BinReader r(std::string_view(four).substr(0, c.size));
    c.read(r);
    EXPECT_FALSE(r.Ok());
    // A failed read or seek leaves the position where it was, here at the start.
    EXPECT_EQ(r.Tell(), 0u);
    // Sticky: a read that would fit now still gives nothing.
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_FALSE(r.Ok());
  }
}

TEST(BinReader, SeekWithinTheDataAndToItsEnd) {
  const std::string bytes("\x10\x20\x30\x40", 4);
  BinReader r(bytes);
  r.Seek(2);
  // The low byte comes first: 0x30 at offset 2, then 0x40, give 0x4030.
  EXPECT_EQ(r.ReadInteger(), 0x4030);
  r.Seek(0);
  EXPECT_EQ(r.ReadByte(), 0x10);
  // Offset 4 is the end of four bytes and still valid; offset 5 on the same size is an error in
  // the test above.
  r.Seek(4);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
  r.Fail();
  EXPECT_FALSE(r.Ok());
}

// Width counts CP1251 bytes, not UTF-8 ones: the four letters of the fifth case take eight bytes
// in UTF-8 and are cut to three here. The euro sign is the single byte 0x88, so width 2 leaves
// room for one blank.
TEST(BinWriter, FixedTextIsCutOrPaddedToItsWidth) {
  const struct {
    const char* utf8;
    std::size_t width;
    std::string bytes;
  } cases[] = {
      {"", 3, "   "},
      {"abc", 0, ""},
      {"Щит", 3, "\xD9\xE8\xF2"},
      {"Щит", 5, "\xD9\xE8\xF2  "},
      {"Щиты", 3, "\xD9\xE8\xF2"},
      {"€", 2, "\x88 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    BinWriter w;
    w.WriteString(c.utf8, c.width);
    EXPECT_EQ(w.Bytes(), c.bytes);
    EXPECT_EQ(w.Size(), c.width);
  }
}

}  // namespace
}  // namespace mv
