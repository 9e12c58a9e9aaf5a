// The checks of the values a writer call is given, before it queues
// anything: a value that the host would misread (NaN, layer 16, colour 999)
// is refused with words that name the argument and the range it must lie
// in, and the drawing is left as it was. The ranges are HostCodes.h's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "HostCodes.h"
#include "se2arc.h"

namespace Se2arcC {

// Collects the first argument that is out of range; each check is skipped
// once one has failed. Use: Arguments().Finite("x", x).Layer("layer", l),
// then Refuse(d) when Failed().
class Arguments {
 public:
  Arguments& Finite(const char* name, double value);
  Arguments& Positive(const char* name, double value);  // finite and above 0
  Arguments& NotNegative(const char* name, double value);
  Arguments& Layer(const char* name, int32_t value);
  // A colour in the host's codes (mode 0) or in its menu numbering (mode 1,
  // where 0 or less is the host's current colour).
  Arguments& Colour(const char* name, int32_t value, int32_t mode);
  Arguments& LineType(const char* name, int32_t value, int32_t mode);
  Arguments& Width(const char* name, int32_t value);
  Arguments& MarkCode(const char* name, int32_t value);
  Arguments& TextKind(const char* name, int32_t value);
  Arguments& BasePoint(const char* name, int32_t value);
  Arguments& TextKeyword(const char* name, int32_t value);
  Arguments& SolidRgb(const char* name, int32_t value);
  Arguments& RgbComponent(const char* name, int32_t value);
  Arguments& Flags(const char* name, int32_t value);

  bool Failed() const { return message_.has_value(); }
  const std::string& Message() const { return *message_; }

 private:
  Arguments& Range(bool inRange, const char* name, int32_t value, const char* range);

  std::optional<std::string> message_;
};

// Fails with SE2ARC_RANGE and the first refused argument's words.
int Refuse(const se2arc_drawing* d, const Arguments& arguments);

}  // namespace Se2arcC
