#pragma once
// A test game's message log read as it grows: each call gives the lines
// written since the call before.
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/text.h"

namespace mv::test {

class LogTail {
 public:
  // What the message log of g's folder gained since the last call, a line an
  // entry.
  std::vector<std::string> operator()(const Game& g) {
    const std::string all = text::FromCp1251(g.folder.ReadAll("Messages.log").value_or(""));
    std::vector<std::string> out;
    for (std::size_t at = logged_; at < all.size();) {
      const std::size_t e = all.find("\r\n", at);
      out.push_back(all.substr(at, e - at));
      at = e == std::string::npos ? all.size() : e + 2;
    }
    logged_ = all.size();
    return out;
  }

 private:
  std::size_t logged_ = 0;
};

}  // namespace mv::test
