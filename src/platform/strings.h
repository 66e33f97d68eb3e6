#pragma once
// The string table: display names and messages by fixed id.  The game's own
// table is compiled into the program from data/strings.tsv; tests can build a
// table of their own.
#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace mv {

class StringTable {
 public:
  // The table compiled into the program.
  static StringTable Builtin();

  // The text of an id; the empty string when the id has none.
  const std::string& Get(int id) const;
  bool Has(int id) const { return entries_.count(id) != 0; }
  void Set(int id, std::string text) { entries_[id] = std::move(text); }
  std::size_t Size() const { return entries_.size(); }

 private:
  std::map<int, std::string> entries_;
};

namespace detail {

// One entry of the table compiled into the program.
struct BuiltinString {
  int id;
  const char* text;
};

// Defined in the source the build generates from data/strings.tsv, sorted by id.
extern const BuiltinString kBuiltinStrings[];
extern const std::size_t kBuiltinStringCount;

}  // namespace detail

}  // namespace mv
