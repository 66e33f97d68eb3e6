/*
 * Converts between raw bytes and fixed-width values, lowest byte first. Every read claims its
 * bytes through Take, which checks the bounds and moves the position, so after one failure all
 * later reads give zero or empty text. Writes append to a single string, so the order of calls is
 * the record layout.
 */
#include "platform/binio.h"

#include <bit>
#include <cstdint>

#include "platform/text.h"

namespace mv {
namespace {

std::uint32_t LoadLE(const char* p, std::size_t n) {
  std::uint32_t v = 0;
  // Goes from the last byte down: bytes 34 12 give 0x12, then 0x1234. The unsigned cast keeps a
  // byte of 0x80 or more from sign-extending over the rest.
  for (std::size_t k = n; k-- > 0;) v = (v << 8) | static_cast<unsigned char>(p[k]);
  return v;
}

void StoreLE(std::string& out, std::uint32_t v, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFFu);
}

}  // namespace

const char* BinReader::Take(std::size_t n) {
  // Compares n with what is left, since pos_ + n could wrap round; pos_ never passes the size.
  if (!ok_ || n > data_.size() - pos_) {
    // A read after Fail or a bad Seek leaves truncated_ as it was.
    if (ok_) truncated_ = true;
    ok_ = false;
    return nullptr;
  }
  const char* p = data_.data() + pos_;
  pos_ += n;
  return p;
}

Byte BinReader::ReadByte() {
  const char* p = Take(1);
  return p ? static_cast<Byte>(*p) : Byte{0};
}

Integer BinReader::ReadInteger() {
  const char* p = Take(2);
  return p ? static_cast<Integer>(static_cast<std::uint16_t>(LoadLE(p, 2))) : Integer{0};
}

Long BinReader::ReadLong() {
  const char* p = Take(4);
  return p ? static_cast<Long>(LoadLE(p, 4)) : Long{0};
}

Single BinReader::ReadSingle() {
  const char* p = Take(4);
  return p ? std::bit_cast<Single>(LoadLE(p, 4)) : Single{0};
}

std::string BinReader::ReadString(std::size_t width) {
  const char* p = Take(width);
  return p ? text::FromCp1251(std::string_view(p, width)) : std::string();
}

std::string BinReader::ReadStringTrimmed(std::size_t width) {
  const char* p = Take(width);
  if (!p) return std::string();
  std::string_view field(p, width);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.remove_suffix(1);
  return text::FromCp1251(field);
}

std::string BinReader::ReadBytes(std::size_t n) {
  const char* p = Take(n);
  return p ? std::string(p, n) : std::string();
}

void BinReader::Skip(std::size_t n) { (void)Take(n); }

void BinReader::Seek(std::size_t pos) {
  // The end itself is a valid position. Seeking does not clear an earlier error.
  if (!ok_ || pos > data_.size()) {
    ok_ = false;
    return;
  }
  pos_ = pos;
}

void BinWriter::WriteByte(Byte v) { out_ += static_cast<char>(v); }
void BinWriter::WriteInteger(Integer v) { StoreLE(out_, static_cast<std::uint16_t>(v), 2); }
void BinWriter::WriteLong(Long v) { StoreLE(out_, static_cast<std::uint32_t>(v), 4); }
void BinWriter::WriteSingle(Single v) { StoreLE(out_, std::bit_cast<std::uint32_t>(v), 4); }

void BinWriter::WriteString(std::string_view utf8, std::size_t width) {
  std::string bytes = text::ToCp1251(utf8);
  // Sized after conversion, because width counts Windows-1251 bytes, not UTF-8 ones.
  bytes.resize(width, ' ');
  out_ += bytes;
}

void BinWriter::WriteBytes(std::string_view bytes) { out_.append(bytes); }
void BinWriter::WriteZeros(std::size_t n) { out_.append(n, '\0'); }

}  // namespace mv
