#pragma once
// Little-endian binary records: the save, level, recording, archive and
// high-score files.  Fixed-length text fields are Windows-1251 bytes padded
// with blanks; in memory they are UTF-8.
//
// Every read is checked: a read that would pass the end of the data puts the
// reader into a lasting error state (Ok() false), returns 0 or an empty text
// and never touches a byte outside the data.  A loader reads a whole record
// and looks at Ok() once.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace mv {

class BinReader {
 public:
  // The reader does not own the bytes; they must outlive it.
  explicit BinReader(std::string_view bytes) : data_(bytes) {}

  Byte ReadByte();
  Integer ReadInteger();
  Long ReadLong();
  // Bit-exact IEEE single.
  Single ReadSingle();
  // `width` bytes of Windows-1251 text as UTF-8, trailing blanks kept.
  std::string ReadString(std::size_t width);
  // The same with trailing blanks (and the zero bytes of a field that was
  // never written) removed.
  std::string ReadStringTrimmed(std::size_t width);
  // `n` raw bytes.
  std::string ReadBytes(std::size_t n);
  // Moves on by `n` bytes (an error when that passes the end).
  void Skip(std::size_t n);

  // Moves to byte position `pos`; a position past the end is an error.
  void Seek(std::size_t pos);
  std::size_t Tell() const { return pos_; }
  std::size_t Size() const { return data_.size(); }
  std::size_t Remaining() const { return data_.size() - pos_; }

  bool Ok() const { return ok_; }
  // The error came from a read past the end of the data (not from Fail).
  bool Truncated() const { return truncated_; }
  // Marks the data as bad (a loader that finds a value out of range).
  void Fail() { ok_ = false; }

 private:
  // The next n bytes, or nullptr (and the error state) when they are not there.
  const char* Take(std::size_t n);

  std::string_view data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  bool truncated_ = false;
};

class BinWriter {
 public:
  void WriteByte(Byte v);
  void WriteInteger(Integer v);
  void WriteLong(Long v);
  void WriteSingle(Single v);
  // UTF-8 text converted to Windows-1251 and cut or blank-padded to `width` bytes.
  void WriteString(std::string_view utf8, std::size_t width);
  void WriteBytes(std::string_view bytes);
  // `n` zero bytes.
  void WriteZeros(std::size_t n);

  const std::string& Bytes() const { return out_; }
  std::string Take() { return std::move(out_); }
  std::size_t Size() const { return out_.size(); }

 private:
  std::string out_;
};

}  // namespace mv
