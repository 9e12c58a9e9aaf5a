// The seeded transfer-file generator: writes JWC_TEMP.TXT files as a host
// writes them, with every line kind the reader knows, for tests, fuzz seeds
// and benchmarks. It is a test oracle, so it shares no code with the store's
// command writer; the same options give the same bytes on every platform.
#pragma once

#include <cstdint>
#include <string>

namespace JwcGenerate {

enum class FileEncoding {
  Cp932,        // code page 932, no byte-order mark: what hosts write
  Utf8WithBom,  // EF BB BF, then UTF-8
};

struct GeneratorOptions {
  uint64_t seed = 1;
  // Entities the file describes: reading it adds exactly this many entries to
  // the drawing-order list (a dimension is one, a polyline block one per line).
  int32_t entities = 1000;
  FileEncoding encoding = FileEncoding::Cp932;
  // Share of the entities that are circumference solids ("se"), 0 to 1.
  double solidFraction = 0.1;
  // Block references among the entities. A real selection holds none (the
  // batch file keeps them out with REM #ht10), and a conversion refuses a
  // selection that does, since the host cannot take them back.
  bool blocks = true;
};

// The whole file: "hq", the header and current attributes, "#", then the
// entities, each after the attribute lines that change; CR LF line ends.
std::string GenerateTransferFile(const GeneratorOptions& options);

}  // namespace JwcGenerate
