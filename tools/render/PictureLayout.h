// The layout of one picture, computed once and shared by everything that
// draws it: the scale of the shown layer groups, the drawing's extent, the
// part of the drawing shown and its pixels, and the style that sizes lines,
// dashes and marks for it.
#pragma once

#include <optional>

#include "DrawingExtent.h"
#include "GroupScales.h"
#include "JwwGaibu.h"
#include "Paper.h"
#include "PictureOptions.h"
#include "PictureStyle.h"

namespace JwcRender {

// What one walk over the drawing finds for its layout: the scale of the
// shown layer groups, and the extent where it was asked for and the shown
// groups share one scale (groups of several scales need that scale first).
struct DrawingSurvey {
  PaperScale paper;
  std::optional<Box> extent;
  bool extentRead = false;
};

DrawingSurvey SurveyOf(const JwwGaibu::TJGdata& d, const LayerFilter& filter, bool extent);

class PictureLayout {
 public:
  // `survey` is what SurveyOf found, which the caller has read already to
  // lay the picture out on paper. The extent is read again only where the
  // picture shows it (neither a window nor the paper is given) and the
  // survey could not; where it shows nothing, --dpi has nothing to size and
  // the picture takes its usual size.
  PictureLayout(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                const DrawingSurvey& survey);
  PictureLayout(const JwwGaibu::TJGdata& d, const RenderOptions& options);
  PictureLayout(const PictureLayout&) = delete;
  PictureLayout& operator=(const PictureLayout&) = delete;

  const RenderOptions& Options() const { return options_; }
  const PaperScale& Paper() const { return paper_; }
  const GroupScales& Scales() const { return scales_; }
  const std::optional<Box>& Extent() const { return extent_; }
  const PictureView& View() const { return view_; }
  const PictureStyle& Style() const { return style_; }
  // The line along which the sheet's edge (options' `paper`) is drawn as a
  // hairline: half its width within the sheet, so that the whole line lies
  // on the sheet and shows on all four sides when the picture ends there
  // (--margin 0).
  Box SheetEdge() const;

 private:
  PictureView FrameView();

  RenderOptions options_;
  PaperScale paper_;
  GroupScales scales_;
  std::optional<Box> extent_;
  PictureView view_;
  PictureStyle style_;
};

}  // namespace JwcRender
