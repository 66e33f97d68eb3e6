#pragma once
// Compiles a TOML source of records (data/affixes.toml, ...) into the
// fixed-length record file its schema describes (record_schema.h).
//
// A source holds one table per record, named by its range's table and its
// number in that range:
//
//   [prefix.1]
//   Level = 2
//   Weight = 10
//   ResMod = { Fire = 10 }     # or ResMod = [0, 0, 0, 0, 10]
//
// Keys are the schema's field names.  An array field takes a list of at most
// `count` values (the rest keep their default) or, where the schema names the
// elements, a table of them.  Unknown keys, keys given twice, missing
// required keys, values out of their field's range and texts longer than
// their field are faults with the source line.
#include <string>
#include <string_view>
#include <vector>

#include "record_schema.h"

namespace mv::tools {

struct CompiledRecords {
  std::string bytes;
  // Line n names the source line of record n ("source:line"), or is empty
  // for a record the source does not give.
  std::string map;
};

struct RecordSource {
  std::string text;
  std::string name;  // for the fault messages and the line map
};

// Throws Fault ("source:line: message").
CompiledRecords CompileRecords(const Schema& schema, std::string_view toml, std::string_view sourceName);
// The records of several sources together (a folder of them), each record
// given once.  `partial` skips only the test for gaps, so that part of a
// table can be checked on its own.
CompiledRecords CompileRecords(const Schema& schema, const std::vector<RecordSource>& sources,
                               bool partial = false);

}  // namespace mv::tools
