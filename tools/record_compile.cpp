#include "record_compile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>
#include <sstream>

#include "platform/text.h"
#include "toml_support.h"

namespace mv::tools {
namespace {

// The number as a source would write it, for messages.
std::string Show(double v) {
  std::ostringstream out;
  out.precision(9);
  out << v;
  return out.str();
}

std::string RangeText(const FieldSpec& f) { return Show(f.min) + " to " + Show(f.max); }

void PutLittleEndian(std::string& rec, std::size_t at, std::uint32_t v, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) rec[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

class RecordWriter {
 public:
  RecordWriter(const Schema& schema, std::string_view source) : schema_(schema), source_(source) {}

  [[noreturn]] void Fail(std::size_t line, const std::string& message) const { throw Fault(source_, line, message); }

  std::string Record(const toml::table& t, const std::string& what) const {
    std::string rec(schema_.length, '\0');
    for (const FieldSpec& f : schema_.fields) {
      for (std::size_t i = 0; i < f.count; ++i) PutDefault(rec, f, i);
    }
    std::vector<bool> given(schema_.fields.size(), false);
    for (auto&& [k, v] : t) {
      // Named apart: clang before 16 cannot capture a structured binding.
      const std::string_view key = k.str();
      const auto it = std::find_if(schema_.fields.begin(), schema_.fields.end(),
                                   [key](const FieldSpec& f) { return f.name == key; });
      if (it == schema_.fields.end()) {
        Fail(LineOf(k.source()), "unknown key \"" + std::string(k.str()) + "\" in " + what);
      }
      given[static_cast<std::size_t>(it - schema_.fields.begin())] = true;
      PutField(rec, *it, v);
    }
    for (std::size_t i = 0; i < schema_.fields.size(); ++i) {
      if (schema_.fields[i].required && !given[i]) {
        Fail(LineOf(t), what + " lacks the required key \"" + schema_.fields[i].name + "\"");
      }
    }
    return rec;
  }

 private:
  void PutDefault(std::string& rec, const FieldSpec& f, std::size_t i) const {
    const std::size_t at = f.offset + i * f.width;
    if (f.type == FieldType::Text) {
      PutText(rec, at, f, f.textDefault);
    } else {
      PutNumber(rec, at, f, f.numberDefault);
    }
  }

  void PutField(std::string& rec, const FieldSpec& f, const toml::node& v) const {
    if (!f.array) {
      PutElement(rec, f, 0, v, f.name);
      return;
    }
    std::vector<bool> set(f.count, false);
    if (const toml::array* a = v.as_array()) {
      if (a->size() > f.count) {
        Fail(LineOf(v), f.name + " takes at most " + std::to_string(f.count) + " values, not " +
                            std::to_string(a->size()));
      }
      for (std::size_t i = 0; i < a->size(); ++i) {
        PutElement(rec, f, i, *a->get(i), f.name + "[" + std::to_string(i + 1) + "]");
        set[i] = true;
      }
    } else if (const toml::table* t = v.as_table(); t && !f.index.empty()) {
      for (auto&& [k, e] : *t) {
        const auto it = std::find(f.index.begin(), f.index.end(), k.str());
        if (it == f.index.end()) {
          Fail(LineOf(k.source()), "unknown element \"" + std::string(k.str()) + "\" of " + f.name);
        }
        const auto i = static_cast<std::size_t>(it - f.index.begin());
        PutElement(rec, f, i, e, f.name + "." + *it);
        set[i] = true;
      }
    } else {
      Fail(LineOf(v), f.name + " must be a list" + (f.index.empty() ? std::string() : " or a table of its elements"));
    }
    if (f.required && std::find(set.begin(), set.end(), false) != set.end()) {
      Fail(LineOf(v), f.name + " is required in full: give all " + std::to_string(f.count) + " values");
    }
  }

  void PutElement(std::string& rec, const FieldSpec& f, std::size_t i, const toml::node& v,
                  const std::string& name) const {
    const std::size_t at = f.offset + i * f.width;
    const std::size_t line = LineOf(v);
    switch (f.type) {
      case FieldType::Text: {
        if (!v.is_string()) Fail(line, name + " must be a text");
        const std::string s(v.as_string()->get());
        if (const std::string problem = Cp1251Problem(s); !problem.empty()) Fail(line, name + ": " + problem);
        if (text::Length(s) > f.width) {
          Fail(line, name + " has " + std::to_string(text::Length(s)) + " characters; the field holds " +
                         std::to_string(f.width));
        }
        PutText(rec, at, f, s);
        return;
      }
      case FieldType::Single: {
        double d = 0;
        if (v.is_integer()) {
          d = static_cast<double>(v.as_integer()->get());
        } else if (v.is_floating_point()) {
          d = v.as_floating_point()->get();
        } else {
          Fail(line, name + " must be a number");
        }
        if (!std::isfinite(d) || d < f.min || d > f.max) Fail(line, name + " = " + Show(d) + " is out of range (" +
                                                                        RangeText(f) + ")");
        PutNumber(rec, at, f, d);
        return;
      }
      default: {
        if (!v.is_integer()) Fail(line, name + " must be a whole number");
        const auto n = static_cast<double>(v.as_integer()->get());
        if (n < f.min || n > f.max) Fail(line, name + " = " + Show(n) + " is out of range (" + RangeText(f) + ")");
        PutNumber(rec, at, f, n);
        return;
      }
    }
  }

  static void PutText(std::string& rec, std::size_t at, const FieldSpec& f, const std::string& s) {
    const std::string bytes = text::ToCp1251(s);
    for (std::size_t i = 0; i < f.width; ++i) rec[at + i] = i < bytes.size() ? bytes[i] : ' ';
  }

  static void PutNumber(std::string& rec, std::size_t at, const FieldSpec& f, double v) {
    switch (f.type) {
      case FieldType::Byte:
        rec[at] = static_cast<char>(static_cast<std::uint8_t>(v));
        break;
      case FieldType::Integer:
        PutLittleEndian(rec, at, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
        break;
      case FieldType::Long:
        PutLittleEndian(rec, at, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 4);
        break;
      case FieldType::Bits32:
        PutLittleEndian(rec, at, static_cast<std::uint32_t>(v), 4);
        break;
      case FieldType::Single: {
        const auto s = static_cast<float>(v);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, sizeof bits);
        PutLittleEndian(rec, at, bits, 4);
        break;
      }
      case FieldType::Text:
        break;
    }
  }

  const Schema& schema_;
  std::string source_;
};

// The record number a table key names: 1 to count, written plainly.
std::size_t RecordNumber(std::string_view key, std::size_t count) {
  if (key.empty() || key.size() > 7 || key.front() == '0' ||
      !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  const std::size_t n = std::stoul(std::string(key));
  return n <= count ? n : 0;
}

}  // namespace

CompiledRecords CompileRecords(const Schema& schema, const std::vector<RecordSource>& sources, bool partial) {
  struct Given {
    std::size_t source;
    std::size_t line;
    std::string bytes;
  };
  std::vector<RecordWriter> writers;
  writers.reserve(sources.size());
  for (const RecordSource& src : sources) writers.emplace_back(schema, src.name);
  std::map<std::size_t, Given> records;  // by record number in the file
  // The records of each range by their number in it, to find the gaps.
  std::map<std::string, std::map<std::size_t, std::pair<std::size_t, std::size_t>>> numbers;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    const RecordWriter& writer = writers[s];
    const toml::table root = ParseToml(sources[s].text, sources[s].name);
    for (auto&& [k, v] : root) {
      const std::string_view key = k.str();  // clang before 16 cannot capture a structured binding
      const auto range = std::find_if(schema.ranges.begin(), schema.ranges.end(),
                                      [key](const RangeSpec& r) { return r.table == key; });
      if (range == schema.ranges.end()) {
        writer.Fail(LineOf(k.source()), "unknown table \"" + std::string(k.str()) + "\"");
      }
      const toml::table* t = v.as_table();
      if (!t) writer.Fail(LineOf(v), "\"" + range->table + "\" must hold tables [" + range->table + ".n]");
      for (auto&& [rk, rv] : *t) {
        const std::size_t n = RecordNumber(rk.str(), range->count);
        if (n == 0) {
          writer.Fail(LineOf(rk.source()), "\"" + std::string(rk.str()) + "\" is no record number of " +
                                               range->table + " (1 to " + std::to_string(range->count) +
                                               ", no leading zeros)");
        }
        const toml::table* rec = rv.as_table();
        if (!rec) writer.Fail(LineOf(rv), range->table + "." + std::string(rk.str()) + " must be a table");
        const std::string what = range->table + "." + std::to_string(n);
        const std::size_t at = range->first + n - 1;
        if (const auto dup = records.find(at); dup != records.end()) {
          writer.Fail(LineOf(*rec), what + " is given twice: also at " + sources[dup->second.source].name + ":" +
                                        std::to_string(dup->second.line));
        }
        records[at] = {s, LineOf(*rec), writer.Record(*rec, what)};
        numbers[range->table][n] = {s, LineOf(*rec)};
      }
    }
  }
  for (const RangeSpec& range : schema.ranges) {
    if (!range.contiguous || partial) continue;
    std::size_t expect = 1;
    for (const auto& [n, where] : numbers[range.table]) {
      if (n != expect) {
        writers[where.first].Fail(where.second, range.table + "." + std::to_string(n) + " follows a gap: " +
                                                    range.table + "." + std::to_string(expect) +
                                                    " is missing, and the game stops reading at the first "
                                                    "missing record");
      }
      ++expect;
    }
  }
  if (records.empty()) {
    throw Fault(sources.empty() ? std::string_view("-") : std::string_view(sources.front().name), 0,
                "the source gives no records");
  }

  std::size_t total = records.rbegin()->first;
  if (schema.fullSize) {
    for (const RangeSpec& r : schema.ranges) total = std::max(total, r.first + r.count - 1);
  }
  CompiledRecords out;
  out.bytes.assign(total * schema.length, '\0');
  for (std::size_t n = 1; n <= total; ++n) {
    if (const auto it = records.find(n); it != records.end()) {
      out.bytes.replace((n - 1) * schema.length, schema.length, it->second.bytes);
      out.map += sources[it->second.source].name + ":" + std::to_string(it->second.line);
    }
    out.map += "\n";
  }
  return out;
}

CompiledRecords CompileRecords(const Schema& schema, std::string_view toml, std::string_view sourceName) {
  return CompileRecords(schema, {RecordSource{std::string(toml), std::string(sourceName)}});
}

}  // namespace mv::tools
