#pragma once
// The layout of a binary record file (Affixes.dat, Items.dat, ...), read from
// a schema in data/schemas/.  A schema is TOML:
//
//   file = "Affixes.dat"      # the file the records make
//   length = 117              # bytes a record
//   full_size = true          # the file always holds every record of every
//                             # range (readers never meet its end); otherwise
//                             # it ends with the highest record given
//   [[range]]                 # a source table and the records it fills:
//   table = "prefix"          #   [prefix.n] is record first + n - 1,
//   first = 1                 #   n from 1 to count
//   count = 200
//   contiguous = true         #   n must run 1, 2, 3, ... without a gap
//   [[field]]                 # the fields, in offset order, with no gaps:
//   name = "Level"            #   the key in the source
//   type = "byte"             #   byte (0..255), integer (16 bits), long
//                             #   (32 bits), bits32 (32 bits written as 0..
//                             #   0xFFFFFFFF), single (IEEE 32 bits) or text
//   offset = 0                #   where it starts in the record
//   count = 10                #   optional: an array of that many elements
//   width = 30                #   text only: characters (Windows-1251 bytes,
//                             #   blank-padded)
//   required = true           #   either required, or
//   default = 0               #   the value when the source leaves it out
//   min = 1                   #   optional: a narrower range than the type's
//   max = 200
//   index = ["Slash", ...]    #   optional: element names, so that a source
//                             #   may write ResMod = { Fire = 10 }
//   dims = [20, 5]            #   instead of count: a two-dimensional array,
//                             #   the first index fastest; a source writes
//                             #   Equipment.14 = [entry 1, entry 2] or
//                             #   Equipment.14.2 = entry (index names, where
//                             #   given, name the first index)
//   first_index = 0           #   optional: the number of an array's first
//                             #   element where a source numbers them (1)
//   bits = { Caster = 1 }     #   optional, long and bits32: names of bits, so
//                             #   that a source may write ["Caster", 8]
//
// A field's type may also be a sub-record declared before the fields:
//
//   [[record]]
//   name = "MonsterAttack"
//   length = 72
//   [[record.field]]          #   its fields, offsets from its own start
//
// Such a field takes no default (its own fields have theirs); required = true
// asks for every element, required_first = 1 for the first ones only.  A
// source gives an element as a table, an array of them as a list of tables
// ([[kind.1.Attacks]]) or as a table numbered from first_index.
//
// Integers are little-endian.  Records not given are all zero bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace mv::tools {

enum class FieldType { Byte, Integer, Long, Bits32, Single, Text, Record };

struct RecordType;

struct FieldSpec {
  std::string name;
  FieldType type = FieldType::Byte;
  std::size_t offset = 0;
  std::size_t count = 1;  // elements; 1 for a plain field
  std::size_t width = 1;  // bytes an element takes (characters, for text)
  bool array = false;     // declared with a count, so written as a list
  bool required = false;
  double numberDefault = 0;
  std::string textDefault;
  double min = 0, max = 0;  // the allowed values (whole numbers for the whole types)
  std::vector<std::string> index;
  std::size_t dim1 = 0, dim2 = 0;  // a two-dimensional array (dim1 x dim2 = count), else 0
  long firstIndex = 1;             // the number of element 0 in a source
  std::size_t requiredFirst = 0;   // sub-records: elements 1..n must be given
  std::vector<std::pair<std::string, std::uint32_t>> bits;
  std::shared_ptr<const RecordType> record;  // the type of a Record field
  std::size_t line = 0;  // where the schema declares it
};

// A sub-record type: its fields' offsets count from its own start.
struct RecordType {
  std::string name;
  std::size_t length = 0;
  std::vector<FieldSpec> fields;
};

struct RangeSpec {
  std::string table;
  std::size_t first = 1;
  std::size_t count = 1;
  bool contiguous = false;
};

struct Schema {
  std::string source;  // the schema's file name, for messages
  std::string file;
  std::size_t length = 0;
  bool fullSize = false;
  std::vector<RangeSpec> ranges;
  std::vector<std::shared_ptr<const RecordType>> records;
  std::vector<FieldSpec> fields;
};

// Throws Fault ("schema-file:line: message") on a schema that is not TOML, has
// unknown keys, or whose fields overlap, leave gaps or do not fill the length.
Schema ParseSchema(std::string_view toml, std::string_view sourceName);

// "byte", "integer", ... as the schema spells them ("record" for a sub-record).
std::string_view TypeName(FieldType t);

}  // namespace mv::tools
