#pragma once
// mv-validate: the build-time checks of the compiled content.  A check reads
// the compiled files (the text files through their line maps, so that every
// fault points at its source line) and reports what is wrong; any fault fails
// the build.
//
// The API a check uses, in short:
//   const TextFile* f = v.Text("Texts.dat");      // nullptr when not built
//   auto at = f->FindSection("SKILLS");           // the line after "[SKILLS]"
//   SectionReader r(*f, *at);                     // reads as the game does
//   std::string name = r.Field();
//   if (bad) v.Error(r.Where(), "what is wrong");
//   CheckHandler(v, r.Where(), "ability", name, 12);
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mv::validate {

// A place in a source: "file:line", or just "file" for the file as a whole
// (line 0).
struct Location {
  std::string file;
  std::size_t line = 0;
  std::string Text() const;
};

struct Line {
  std::string text;  // UTF-8, without its line end
  Location where;    // the source line it was compiled from
};

// A compiled text file (Windows-1251, CR LF) with its line map.
class TextFile {
 public:
  // Reads `path` and `path`.map.  nullopt, with the reason in `why`, when
  // either cannot be read or they do not have the same number of lines.
  static std::optional<TextFile> Open(const std::filesystem::path& path, std::string* why);
  TextFile(std::string name, std::vector<Line> lines);

  // The file's name ("Texts.dat").
  const std::string& Name() const { return name_; }
  const std::vector<Line>& Lines() const { return lines_; }
  // Where the file as a whole comes from: the folder of its first source.
  Location Origin() const;
  // The index of the line after the first header line "[key]" (the one the
  // game finds); nullopt when there is none.
  std::optional<std::size_t> FindSection(std::string_view key) const;

 private:
  std::string name_;
  std::vector<Line> lines_;
};

// A compiled binary record file with its line map: record n (from 1) and the
// source line it was compiled from.
class RecordFile {
 public:
  // nullopt, with the reason in `why`, when the file or its map cannot be
  // read, its size is no whole number of records or the map does not have a
  // line per record.
  static std::optional<RecordFile> Open(const std::filesystem::path& path, std::size_t length, std::string* why);

  const std::string& Name() const { return name_; }
  std::size_t Count() const { return records_.size(); }
  // 1-based; the record's bytes and where it comes from (line 0 of the file
  // for a record no source gave).
  const std::string& Record(std::size_t n) const { return records_[n - 1]; }
  const Location& Where(std::size_t n) const { return where_[n - 1]; }

 private:
  std::string name_;
  std::vector<std::string> records_;
  std::vector<Location> where_;
};

// Reads a section the way the game's section stream does: a field read skips
// blanks and takes "quoted text" or the text up to the next comma or line end
// (the comma or line end is consumed); a line read takes the rest of the
// current line.  Reads past the last line give "".
class SectionReader {
 public:
  SectionReader(const TextFile& file, std::size_t firstLine);

  bool AtEnd() const { return line_ >= file_.Lines().size(); }
  std::string Field();
  // A numeric field: as Field, but a blank ends it too.
  std::string NumberField();
  std::string RestOfLine();
  // The source line of the last read.
  const Location& Where() const { return where_; }
  // The last field opened a quote that its line does not close.  The game
  // then reads on to the next quote wherever it stands, taking the line ends
  // and the records in between into the field; the reader here stops at the
  // line end instead, so a check must say so.
  bool UnclosedQuote() const { return unclosedQuote_; }

 private:
  void Delimiter();

  const TextFile& file_;
  std::size_t line_;
  std::size_t col_ = 0;
  Location where_;
  bool unclosedQuote_ = false;
};

// A decimal number as the game's field reader takes it ("-2", "0.75");
// nullopt for anything else.  An empty field is no number here.
std::optional<double> ParseNumber(std::string_view token);

class Validator {
 public:
  struct Paths {
    std::filesystem::path content;   // the folder of the compiled content files
    std::filesystem::path handlers;  // data/handlers.tsv
    std::filesystem::path strings;   // data/strings.tsv
  };
  explicit Validator(Paths paths);

  // The compiled text file of that name, opened on first use; nullptr when
  // it was not built (a fault of its map is reported once).
  const TextFile* Text(const std::string& name);
  // The compiled record file of that name, opened on first use; nullptr when
  // it was not built (a fault of its map is reported once).
  const RecordFile* Records(const std::string& name, std::size_t length);
  // A file of the content folder, read whole; nullopt when there is none.
  std::optional<std::string> Raw(const std::string& name) const;
  // The string table's text of an id; "" when it has none.
  std::string String(int id);
  const std::filesystem::path& StringsPath() const { return paths_.strings; }
  // Whether `component` ("event", "op", "ability", "talk") has a handler of
  // that name; names match trimmed and without regard to case, as the
  // registries look them up.
  bool HasHandler(std::string_view component, std::string_view name);
  const std::filesystem::path& HandlersPath() const { return paths_.handlers; }
  // Reads data/handlers.tsv once, reporting its own faults (a line that is
  // not "component<TAB>name", an unknown component, a name given twice or
  // too long for its component's field).  A missing list is a fault only
  // when a name is looked up in it.
  void LoadHandlers();

  void Error(const Location& where, std::string_view message);
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  void LoadStrings();

  Paths paths_;
  std::map<std::string, std::optional<TextFile>, std::less<>> texts_;
  std::map<std::string, std::optional<RecordFile>, std::less<>> records_;
  bool handlersLoaded_ = false;
  std::map<std::string, std::set<std::string>, std::less<>> handlers_;
  bool stringsLoaded_ = false;
  std::map<int, std::string> strings_;
  std::vector<std::string> errors_;
};

// The handler components and the width of the fixed field their names are
// kept in (0: no fixed field).
struct HandlerComponent {
  std::string_view name;
  std::size_t width;
};
inline constexpr HandlerComponent kHandlerComponents[] = {
    {"event", 12}, {"op", 12}, {"ability", 12}, {"talk", 12}};

// Checks a handler name that content gives: it must fit the component's
// fixed field (the game would cut it) and be in data/handlers.tsv.  The
// caller leaves out the words that mean "no handler" (an ability's "zzz").
void CheckHandler(Validator& v, const Location& where, std::string_view component, std::string_view name);
// A text of at most `width` characters.
void CheckWidth(Validator& v, const Location& where, std::string_view what, std::string_view text,
                std::size_t width);

}  // namespace mv::validate
