// store_dump FILE...: reads each file as a transfer file into a new store and
// prints how the read ended and every public field of the store. Built
// against two versions of the library, it shows whether they read the same
// files into the same stores (tests/differential/run.sh).
#include <cstdio>
#include <string>

#include "JwwGaibu.h"
#include "StoreDump.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    JwwGaibu::TJGdata d;
    const bool whole = d.OpenTempFile(argv[i]);
    const MyFunc::LineReadResult& read = d.TempFileRead;
    std::printf("file %s\nresult %d fault %d encoding %d cutByNul %d\n", argv[i], whole ? 1 : 0,
                static_cast<int>(read.fault), static_cast<int>(read.encoding),
                read.cutByNul ? 1 : 0);
    const std::string dump = JwwGaibu::StoreDump::Of(d);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
  }
  return 0;
}
