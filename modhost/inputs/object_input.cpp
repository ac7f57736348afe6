#include "inputs/object_input.h"

#include "command_line/cli_error.h"
#include "console/activity.h"
#include "console/message_prefix.h"
#include "lwo2/lwo2_reader.h"

namespace modhost::cli {

Object loadObjectFile(const std::string& path, std::ostream& warnings, std::string* format) {
  Activity reading("reading the object " + path);
  lwo2::ReadResult read = lwo2::readObjectFile(path);
  if (format != nullptr) *format = read.format;
  if (!read.object) {
    std::string message = read.error ? lwo2::describeError(path, *read.error)
                                     : path + ": the object could not be read";
    throw loadError(message);
  }
  for (const lwo2::ReadError& warning : read.warnings)
    warnings << messagePrefix() << "warning: " << lwo2::describeError(path, warning) << '\n';
  return std::move(*read.object);
}

Object emptyObject() {
  Object object;
  object.layers.emplace_back();
  object.layers.back().number = 1;
  return object;
}

}  // namespace modhost::cli
