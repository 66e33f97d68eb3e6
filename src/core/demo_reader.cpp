/*
 * Decodes the bytes given to Open through one shared position, so fields must be read in the order
 * they were written.
 */
#include "core/demo_reader.h"

#include <cstdint>

#include "platform/text.h"

namespace mv {

bool DemoReader::ReadByte(Byte& b) {
  if (Left() < 1) return false;
  b = bytes_[pos_++];
  return true;
}

bool DemoReader::ReadInt(Integer& v) {
  if (Left() < 2) return false;
  const auto u = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  // The bytes FF FF become 65535 and then -1 here.
  v = static_cast<Integer>(u);
  pos_ += 2;
  return true;
}

bool DemoReader::ReadLong(Long& v) {
  if (Left() < 4) return false;
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
  v = static_cast<Long>(u);
  pos_ += 4;
  return true;
}

bool DemoReader::ReadText(std::size_t n, std::string& utf8) {
  if (Left() < n) return false;
  const std::string raw(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  // n counts the stored bytes; the UTF-8 result can be longer.
  utf8 = text::FromCp1251(raw);
  pos_ += n;
  return true;
}

}  // namespace mv
