/*
 * Fills a table from the compiled-in entries and looks texts up by id.
 */
#include "platform/strings.h"

namespace mv {

StringTable StringTable::Builtin() {
  // Built on the first call; callers get copies, so their Set calls leave it unchanged.
  static const StringTable table = [] {
    StringTable t;
    for (std::size_t i = 0; i < detail::kBuiltinStringCount; ++i) {
      t.Set(detail::kBuiltinStrings[i].id, detail::kBuiltinStrings[i].text);
    }
    return t;
  }();
  return table;
}

const std::string& StringTable::Get(int id) const {
  static const std::string kNone;
  const auto it = entries_.find(id);
  return it == entries_.end() ? kNone : it->second;
}

}  // namespace mv
