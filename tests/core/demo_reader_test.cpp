#include "core/demo_reader.h"

#include <gtest/gtest.h>

namespace mv {
namespace {

// Little-endian fields, text turned back into UTF-8, and nothing read past
// the end: a cut field leaves its value and the position as they were.
TEST(DemoReader, ReadsFieldsInOrderAndNeverPastTheEnd) {
  DemoReader r;
  EXPECT_FALSE(r.IsOpen());
  Byte b = 7;
  EXPECT_FALSE(r.ReadByte(b));
  r.Open({19, 0x01, 0x00, 12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xE4, 0xE0, 0x05});
  EXPECT_TRUE(r.IsOpen());
  Integer i = 0;
  Long l = 0;
  std::string t;
  ASSERT_TRUE(r.ReadByte(b));
  EXPECT_EQ(b, 19);
  ASSERT_TRUE(r.ReadInt(i));
  EXPECT_EQ(i, 1);
  ASSERT_TRUE(r.ReadByte(b));
  EXPECT_EQ(b, 12);
  ASSERT_TRUE(r.ReadInt(i));
  EXPECT_EQ(i, -2);
  ASSERT_TRUE(r.ReadLong(l));
  EXPECT_EQ(l, 0x12345678);
  ASSERT_TRUE(r.ReadText(2, t));
  EXPECT_EQ(t, "да");
  EXPECT_EQ(r.Left(), 1u);
  i = 99;
  EXPECT_FALSE(r.ReadInt(i));
  EXPECT_EQ(i, 99);
  EXPECT_FALSE(r.ReadLong(l));
  EXPECT_FALSE(r.ReadText(2, t));
  EXPECT_EQ(r.Position(), 12u);
  ASSERT_TRUE(r.ReadByte(b));
  EXPECT_EQ(b, 5);
  EXPECT_FALSE(r.ReadByte(b));
  EXPECT_TRUE(r.ReadText(0, t));
  EXPECT_EQ(t, "");
  r.Close();
  EXPECT_FALSE(r.IsOpen());
  EXPECT_EQ(r.Left(), 0u);
}

}  // namespace
}  // namespace mv
