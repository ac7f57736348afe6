// What a check's process reports to the validator, as records of the job's
// channel (process/channel.h): what it is running, and its outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "commands/validate/kit/check.h"

namespace modhost::validate {

// The records a check's process writes.
// `place`: the activation's place in the seed's order (SweepLedger).
std::string activityRecord(const std::string& token, const std::string& activity,
                           std::uint64_t place);
std::string outcomeRecord(const std::string& token, const CheckOutcome& outcome);

struct ChannelReading {
  std::optional<CheckOutcome> outcome;  // the first outcome record, if one came whole
  std::string lastActivity;             // what the check last said it was running
  std::uint64_t lastPlace = 0;          // and that activation's place
  std::size_t foreignBytes = 0;         // bytes outside any record of the token
};

ChannelReading readChannel(const std::string& bytes, const std::string& token);

}  // namespace modhost::validate
