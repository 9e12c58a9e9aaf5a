// memory_floor FILE OUT MIB: the least that a conversion of FILE which holds
// MIB mebibytes costs on this machine, for convert_bench.sh to time. It reads FILE
// in blocks as the reader does, fills MIB mebibytes of fresh memory once, in
// buffers of 8 MiB with the large-page hint as the store's lists and the
// command queue get them (spread over the read, as the store grows while it
// reads), and writes as many bytes as FILE to OUT. It converts nothing.
//
// Where fresh memory is dear, as on a virtual machine whose host takes back
// what a program frees, filling the memory is a large part of this floor.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "LargePages.h"

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kBufferBytes = std::size_t{8} << 20;

struct BlockDeleter {
  void operator()(char* block) const { LargePages::DeleteBlock(block); }
};
using Buffer = std::unique_ptr<char, BlockDeleter>;

// Fills fresh buffers until `filled` reaches `wanted` bytes.
void FillUpTo(std::size_t wanted, std::size_t& filled, std::vector<Buffer>& buffers) {
  while (filled < wanted) {
    buffers.emplace_back(LargePages::NewBlock(kBufferBytes));
    char* buffer = buffers.back().get();
    LargePages::Prefer(buffer, kBufferBytes);
    std::memset(buffer, 1, kBufferBytes);
    filled += kBufferBytes;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: memory_floor FILE OUT MIB\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  if (!in) {
    std::fprintf(stderr, "memory_floor: cannot read %s\n", argv[1]);
    return 1;
  }
  const auto fileBytes = static_cast<std::size_t>(in.tellg());
  in.seekg(0);
  const std::size_t memoryBytes = std::strtoull(argv[3], nullptr, 10) << 20;

  std::vector<char> block(kBlockBytes);
  std::vector<Buffer> buffers;
  std::size_t read = 0, filled = 0;
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    read += static_cast<std::size_t>(in.gcount());
    const double share =
        fileBytes == 0 ? 1.0 : static_cast<double>(read) / static_cast<double>(fileBytes);
    FillUpTo(static_cast<std::size_t>(share * static_cast<double>(memoryBytes)), filled, buffers);
  }
  FillUpTo(memoryBytes, filled, buffers);

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  for (std::size_t written = 0; written < fileBytes; written += kBlockBytes) {
    out.write(block.data(),
              static_cast<std::streamsize>(std::min(kBlockBytes, fileBytes - written)));
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "memory_floor: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
