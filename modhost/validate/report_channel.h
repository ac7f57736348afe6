// The channel on which a check's process reports to the validator: framed
// records, each led by the run's token and carrying its length, every text
// field escaped. Whatever else arrives on the channel (a module writing to
// the descriptor, say) is counted and ignored, and cannot pass as a record:
// it would need the token, which the child reads from its own pipe before
// it loads the module.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "validate/check.h"

namespace modhost::validate {

// A fresh random token for one run of the validator, as hex text.
std::string makeReportToken();

// The records a check's process writes.
std::string activityRecord(const std::string& token, const std::string& activity);
std::string outcomeRecord(const std::string& token, const CheckOutcome& outcome);

struct ChannelReading {
  std::optional<CheckOutcome> outcome;  // the first outcome record, if one came whole
  std::string lastActivity;             // what the check last said it was running
  std::size_t foreignBytes = 0;         // bytes outside any record of the token
};

ChannelReading readChannel(const std::string& bytes, const std::string& token);

// Text escaped so that it holds no control character ("\n" -> "\\n"), and back.
std::string escapeField(const std::string& text);
std::string unescapeField(const std::string& text);

}  // namespace modhost::validate
