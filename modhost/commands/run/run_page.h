// `modhost run --html FILE`: the interactive page of the foreground layer,
// with its selection before the activation and after it.
#pragma once

#include <string>
#include <vector>

#include "commands/run/run_outcome.h"
#include "html_view/html_page.h"

namespace modhost::cli {

class RunPage {
 public:
  // Keeps the "before" selection of `layer` (of `object`). `inputs` are the
  // files the run reads; the run checks `path` against them before any work.
  RunPage(const Object& object, const Layer& layer, std::string path,
          std::vector<std::string> inputs);
  // Writes the page with the selection of `layer` now as "after"; a usage
  // error for --html when it cannot.
  void finish(const Layer& layer, const RunOutcome& outcome) const;

 private:
  const Object& object_;
  std::string path_;
  std::vector<std::string> inputs_;
  html::PageState before_;
};

}  // namespace modhost::cli
