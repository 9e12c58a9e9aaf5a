// The address checker's defaults in every fuzzer. Freed memory is held back
// from reuse in a quarantine, 256 MB by default; the stores that each run
// builds free lists of a thousand entries, so a large quarantine makes
// every run fault in fresh pages. 16 MB still spans many runs' frees, and
// the fuzzers run a fifth faster with a quarter of the memory.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
