#pragma once
// The recording being watched: the bytes of its command records, read in
// order by the replay.  Every read is checked: past the end nothing is read,
// the value is left as it was and the read says false, so a cut or damaged
// recording can only end the replay, never read what is not there.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace mv {

class DemoReader {
 public:
  // The records that follow the header.
  void Open(std::vector<Byte> records) {
    bytes_ = std::move(records);
    pos_ = 0;
    open_ = true;
  }
  void Close() {
    bytes_.clear();
    pos_ = 0;
    open_ = false;
  }
  bool IsOpen() const { return open_; }
  // Bytes not read yet.
  std::size_t Left() const { return bytes_.size() - pos_; }
  // Where the next read starts, counted from the first record.
  std::size_t Position() const { return pos_; }

  bool ReadByte(Byte& b);
  // Little-endian, 16-bit and 32-bit signed.
  bool ReadInt(Integer& v);
  bool ReadLong(Long& v);
  // n bytes of Windows-1251 text, given back in UTF-8.
  bool ReadText(std::size_t n, std::string& utf8);

 private:
  std::vector<Byte> bytes_;
  std::size_t pos_ = 0;
  bool open_ = false;
};

}  // namespace mv
