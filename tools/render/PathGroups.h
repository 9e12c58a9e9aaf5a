// Gathers the picture's elements into one path per style, so that a
// browser draws a large drawing as a few long paths instead of one element
// per entity. Drawing order is kept where it shows: an element that paints
// an area (a solid, a text, a point) comes after every earlier element it
// overlaps, and a stroke after every earlier area it overlaps; strokes
// crossing strokes of another style are not ordered.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CurveGeometry.h"

namespace JwcRender {

class PathGroups {
 public:
  explicit PathGroups(std::string& out) : out_(out) {}

  // Takes one element line ("<path d=\"DATA\"STYLE/>\n", or any other
  // element, which is written as it is, in its place) of an entity whose
  // drawing lies within `box` (in the picture's drawing units, every layer
  // group at its size on paper: GroupScales.h); `area` tells whether it
  // paints an area.
  void Add(std::string_view element, const Box& box, bool area);

  // Writes every gathered path.
  void FlushAll();

 private:
  struct Group {
    std::string data;
    Box box;
    bool area = false;
  };
  void Flush(const std::string& style, Group& group);
  // Writes the groups that must stay beneath an element of `style` in `box`.
  void FlushBeneath(std::string_view style, const Box& box, bool area);

  std::string& out_;
  // The groups by style (the text after the path data), in the order their
  // styles first appeared, so that the picture is the same on every platform.
  std::vector<std::pair<std::string, Group>> groups_;
  std::unordered_map<std::string, std::size_t> index_;
  // The places in groups_ of the groups that hold data, in ascending order:
  // a drawing of many styles (every solid its own colour) has thousands of
  // groups, of which few wait to be written at any time.
  std::vector<std::size_t> pending_;
};

}  // namespace JwcRender
