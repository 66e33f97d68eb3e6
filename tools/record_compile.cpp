/*
 * Compiles TOML sources into a file of fixed-length binary records, guided by a schema of fields
 * and numbered ranges. Each source has a writer that starts a record from the schema's defaults,
 * overlays the keys given, and goes down through arrays and sub-records to single values, which
 * are checked against their limits before they are stored. The finished records are gathered by
 * their place in the file, checked for repeats and gaps, and joined with a text map from each
 * record to its source line. The first fault throws, with source and line.
 */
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
  // Nine significant digits are enough to tell any two different single-precision values apart; a
  // value such as 255 prints with no fraction.
  out.precision(9);
  out << v;
  return out.str();
}

std::string RangeText(const FieldSpec& f) { return Show(f.min) + " to " + Show(f.max); }

// Overwrites bytes in place and does not grow the record, so at + width must lie within it. The
// value 0x1234 with width 2 is stored as 34 12.
void PutLittleEndian(std::string& rec, std::size_t at, std::uint32_t v, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) rec[at + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

// Element n of an array as a source numbers it (from first_index), or
// npos for a key that is no such number.
std::size_t ElementNumber(std::string_view key, long first, std::size_t size) {
  // Five digits at most keep stol from overflowing. A lone "0" is allowed but "07" is not, so an
  // element has one spelling as a number.
  if (key.empty() || key.size() > 5 || (key.size() > 1 && key.front() == '0') ||
      !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::string_view::npos;
  }
  // With first 1 and size 4, "4" gives 3, while "0" gives -1 and "5" gives 4, both refused.
  const long n = std::stol(std::string(key)) - first;
  return n >= 0 && static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : std::string_view::npos;
}

// Builds records for one source, whose name goes into its faults. The schema is held by reference
// and must outlive the writer; the name is copied.
class RecordWriter {
 public:
  RecordWriter(const Schema& schema, std::string_view source) : schema_(schema), source_(source) {}

  [[noreturn]] void Fail(std::size_t line, const std::string& message) const { throw Fault(source_, line, message); }

  std::string Record(const toml::table& t, const std::string& what) const {
    std::string rec(schema_.length, '\0');
    // Defaults go in before the table is read, so a key left out keeps its default and a given one
    // overwrites it. Bytes that no field covers stay zero.
    PutDefaults(rec, 0, schema_.fields);
    Fill(rec, 0, schema_.fields, t, what, "");
    return rec;
  }

 private:
  static void PutDefaults(std::string& rec, std::size_t base, const std::vector<FieldSpec>& fields) {
    for (const FieldSpec& f : fields) {
      for (std::size_t i = 0; i < f.count; ++i) {
        // Elements lie one after another: with offset 10 and width 2, element 3 starts at 16.
        // PutElement uses the same sum, and the two must agree.
        const std::size_t at = base + f.offset + i * f.width;
        // A sub-record fills itself from its own fields, each default placed relative to the start
        // of that element.
        if (f.record) {
          PutDefaults(rec, at, f.record->fields);
        } else if (f.type == FieldType::Text) {
          PutText(rec, at, f, f.textDefault);
        } else {
          PutNumber(rec, at, f, f.numberDefault);
        }
      }
    }
  }

  // The fields of a record, or of a sub-record at `base`, from table t.
  // `prefix` goes before the field names in messages ("Attacks[2].").
  void Fill(std::string& rec, std::size_t base, const std::vector<FieldSpec>& fields, const toml::table& t,
            const std::string& what, const std::string& prefix) const {
    // Marks which keys the table has, by position in the schema, so that missing required ones can
    // be found after the loop.
    std::vector<bool> given(fields.size(), false);
    for (auto&& [k, v] : t) {
      // Named apart: clang before 16 cannot capture a structured binding.
      const std::string_view key = k.str();
      const auto it = std::find_if(fields.begin(), fields.end(), [key](const FieldSpec& f) { return f.name == key; });
      if (it == fields.end()) {
        Fail(LineOf(k.source()), "unknown key \"" + std::string(k.str()) + "\" in " + what);
      }
      given[static_cast<std::size_t>(it - fields.begin())] = true;
      PutField(rec, base, *it, v, what, prefix);
    }
    // This looks only at whether the key is there. Whether an array has all the elements it needs
    // is settled in PutField, and so only for arrays that are given.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].required && !given[i]) {
        Fail(LineOf(t), what + " lacks the required key \"" + fields[i].name + "\"");
      }
    }
  }

  std::string ElementName(const FieldSpec& f, const std::string& prefix, std::size_t i) const {
    if (f.dim1 > 0) {
      // The first index runs fastest. With dim1 = 3 and indices from 1, element 7 is a = 1, b = 2
      // and is shown as (2, 3). PutField computes the reverse, a + dim1 * b.
      const std::size_t a = i % f.dim1, b = i / f.dim1;
      const std::string first = f.index.empty() ? std::to_string(static_cast<long>(a) + f.firstIndex) : f.index[a];
      return prefix + f.name + "(" + first + ", " + std::to_string(static_cast<long>(b) + f.firstIndex) + ")";
    }
    return prefix + f.name + "[" + std::to_string(static_cast<long>(i) + f.firstIndex) + "]";
  }

  // Element `i` from a key of a table: an index name or a number.
  std::size_t KeyElement(const FieldSpec& f, const toml::key& k, std::size_t size, const std::string& name) const {
    const auto named = std::find(f.index.begin(), f.index.end(), k.str());
    // Names are tried before numbers, and the place in the list is the element. It is not compared
    // with size, so a schema must not list more names than the dimension has elements.
    if (named != f.index.end()) return static_cast<std::size_t>(named - f.index.begin());
    const std::size_t i = ElementNumber(k.str(), f.firstIndex, size);
    if (i == std::string_view::npos) {
      Fail(LineOf(k.source()), "unknown element \"" + std::string(k.str()) + "\" of " + name + " (" +
                                   (f.index.empty() ? std::string() : "a name or ") + "a number from " +
                                   std::to_string(f.firstIndex) + " to " +
                                   std::to_string(f.firstIndex + static_cast<long>(size) - 1) + ")");
    }
    return i;
  }

  void PutField(std::string& rec, std::size_t base, const FieldSpec& f, const toml::node& v, const std::string& what,
                const std::string& prefix) const {
    const std::string name = prefix + f.name;
    // A plain field is element 0 and its name in messages has no index.
    if (!f.array) {
      PutElement(rec, base, f, 0, v, what, name);
      return;
    }
    std::vector<bool> set(f.count, false);
    const auto put = [&](std::size_t i, const toml::node& e, const std::string& elementName) {
      PutElement(rec, base, f, i, e, what, elementName);
      set[i] = true;
    };
    const auto putList = [&](const toml::array& a, std::size_t size, const auto& element) {
      // A list that is too long fails, but a shorter one is fine: it sets the leading elements,
      // and the others keep their defaults unless they are required.
      if (a.size() > size) {
        Fail(LineOf(a), name + " takes at most " + std::to_string(size) + " values, not " + std::to_string(a.size()));
      }
      for (std::size_t j = 0; j < a.size(); ++j) element(j, *a.get(j));
    };
    if (f.dim1 > 0) {
      // By the first index, then a list or a numbered table along the second.
      const toml::table* t = v.as_table();
      if (!t) Fail(LineOf(v), name + " must be a table by its first index");
      for (auto&& [k, row] : *t) {
        const std::size_t a = KeyElement(f, k, f.dim1, name);
        // Both spellings of a row, list or table, end here, so they address elements alike: with
        // dim1 = 3, a = 1 and b = 2 give element 7.
        const auto element = [&](std::size_t b, const toml::node& e) {
          put(a + f.dim1 * b, e, ElementName(f, prefix, a + f.dim1 * b));
        };
        if (const toml::array* list = row.as_array()) {
          putList(*list, f.dim2, element);
        } else if (const toml::table* second = row.as_table()) {
          // An empty name list makes KeyElement accept numbers only, so the first index's names
          // cannot be used for the second.
          FieldSpec byNumber;  // the second index is a number alone
          byNumber.firstIndex = f.firstIndex;
          for (auto&& [k2, e] : *second) element(KeyElement(byNumber, k2, f.dim2, name), e);
        } else {
          Fail(LineOf(row), name + "." + std::string(k.str()) + " must be a list or a table by the second index");
        }
      }
    } else if (const toml::array* a = v.as_array()) {
      putList(*a, f.count, [&](std::size_t i, const toml::node& e) { put(i, e, ElementName(f, prefix, i)); });
    } else if (const toml::table* t = v.as_table()) {
      for (auto&& [k, e] : *t) {
        const std::size_t i = KeyElement(f, k, f.count, name);
        put(i, e, f.index.empty() ? ElementName(f, prefix, i) : name + "." + f.index[i]);
      }
    } else {
      Fail(LineOf(v), name + " must be a list or a table of its elements");
    }
    // Sub-records may require just their leading elements; other arrays require all or none. With
    // requiredFirst 2 of 5 and elements 0 and 3 given, the loop stops at element 1 and names it.
    const std::size_t needed = f.record ? f.requiredFirst : (f.required ? f.count : 0);
    for (std::size_t i = 0; i < needed; ++i) {
      if (set[i]) continue;
      if (needed == f.count) {
        Fail(LineOf(v), name + " is required in full: give all " + std::to_string(f.count) + " values");
      }
      Fail(LineOf(v), name + " lacks its required element " + ElementName(f, prefix, i));
    }
  }

  // The value of a list of bit names and numbers.
  std::uint32_t Bits(const FieldSpec& f, const toml::node& v, const std::string& name) const {
    std::uint32_t bits = 0;
    for (const toml::node& e : *v.as_array()) {
      if (e.is_integer() && e.as_integer()->get() >= 0 && e.as_integer()->get() <= 0xFFFFFFFFll) {
        bits |= static_cast<std::uint32_t>(e.as_integer()->get());
        continue;
      }
      if (!e.is_string()) Fail(LineOf(e), name + ": a bit is a name or a whole number from 0 to 0xFFFFFFFF");
      const std::string_view bitName = e.as_string()->get();
      const auto it = std::find_if(f.bits.begin(), f.bits.end(), [bitName](const auto& b) { return b.first == bitName; });
      if (it == f.bits.end()) Fail(LineOf(e), name + ": unknown bit \"" + std::string(bitName) + "\"");
      bits |= it->second;
    }
    return bits;
  }

  void PutElement(std::string& rec, std::size_t base, const FieldSpec& f, std::size_t i, const toml::node& v,
                  const std::string& what, const std::string& name) const {
    const std::size_t at = base + f.offset + i * f.width;
    const std::size_t line = LineOf(v);
    switch (f.type) {
      case FieldType::Record: {
        const toml::table* t = v.as_table();
        if (!t) Fail(line, name + " must be a table of the fields of " + f.record->name);
        // Defaults of the sub-record are already in place, so its table may be partial too. The
        // longer prefix makes a fault inside name the full path to the field.
        Fill(rec, at, f.record->fields, *t, what + " " + name, name + ".");
        return;
      }
      case FieldType::Text: {
        if (!v.is_string()) Fail(line, name + " must be a text");
        const std::string s(v.as_string()->get());
        // The text must be expressible in Windows-1251 before its length means anything: that
        // encoding takes one byte a character, so the character count below is also the number of
        // bytes in the field.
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
        // The finiteness test is needed on its own: TOML allows nan, which compares false with
        // both limits and would pass them.
        if (!std::isfinite(d) || d < f.min || d > f.max) Fail(line, name + " = " + Show(d) + " is out of range (" +
                                                                        RangeText(f) + ")");
        PutNumber(rec, at, f, d);
        return;
      }
      default: {
        double n = 0;
        if (!f.bits.empty() && v.is_array()) {
          const std::uint32_t bits = Bits(f, v, name);
          // A Long is signed, so a list with bit 0x80000000 alone must become -2147483648 to fit
          // its limits and the later cast. Other types keep the unsigned value.
          n = f.type == FieldType::Long ? static_cast<double>(static_cast<std::int32_t>(bits)) : bits;
        } else if (v.is_integer()) {
          // A double holds each 32-bit whole number exactly, so a value that fits the field loses
          // nothing on this way.
          n = static_cast<double>(v.as_integer()->get());
        } else {
          Fail(line, name + (f.bits.empty() ? " must be a whole number" : " must be a whole number or a list of bits"));
        }
        if (n < f.min || n > f.max) Fail(line, name + " = " + Show(n) + " is out of range (" + RangeText(f) + ")");
        PutNumber(rec, at, f, n);
        return;
      }
    }
  }

  static void PutText(std::string& rec, std::size_t at, const FieldSpec& f, const std::string& s) {
    const std::string bytes = text::ToCp1251(s);
    // Short text is padded with blanks, not zeros: "Orc" in a field of 8 gets five blanks. Longer
    // text is cut at the width, which a source's text cannot reach after the length check, but a
    // schema default can.
    for (std::size_t i = 0; i < f.width; ++i) rec[at + i] = i < bytes.size() ? bytes[i] : ' ';
  }

  // The value must already fit the field type, because converting a double outside an integer
  // type's range is undefined. PutElement checks a source's numbers against the schema's limits;
  // defaults arrive unchecked, so the schema itself has to keep them in range.
  static void PutNumber(std::string& rec, std::size_t at, const FieldSpec& f, double v) {
    switch (f.type) {
      case FieldType::Byte:
        rec[at] = static_cast<char>(static_cast<std::uint8_t>(v));
        break;
      case FieldType::Integer:
        // The signed step comes first because a negative double may not be converted straight to
        // an unsigned type. -5 becomes 0xFFFB and is stored as FB FF.
        PutLittleEndian(rec, at, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
        break;
      case FieldType::Long:
        PutLittleEndian(rec, at, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 4);
        break;
      case FieldType::Bits32:
        // Converted without a signed step, since values here reach up to 4294967295, beyond what a
        // signed 32-bit type holds.
        PutLittleEndian(rec, at, static_cast<std::uint32_t>(v), 4);
        break;
      case FieldType::Single: {
        const auto s = static_cast<float>(v);
        std::uint32_t bits = 0;
        // The float's bits are copied as they are, not its value converted: 0.1 is rounded to
        // 0x3DCCCCCD and stored as CD CC CC 3D.
        std::memcpy(&bits, &s, sizeof bits);
        PutLittleEndian(rec, at, bits, 4);
        break;
      }
      // Nothing to do: texts are written by PutText, and sub-records field by field.
      case FieldType::Text:
      case FieldType::Record:
        break;
    }
  }

  const Schema& schema_;
  std::string source_;
};

