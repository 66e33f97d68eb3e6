#include "record_schema.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/text.h"
#include "toml_support.h"

namespace mv::tools {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

struct TypeInfo {
  FieldType type;
  std::string_view name;
  std::size_t width;  // 0: given by the schema (text)
  double min, max;
};

constexpr TypeInfo kTypes[] = {
    {FieldType::Byte, "byte", 1, 0, 255},
    {FieldType::Integer, "integer", 2, -32768, 32767},
    {FieldType::Long, "long", 4, -2147483648.0, 2147483647.0},
    {FieldType::Bits32, "bits32", 4, 0, 4294967295.0},
    {FieldType::Single, "single", 4, -3.4028234663852886e38, 3.4028234663852886e38},
    {FieldType::Text, "text", 0, 0, 0},
    {FieldType::Record, "record", 0, 0, 0},
};

using RecordTypes = std::vector<std::shared_ptr<const RecordType>>;

const TypeInfo* FindType(std::string_view name) {
  for (const TypeInfo& t : kTypes) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

const TypeInfo& Info(FieldType type) {
  for (const TypeInfo& t : kTypes) {
    if (t.type == type) return t;
  }
  return kTypes[0];
}

class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}

  [[noreturn]] void Fail(std::size_t line, const std::string& message) const { throw Fault(source_, line, message); }

  // Every key of a table must be one of `known`.
  void OnlyKeys(const toml::table& t, std::initializer_list<std::string_view> known) const {
    for (auto&& [k, v] : t) {
      if (std::find(known.begin(), known.end(), k.str()) == known.end()) {
        Fail(LineOf(k.source()), "unknown key \"" + std::string(k.str()) + "\"");
      }
    }
  }

  std::string String(const toml::table& t, std::string_view key, std::size_t line) const {
    const toml::node* n = t.get(key);
    if (!n) Fail(line, "missing key \"" + std::string(key) + "\"");
    if (!n->is_string()) Fail(LineOf(*n), "\"" + std::string(key) + "\" must be a text");
    return std::string(n->as_string()->get());
  }

  std::int64_t Whole(const toml::table& t, std::string_view key, std::size_t line, std::int64_t min,
                     std::int64_t max) const {
    const toml::node* n = t.get(key);
    if (!n) Fail(line, "missing key \"" + std::string(key) + "\"");
    if (!n->is_integer()) Fail(LineOf(*n), "\"" + std::string(key) + "\" must be a whole number");
    const std::int64_t v = n->as_integer()->get();
    if (v < min || v > max) {
      Fail(LineOf(*n), "\"" + std::string(key) + "\" must lie from " + std::to_string(min) + " to " +
                           std::to_string(max));
    }
    return v;
  }

  bool Flag(const toml::table& t, std::string_view key) const {
    const toml::node* n = t.get(key);
    if (!n) return false;
    if (!n->is_boolean()) Fail(LineOf(*n), "\"" + std::string(key) + "\" must be true or false");
    return n->as_boolean()->get();
  }

  // A number of a numeric field's schema (default, min, max).
  double Number(const toml::node& n, std::string_view key, const FieldSpec& f) const {
    const bool whole = f.type != FieldType::Single;
    if (n.is_integer()) return static_cast<double>(n.as_integer()->get());
    if (!whole && n.is_floating_point()) return n.as_floating_point()->get();
    Fail(LineOf(n), "\"" + std::string(key) + "\" of a " + std::string(Info(f.type).name) + " field must be a " +
                        (whole ? "whole number" : "number"));
  }

  const toml::array& Tables(const toml::table& root, std::string_view key) const {
    const toml::node* n = root.get(key);
    if (!n) Fail(0, "no [[" + std::string(key) + "]] given");
    const toml::array* a = n->as_array();
    if (!a || !a->is_array_of_tables()) Fail(LineOf(*n), "\"" + std::string(key) + "\" must be written [[" +
                                                             std::string(key) + "]]");
    return *a;
  }

 private:
  std::string source_;
};

RangeSpec ReadRange(const Reader& r, const toml::table& t) {
  const std::size_t line = LineOf(t);
  r.OnlyKeys(t, {"table", "first", "count", "contiguous"});
  RangeSpec range;
  range.table = r.String(t, "table", line);
  if (range.table.empty()) r.Fail(line, "the table name is empty");
  range.first = static_cast<std::size_t>(r.Whole(t, "first", line, 1, 1000000));
  range.count = static_cast<std::size_t>(r.Whole(t, "count", line, 1, 1000000));
  range.contiguous = r.Flag(t, "contiguous");
  return range;
}

std::size_t DimOf(const Reader& r, const toml::node& n) {
  if (!n.is_integer() || n.as_integer()->get() < 1 || n.as_integer()->get() > 1000) {
    r.Fail(LineOf(n), "each of dims must be a whole number from 1 to 1000");
  }
  return static_cast<std::size_t>(n.as_integer()->get());
}

