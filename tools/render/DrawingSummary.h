// What jwc-info tells about a transfer file: its encoding, the header values,
// the entities per kind and per layer, and the drawing's extent.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "CurveGeometry.h"
#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "TextFile.h"

namespace JwcRender {

// The encoding a file's first bytes announce, as the reader decides it.
MyFunc::TextEncoding EncodingOf(const std::filesystem::path& file);

struct DrawingSummary {
  MyFunc::TextEncoding encoding = MyFunc::TextEncoding::Ansi;
  int32_t entities = 0;  // order-list entries that are not removed
  std::array<int32_t, JwwGaibu::kEntityKindCount + 1> perKind{};  // by kind code
  std::map<std::pair<int32_t, int32_t>, int32_t> perLayer;        // (group, layer)
  bool scalesGiven = true;                                        // the file held an "hs" line
  // The extent, in the drawing units of 1:extentScale, every layer group at
  // its size on paper (see GroupScales.h); `mixedScales` when the groups
  // drawn have several scales.
  std::optional<Box> extent;
  double extentScale = 1;
  bool mixedScales = false;
};

DrawingSummary Summarise(const JwwGaibu::TJGdata& d, MyFunc::TextEncoding encoding,
                         bool scalesGiven = true);

// The summary and the store's header values as lines of text, or as one JSON
// object; both end with a line end. The paper is "none" (JSON null) unless
// the file gave its size: read the store after ForgetSheetSize. Scales a
// file did not give are said to be so.
std::string SummaryText(const JwwGaibu::TJGdata& d, const DrawingSummary& s,
                        const std::string& fileName);
std::string SummaryJson(const JwwGaibu::TJGdata& d, const DrawingSummary& s,
                        const std::string& fileName);

}  // namespace JwcRender