// The record number a table key names: 1 to count, written plainly.
std::size_t RecordNumber(std::string_view key, std::size_t count) {
  // 0 can mean "no such record" because numbering starts at 1. Seven digits at most keep stoul in
  // range, and the ban on a leading zero refuses "0" as well as "007". With a count of 200, "200"
  // is accepted and "201" gives 0.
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
  // Writers stay alive past the parsing loop because the gap check below still needs the one whose
  // source holds the faulty record.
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
        // Turns a number within its range into a place in the file, both from 1: record 3 of a
        // range that starts at 101 is record 103.
        const std::size_t at = range->first + n - 1;
        // The check goes by place in the file, so it catches a record given in two sources, and
        // also two ranges that would write to the same place.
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
    // A partial run may leave gaps, and so may a range that is not marked contiguous.
    if (!range.contiguous || partial) continue;
    std::size_t expect = 1;
    for (const auto& [n, where] : numbers[range.table]) {
      // Numbers come in rising order. With 1, 2 and 4 given, 4 meets an expected 3 and the fault
      // is reported at the line of record 4. A range with no records at all passes.
      if (n != expect) {
        writers[where.first].Fail(where.second, range.table + "." + std::to_string(n) + " follows a gap: " +
                                                    range.table + "." + std::to_string(expect) +
                                                    " is missing, and the game stops reading at the first "
                                                    "missing record");
      }
      ++expect;
    }
  }
  // Guards the step below, which takes the last entry of the map and needs one to exist.
  if (records.empty()) {
    throw Fault(sources.empty() ? std::string_view("-") : std::string_view(sources.front().name), 0,
                "the source gives no records");
  }

  // The file ends at the highest record given, unless the schema wants full size; then it reaches
  // the end of the furthest range. A range from 101 with 50 records makes it 150 even if 103 is
  // the last one given.
  std::size_t total = records.rbegin()->first;
  if (schema.fullSize) {
    for (const RangeSpec& r : schema.ranges) total = std::max(total, r.first + r.count - 1);
  }
  CompiledRecords out;
  // Records nobody gave stay all zero; they do not receive the schema's defaults.
  out.bytes.assign(total * schema.length, '\0');
  for (std::size_t n = 1; n <= total; ++n) {
    if (const auto it = records.find(n); it != records.end()) {
      // Each record was built with exactly the schema's length, so the replacement never shifts
      // what follows. With length 40, record 3 starts at byte 80.
      out.bytes.replace((n - 1) * schema.length, schema.length, it->second.bytes);
      out.map += sources[it->second.source].name + ":" + std::to_string(it->second.line);
    }
    // Written for absent records too, so line n of the map always belongs to record n.
    out.map += "\n";
  }
  return out;
}

// Wraps a single text as a list of one source and leaves partial at its declared default.
CompiledRecords CompileRecords(const Schema& schema, std::string_view toml, std::string_view sourceName) {
  return CompileRecords(schema, {RecordSource{std::string(toml), std::string(sourceName)}});
}

}  // namespace mv::tools
