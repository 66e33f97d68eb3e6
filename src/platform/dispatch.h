#pragma once
// Calling by name: item effects, abilities, timed events and conversations are
// named in data and called through a registry.  Names are trimmed and matched
// without regard to case.  An unknown name is reported through OnUnknown (the
// game prints its red bug message) and the game goes on.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace mv {

template <class Signature>
class Registry;

template <class... Args>
class Registry<void(Args...)> {
 public:
  using Handler = std::function<void(Args...)>;

  void Register(std::string_view name, Handler h) { handlers_[Key(name)] = Entry{text::Trim(name), std::move(h)}; }
  bool Has(std::string_view name) const { return handlers_.count(Key(name)) != 0; }
  // The handler of a name, null when none has it (a test wrapping a member).
  const Handler* Find(std::string_view name) const {
    auto it = handlers_.find(Key(name));
    return it == handlers_.end() ? nullptr : &it->second.fn;
  }
  // Calls the handler; false (after reporting) when no handler has that name.
  bool Call(std::string_view name, Args... args) const {
    auto it = handlers_.find(Key(name));
    if (it == handlers_.end()) {
      if (OnUnknown) OnUnknown(text::Trim(name));
      return false;
    }
    it->second.fn(args...);
    return true;
  }
  // The names as registered, sorted by their lower-case key.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [k, e] : handlers_) out.push_back(e.name);
    return out;
  }

  std::function<void(const std::string& name)> OnUnknown;

 private:
  struct Entry {
    std::string name;
    Handler fn;
  };
  static std::string Key(std::string_view name) { return text::Lower(text::Trim(name)); }
  std::map<std::string, Entry> handlers_;
};

}  // namespace mv
