#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace mv {
namespace {

// The parts of a game-folder name, split at either slash; nullopt when the
// name would reach outside the folder.
std::optional<std::vector<std::string>> SplitName(std::string_view name) {
  std::vector<std::string> parts;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return std::nullopt;
  std::size_t i = 0;
  while (i <= name.size()) {
    std::size_t end = name.find_first_of("/\\", i);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(i, end - i);
    if (part == "..") return std::nullopt;
    if (part.find('\0') != std::string_view::npos) return std::nullopt;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    i = end + 1;
  }
  return parts;
}

// The entry of `dir` whose name matches `part` without regard to case: the
// exact spelling when it exists, else the first match in byte order, else the
// spelling given.
std::string MatchEntry(const fs::path& dir, const std::string& part) {
  std::error_code ec;
  if (fs::exists(dir / part, ec)) return part;
  std::string best;
  bool found = false;
  fs::directory_iterator it(dir, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (text::EqualNoCase(candidate, part) && (!found || candidate < best)) {
      best = std::move(candidate);
      found = true;
    }
  }
  return found ? best : part;
}

bool WriteAllFd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writing past a file-size limit raises SIGXFSZ, which would end the game;
// ignored, the write fails with EFBIG and the save reports the failure.
void IgnoreFileSizeSignal() {
  static const bool done = [] {
    ::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)done;
}

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return fs::temp_directory_path();
}

}  // namespace

// The file Append wrote last, open, and what it was when opened: the same
// file still stands at `path` while a stat of the path gives the same file
// with the same owner and mode (whatever else would make an open fail).
struct GameFolder::OpenAppend {
  std::string name;
  fs::path path;
  int fd = -1;
  struct stat opened {};

  ~OpenAppend() {
    if (fd >= 0) ::close(fd);
  }
  bool StillThere() const {
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) return false;
    return now.st_dev == opened.st_dev && now.st_ino == opened.st_ino && now.st_mode == opened.st_mode &&
           now.st_uid == opened.st_uid && now.st_gid == opened.st_gid;
  }
};

GameFolder::GameFolder(fs::path root) : root_(std::move(root)) {}
GameFolder::~GameFolder() = default;
GameFolder::GameFolder(const GameFolder& other) : root_(other.root_), writeFault_(other.writeFault_) {}
GameFolder& GameFolder::operator=(const GameFolder& other) {
  if (this != &other) {
    root_ = other.root_;
    writeFault_ = other.writeFault_;
    append_.reset();
  }
  return *this;
}
GameFolder::GameFolder(GameFolder&&) noexcept = default;
GameFolder& GameFolder::operator=(GameFolder&&) noexcept = default;

GameFolder GameFolder::ForExecutable(const fs::path& exe) {
  const fs::path beside = exe.parent_path();
  std::error_code ec;
  if (!beside.empty() && fs::is_directory(beside, ec) && ::access(beside.c_str(), W_OK) == 0) {
    return GameFolder(beside);
  }
  fs::path data;
  // A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    data = xdg;
  } else {
    data = HomeFolder() / ".local" / "share";
  }
  fs::path root = data / "morvolt";
  fs::create_directories(root, ec);
  return GameFolder(root);
}

std::optional<fs::path> GameFolder::Resolve(std::string_view name) const {
  const auto parts = SplitName(name);
  if (!parts) return std::nullopt;
  fs::path path = root_;
  bool existing = true;  // once a part is missing, the rest keep their spelling
  for (const std::string& part : *parts) {
    std::error_code ec;
    if (existing && fs::is_directory(path, ec)) {
      const std::string match = MatchEntry(path, part);
      path /= match;
      existing = fs::exists(path, ec);
    } else {
      path /= part;
      existing = false;
    }
  }
  return path;
}

bool GameFolder::Exists(std::string_view name) const {
  const auto path = Resolve(name);
  std::error_code ec;
  return path && fs::exists(*path, ec);
}

bool GameFolder::MakeFolder(std::string_view name) const {
  const auto path = Resolve(name);
  if (!path) return false;
  std::error_code ec;
  fs::create_directories(*path, ec);
  return fs::is_directory(*path, ec);
}

bool GameFolder::Delete(std::string_view name) const {
  const auto path = Resolve(name);
  if (!path) return false;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(*path, ec))) return true;
  if (fs::is_directory(fs::symlink_status(*path, ec))) return false;
  fs::remove(*path, ec);
  return !ec;
}

std::vector<std::string> GameFolder::List(std::string_view folder, std::string_view pattern) const {
  std::vector<std::string> names;
  const auto path = Resolve(folder);
  if (!path) return names;
  std::error_code ec;
  fs::directory_iterator it(*path, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    std::string name = it->path().filename().string();
    if (text::Like(name, pattern)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> GameFolder::ReadAll(std::string_view name) const {
  const auto path = Resolve(name);
  std::error_code ec;
  if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  // In blocks: a character at a time costs seconds in a sanitised build.
  std::string bytes;
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool GameFolder::WriteAtomic(std::string_view name, std::string_view bytes) const {
  const auto target = Resolve(name);
  if (!target || !target->has_filename()) return false;
  IgnoreFileSizeSignal();
  static std::atomic<unsigned> counter{0};
  const fs::path temp =
      target->parent_path() / ("." + target->filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter++));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAllFd(fd, bytes);
  if (writeFault_ && writeFault_(name)) ok = false;
  ok = (::fsync(fd) == 0) && ok;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target->c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself last across a crash; failing that is not fatal.
  if (const int dir = ::open(target->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool GameFolder::Append(std::string_view name, std::string_view bytes) const {
  if (append_ && append_->name == name && append_->StillThere()) return WriteAllFd(append_->fd, bytes);
  append_.reset();
  const auto path = Resolve(name);
  if (!path) return false;
  IgnoreFileSizeSignal();
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = WriteAllFd(fd, bytes);
  // Kept open only when the name is spelt as the file is: then, while the
  // file stands there, the lookup would find it again (the exact spelling
  // wins), so checking the path alone is enough.
  const auto parts = SplitName(name);
  fs::path exact = root_;
  for (const std::string& part : *parts) exact /= part;
  auto open = std::make_unique<OpenAppend>();
  open->fd = fd;
  if (ok && exact == *path && ::fstat(fd, &open->opened) == 0 && S_ISREG(open->opened.st_mode)) {
    open->name = name;
    open->path = std::move(exact);
    append_ = std::move(open);
    return true;
  }
  open->fd = -1;
  return (::close(fd) == 0) && ok;
}

}  // namespace mv
