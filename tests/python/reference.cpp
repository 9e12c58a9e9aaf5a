// python_reference: the C++ side that the Python package's tests compare
// with. It uses the C++ library directly, never the C interface, so that a
// fault in the interface or the package shows as a difference.
//
//   python_reference dump FILE...          how each read ended and every public
//                                          field of the store (StoreDump)
//   python_reference reemit FILE OUT plain|grouped
//                                          read, S_Init, "hd", S_EntAll or
//                                          S_EntAllp with every override -1
//                                          and the solid colour 0, save to OUT
//   python_reference commands FILE SCRIPT OUT
//                                          read FILE, S_Init, then one writer
//                                          call per line of SCRIPT, save to OUT
//
// A SCRIPT line is the method's name and its arguments, separated by tabs;
// texts are UTF-8 (see Call below for the methods and their arguments).
// Exit code 0, or 1 with a message when a file cannot be read or saved or a
// script line is not understood.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "StoreDump.h"

namespace {

using JwwGaibu::TJGdata;

int Fail(const std::string& message) {
  std::fprintf(stderr, "python_reference: %s\n", message.c_str());
  return 1;
}

int Dump(int count, char** files) {
  for (int i = 0; i < count; ++i) {
    TJGdata d;
    const bool whole = d.OpenTempFile(files[i]);
    const MyFunc::LineReadResult& read = d.TempFileRead;
    std::printf(
        "file %s\nresult %d fault %d encoding %d cutByNul %d replacedBytes %d fromHost %d\n",
        files[i], whole ? 1 : 0, static_cast<int>(read.fault), static_cast<int>(read.encoding),
        read.cutByNul ? 1 : 0, read.replacedBytes ? 1 : 0, d.TempFileFromHost ? 1 : 0);
    const std::string dump = JwwGaibu::StoreDump::Of(d);
    std::fwrite(dump.data(), 1, dump.size(), stdout);
  }
  return 0;
}

bool ReadAndInit(TJGdata& d, const char* file) {
  if (!d.OpenTempFile(file)) return false;
  d.S_Init();
  return true;
}

int Reemit(const char* in, const char* out, const std::string& form) {
  if (form != "plain" && form != "grouped") return Fail("reemit takes plain or grouped");
  TJGdata d;
  if (!ReadAndInit(d, in)) return Fail(std::string("cannot read ") + in);
  d.SendMem(JwwGaibu::kDeleteSelection);
  if (form == "plain") {
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  } else {
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  }
  return d.SaveTempFile(out) ? 0 : Fail(std::string("cannot save ") + out);
}

std::vector<std::string> SplitAtTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// The arguments of one script line, taken in order.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> fields) : fields_(std::move(fields)) {}
  int32_t I() { return static_cast<int32_t>(std::strtol(Next().c_str(), nullptr, 10)); }
  double D() { return std::strtod(Next().c_str(), nullptr); }
  std::u16string S() { return MyFunc::FromUtf8(Next()); }
  bool AllTaken() const { return next_ == fields_.size(); }

 private:
  const std::string& Next() {
    if (next_ >= fields_.size()) throw std::runtime_error("too few arguments");
    return fields_[next_++];
  }
  std::vector<std::string> fields_;
  std::size_t next_ = 1;
};

// N reals, read left to right (the arguments of one call are evaluated in
// no fixed order, so each value is read in a statement of its own).
template <std::size_t N>
std::array<double, N> Reals(Arguments& a) {
  std::array<double, N> values{};
  for (double& value : values) value = a.D();
  return values;
}

using Call = std::function<void(TJGdata&, Arguments&)>;

