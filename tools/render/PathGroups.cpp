/*
 * Merges path elements of equal style into long paths and appends them to the output string. Add
 * first writes out the waiting groups that the new element must not be painted before, then joins
 * the element's data to its style's group, or writes it directly when it cannot be grouped.
 * FlushAll has to be called after the last Add, or the data still waiting never reaches the
 * output.
 */
#include "PathGroups.h"

#include <algorithm>

namespace JwcRender {

namespace {

constexpr std::string_view kPathStart = "<path d=\"";
// A group grows to about this many bytes of path data before it is written.
constexpr std::size_t kGroupBytes = std::size_t{1} << 20;

// Boxes that only touch at an edge count as overlapping.
bool Overlap(const Box& a, const Box& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

Box Union(const Box& a, const Box& b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

}  // namespace

// The style begins with the quote that closes the path data. The entry stays in groups_, so the
// places held in index_ remain valid; callers take it out of pending_.
void PathGroups::Flush(const std::string& style, Group& group) {
  out_.append(kPathStart);
  out_.append(group.data);
  out_.append(style);
  group.data.clear();
  group.area = false;
}

void PathGroups::FlushBeneath(std::string_view style, const Box& box, bool area) {
  // Compacts pending_ in place, which keeps the remaining places in ascending order for the binary
  // searches in Add.
  std::size_t kept = 0;
  for (const std::size_t at : pending_) {
    auto& [key, group] = groups_[at];
    if (key != style && (area || group.area) && Overlap(group.box, box)) {
      Flush(key, group);
    } else {
      pending_[kept++] = at;
    }
  }
  pending_.resize(kept);
}

void PathGroups::Add(std::string_view element, const Box& box, bool area) {
  const std::size_t dataEnd = element.find('"', kPathStart.size());
  // Even-odd fills (rings) are not merged: two rings of one colour that
  // overlap would cancel each other where they meet.
  const bool groupable = element.starts_with(kPathStart) && dataEnd != std::string_view::npos &&
                         element.find("evenodd") == std::string_view::npos;
  if (!groupable) {
    // An empty style equals no group's key, since those begin with a quote, so groups of every
    // style are considered.
    FlushBeneath({}, box, area);
    out_.append(element);
    return;
  }
  const std::string_view style = element.substr(dataEnd);
  FlushBeneath(style, box, area);
  const auto [found, added] = index_.try_emplace(std::string(style), groups_.size());
  if (added) groups_.emplace_back(std::string(style), Group{});
  const std::size_t at = found->second;
  // Taken only after emplace_back, which may move the groups and leave an earlier reference
  // dangling.
  Group& group = groups_[at].second;
  if (group.data.empty()) {
    pending_.insert(std::lower_bound(pending_.begin(), pending_.end(), at), at);
    // The box starts afresh after a flush, so data already written causes no further overlaps.
    group.box = box;
  } else {
    group.box = Union(group.box, box);
  }
  group.area = group.area || area;
  group.data.append(element.substr(kPathStart.size(), dataEnd - kPathStart.size()));
  if (group.data.size() >= kGroupBytes) {
    Flush(found->first, group);
    pending_.erase(std::lower_bound(pending_.begin(), pending_.end(), at));
  }
}

void PathGroups::FlushAll() {
  for (const std::size_t at : pending_) Flush(groups_[at].first, groups_[at].second);
  pending_.clear();
}

}  // namespace JwcRender