// The shape of an array field: count, or dims for two dimensions.
void ReadShape(const Reader& r, const toml::table& t, FieldSpec& f) {
  if (t.contains("count") && t.contains("dims")) r.Fail(f.line, "field " + f.name + ": give count or dims, not both");
  if (const toml::node* n = t.get("dims")) {
    const toml::array* a = n->as_array();
    if (!a || a->size() != 2) r.Fail(LineOf(*n), "dims must be a list of two sizes");
    f.dim1 = DimOf(r, *a->get(0));
    f.dim2 = DimOf(r, *a->get(1));
    f.count = f.dim1 * f.dim2;
    f.array = true;
  } else {
    f.array = t.contains("count");
    if (f.array) f.count = static_cast<std::size_t>(r.Whole(t, "count", f.line, 1, 10000));
  }
  if (t.contains("first_index")) {
    if (!f.array) r.Fail(LineOf(*t.get("first_index")), "only an array takes a first_index");
    f.firstIndex = static_cast<long>(r.Whole(t, "first_index", f.line, 0, 1));
  }
}

void ReadBits(const Reader& r, const toml::node& n, FieldSpec& f) {
  if (f.type != FieldType::Long && f.type != FieldType::Bits32) {
    r.Fail(LineOf(n), "only long and bits32 fields take bit names");
  }
  const toml::table* t = n.as_table();
  if (!t || t->empty()) r.Fail(LineOf(n), "bits must be a table of names and their bit values");
  for (auto&& [k, v] : *t) {
    if (!v.is_integer() || v.as_integer()->get() < 1 || v.as_integer()->get() > 0xFFFFFFFFll) {
      r.Fail(LineOf(v), "bit " + std::string(k.str()) + " must be a whole number from 1 to 0xFFFFFFFF");
    }
    f.bits.emplace_back(std::string(k.str()), static_cast<std::uint32_t>(v.as_integer()->get()));
  }
}

FieldSpec ReadField(const Reader& r, const toml::table& t, const RecordTypes& records) {
  FieldSpec f;
  f.line = LineOf(t);
  r.OnlyKeys(t, {"name", "type", "offset", "count", "dims", "first_index", "width", "required", "required_first",
                 "default", "min", "max", "index", "bits"});
  f.name = r.String(t, "name", f.line);
  if (f.name.empty()) r.Fail(f.line, "the field name is empty");
  const std::string typeName = r.String(t, "type", f.line);
  const TypeInfo* type = typeName == "record" ? nullptr : FindType(typeName);
  if (!type) {
    for (const auto& rec : records) {
      if (rec->name == typeName) f.record = rec;
    }
    if (!f.record) r.Fail(LineOf(*t.get("type")), "unknown type \"" + typeName + "\"");
    type = &Info(FieldType::Record);
  }
  f.type = type->type;
  f.offset = static_cast<std::size_t>(r.Whole(t, "offset", f.line, 0, 1000000));
  ReadShape(r, t, f);
  if (f.type == FieldType::Text) {
    f.width = static_cast<std::size_t>(r.Whole(t, "width", f.line, 1, 10000));
  } else {
    if (t.contains("width")) r.Fail(LineOf(*t.get("width")), "only text fields take a width");
    f.width = f.record ? f.record->length : type->width;
  }

  f.required = r.Flag(t, "required");
  const toml::node* def = t.get("default");
  if (f.record) {
    if (def || t.contains("min") || t.contains("max")) {
      r.Fail(f.line, "field " + f.name + ": a sub-record takes no default, min or max (its fields have them)");
    }
    if (t.contains("required_first")) {
      if (f.required || !f.array) r.Fail(f.line, "field " + f.name + ": required_first is for an array alone");
      f.requiredFirst = static_cast<std::size_t>(r.Whole(t, "required_first", f.line, 1, static_cast<long>(f.count)));
    } else if (f.required) {
      f.requiredFirst = f.count;
    }
    f.required = f.requiredFirst > 0;
  } else if (t.contains("required_first")) {
    r.Fail(f.line, "field " + f.name + ": only a sub-record takes required_first");
  } else if (f.required == (def != nullptr)) {
    r.Fail(f.line, "field " + f.name + ": give either required = true or a default");
  }

  if (f.record) {
    // Its fields were checked with the record.
  } else if (f.type == FieldType::Text) {
    if (t.contains("min") || t.contains("max")) r.Fail(f.line, "a text field takes no min or max");
    if (def) {
      if (!def->is_string()) r.Fail(LineOf(*def), "the default of a text field must be a text");
      f.textDefault = std::string(def->as_string()->get());
      if (text::Length(f.textDefault) > f.width) r.Fail(LineOf(*def), "the default is longer than the field");
    }
  } else {
    f.min = type->min;
    f.max = type->max;
    if (const toml::node* n = t.get("min")) f.min = r.Number(*n, "min", f);
    if (const toml::node* n = t.get("max")) f.max = r.Number(*n, "max", f);
    if (f.min < type->min || f.max > type->max || f.min > f.max) {
      r.Fail(f.line, "field " + f.name + ": min and max must lie within the type's range, min first");
    }
    if (def) {
      f.numberDefault = r.Number(*def, "default", f);
      if (f.numberDefault < f.min || f.numberDefault > f.max) r.Fail(LineOf(*def), "the default is out of range");
    }
  }
  if (const toml::node* n = t.get("bits")) ReadBits(r, *n, f);

  if (const toml::node* n = t.get("index")) {
    const toml::array* a = n->as_array();
    const std::size_t names = f.dim1 > 0 ? f.dim1 : f.count;
    if (!f.array || !a || a->size() != names) {
      r.Fail(LineOf(*n), "index must be a list of one name per element of an array field (per first index of "
                         "a two-dimensional one)");
    }
    std::set<std::string> seen;
    for (const toml::node& e : *a) {
      if (!e.is_string() || e.as_string()->get().empty()) r.Fail(LineOf(e), "an index name must be a text");
      const std::string name(e.as_string()->get());
      if (!seen.insert(name).second) r.Fail(LineOf(e), "index name \"" + name + "\" given twice");
      f.index.push_back(name);
    }
  }
  return f;
}