const std::map<std::string, Call>& Calls() {
  static const std::map<std::string, Call> calls = {
      {"SendMem", [](TJGdata& d, Arguments& a) { d.SendMem(a.S()); }},
      {"S_Comment", [](TJGdata& d, Arguments& a) { d.S_Comment(a.S()); }},
      {"S_LGrp", [](TJGdata& d, Arguments& a) { d.S_LGrp(a.I()); }},
      {"S_Lay", [](TJGdata& d, Arguments& a) { d.S_Lay(a.I()); }},
      {"S_Col",
       [](TJGdata& d, Arguments& a) {
         const int32_t col = a.I();
         d.S_Col(col, a.I());
       }},
      {"S_Ltp",
       [](TJGdata& d, Arguments& a) {
         const int32_t ltp = a.I();
         d.S_Ltp(ltp, a.I());
       }},
      {"S_Wid", [](TJGdata& d, Arguments& a) { d.S_Wid(a.I()); }},
      {"S_Mjs",
       [](TJGdata& d, Arguments& a) {
         const int32_t mjs = a.I();
         const auto size = Reals<3>(a);
         const int32_t col = a.I();
         d.S_Mjs(mjs, size[0], size[1], size[2], col, a.I());
       }},
      {"S_Mbs", [](TJGdata& d, Arguments& a) { d.S_Mbs(a.I()); }},
      {"S_Font", [](TJGdata& d, Arguments& a) { d.S_Font(a.S()); }},
      {"S_PCol",
       [](TJGdata& d, Arguments& a) {
         const int32_t col = a.I();
         d.S_PCol(col, a.I());
       }},
      {"S_SCol", [](TJGdata& d, Arguments& a) { d.S_SCol(a.I()); }},
      {"S_SColRGB",
       [](TJGdata& d, Arguments& a) {
         const int32_t r = a.I();
         const int32_t g = a.I();
         d.S_SColRGB(r, g, a.I());
       }},
      {"S_Attr", [](TJGdata& d, Arguments& a) { d.S_Attr(a.I()); }},
      {"S_Line",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<4>(a);
         d.S_Line(v[0], v[1], v[2], v[3]);
       }},
      {"S_Ten",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<2>(a);
         d.S_Ten(v[0], v[1]);
       }},
      {"S_Mark",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<4>(a);
         d.S_Mark(v[0], v[1], v[2], v[3], a.I());
       }},
      {"S_Circle",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<3>(a);
         d.S_Circle(v[0], v[1], v[2]);
       }},
      {"S_Arc",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<7>(a);
         d.S_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
       }},
      {"S_Text",
       [](TJGdata& d, Arguments& a) {
         const int32_t no = a.I();
         const auto v = Reals<4>(a);
         d.S_Text(no, v[0], v[1], v[2], v[3], a.S());
       }},
      {"S_Dim",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<8>(a);
         d.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], a.S());
       }},
      {"S_Solid2",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<4>(a);
         d.S_Solid2(v[0], v[1], v[2], v[3]);
       }},
      {"S_Solid3",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<6>(a);
         d.S_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]);
       }},
      {"S_Solid4",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<8>(a);
         d.S_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
      {"S_SolidC",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<7>(a);
         d.S_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.I());
       }},
      {"S_SolidD",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<7>(a);
         d.S_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], a.I());
       }},
      {"S_SolidO",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<8>(a);
         d.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
      {"S_SolidG",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<8>(a);
         d.S_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
      {"S_PLineSet",
       [](TJGdata& d, Arguments& a) {
         const auto v = Reals<4>(a);
         d.S_PLineSet(v[0], v[1], v[2], v[3]);
       }},
      {"S_PLine", [](TJGdata& d, Arguments&) { d.S_PLine(); }},
      {"S_PLineReset", [](TJGdata& d, Arguments&) { d.S_PLineReset(); }},
  };
  return calls;
}

int Commands(const char* in, const char* script, const char* out) {
  TJGdata d;
  if (!ReadAndInit(d, in)) return Fail(std::string("cannot read ") + in);
  std::ifstream lines(script, std::ios::binary);
  if (!lines) return Fail(std::string("cannot read ") + script);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    Arguments arguments(SplitAtTabs(line));
    const std::string name = line.substr(0, line.find('\t'));
    const auto call = Calls().find(name);
    if (call == Calls().end()) return Fail("no such call: " + name);
    try {
      call->second(d, arguments);
    } catch (const std::runtime_error& error) {
      return Fail(name + ": " + error.what());
    }
    if (!arguments.AllTaken()) return Fail(name + ": too many arguments");
  }
  return d.SaveTempFile(out) ? 0 : Fail(std::string("cannot save ") + out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "dump") return Dump(argc - 2, argv + 2);
  if (mode == "reemit" && argc == 5) return Reemit(argv[2], argv[3], argv[4]);
  if (mode == "commands" && argc == 5) return Commands(argv[2], argv[3], argv[4]);
  return Fail("usage: dump FILE... | reemit FILE OUT plain|grouped | commands FILE SCRIPT OUT");
}
