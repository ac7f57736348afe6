// `modhost run --view FILE`: the four views of the foreground layer before
// the activation and after it, side by side under a caption.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/run/run_outcome.h"
#include "panel/framebuffer.h"
#include "view/view_drawing.h"

namespace modhost::cli {

class RunView {
 public:
  // Draws the "before" side of `layer` at once; a usage error for --view
  // when this build cannot draw views.
  // `inputs` are the files the run reads, which the picture may not replace;
  // the run checks `path` against them before any work (output_file.h).
  RunView(const Layer& layer, std::string path, std::vector<std::string> inputs);
  // Draws the "after" side and writes the pair.
  void finish(const Layer& layer, const RunOutcome& outcome) const;

 private:
  std::unique_ptr<view::ViewDrawing> drawing_;
  std::string path_;
  std::vector<std::string> inputs_;
  Framebuffer before_;
};

}  // namespace modhost::cli