// The fields of a record (the file's, or a sub-record's), in offset order
// with no gaps, filling `length`.
std::vector<FieldSpec> ReadFields(const Reader& r, const toml::array& tables, std::size_t length,
                                  const RecordTypes& records, std::size_t line, const std::string& what) {
  std::vector<FieldSpec> fields;
  std::set<std::string> names;
  std::size_t next = 0;  // where the next field must start
  for (const toml::node& n : tables) {
    FieldSpec f = ReadField(r, *n.as_table(), records);
    if (!names.insert(f.name).second) r.Fail(f.line, "field " + f.name + " declared twice");
    if (f.offset != next) {
      r.Fail(f.line, "field " + f.name + " starts at " + std::to_string(f.offset) + ", but the field before it ends at " +
                         std::to_string(next) + " (fields follow each other without gaps)");
    }
    next = f.offset + f.count * f.width;
    fields.push_back(std::move(f));
  }
  if (next != length) {
    r.Fail(line, "the fields take " + std::to_string(next) + " bytes, " + what + " " + std::to_string(length));
  }
  return fields;
}

}  // namespace

std::string_view TypeName(FieldType t) { return Info(t).name; }

Schema ParseSchema(std::string_view toml, std::string_view sourceName) {
  const Reader r(sourceName);
  const toml::table root = ParseToml(toml, sourceName);
  r.OnlyKeys(root, {"file", "length", "full_size", "range", "record", "field"});
  Schema s;
  s.source = std::string(sourceName);
  s.file = r.String(root, "file", 0);
  s.length = static_cast<std::size_t>(r.Whole(root, "length", 0, 1, 100000));
  s.fullSize = r.Flag(root, "full_size");

  for (const toml::node& n : r.Tables(root, "range")) {
    RangeSpec range = ReadRange(r, *n.as_table());
    // The compiler holds the whole file in memory; no game file comes near this.
    if ((range.first + range.count - 1) * s.length > kMaxFileBytes) {
      r.Fail(LineOf(n), "records " + std::to_string(range.first) + " to " + std::to_string(range.first + range.count - 1) +
                            " of " + std::to_string(s.length) + " bytes would make a file of more than " +
                            std::to_string(kMaxFileBytes >> 20) + " MiB");
    }
    for (const RangeSpec& other : s.ranges) {
      if (other.table == range.table) r.Fail(LineOf(n), "table \"" + range.table + "\" has a range already");
      if (range.first < other.first + other.count && other.first < range.first + range.count) {
        r.Fail(LineOf(n), "the records of \"" + range.table + "\" overlap those of \"" + other.table + "\"");
      }
    }
    s.ranges.push_back(std::move(range));
  }

  if (root.contains("record")) {
    for (const toml::node& n : r.Tables(root, "record")) {
      const toml::table& t = *n.as_table();
      r.OnlyKeys(t, {"name", "length", "field"});
      auto rec = std::make_shared<RecordType>();
      rec->name = r.String(t, "name", LineOf(n));
      if (FindType(rec->name) || rec->name.empty()) r.Fail(LineOf(n), "\"" + rec->name + "\" cannot name a record");
      for (const auto& other : s.records) {
        if (other->name == rec->name) r.Fail(LineOf(n), "record " + rec->name + " declared twice");
      }
      rec->length = static_cast<std::size_t>(r.Whole(t, "length", LineOf(n), 1, 100000));
      rec->fields = ReadFields(r, r.Tables(t, "field"), rec->length, s.records, LineOf(n), "the record " + rec->name);
      s.records.push_back(std::move(rec));
    }
  }
  s.fields = ReadFields(r, r.Tables(root, "field"), s.length, s.records, 0, "the record");
  return s;
}

}  // namespace mv::tools
