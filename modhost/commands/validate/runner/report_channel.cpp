#include "commands/validate/runner/report_channel.h"

#include <cstdlib>

#include "process/channel.h"

namespace modhost::validate {

namespace {

constexpr char kActivity = 'A';
constexpr char kOutcome = 'O';

std::optional<CheckStatus> statusOf(const std::string& name) {
  for (CheckStatus s : {CheckStatus::kPassed, CheckStatus::kFailed, CheckStatus::kSkipped})
    if (name == statusName(s)) return s;
  return std::nullopt;  // a child reports no crash or time-out of its own
}

}  // namespace

std::string activityRecord(const std::string& token, const std::string& activity,
                           std::uint64_t place) {
  return process::frameRecord(token, kActivity, {activity, std::to_string(place)});
}

std::string outcomeRecord(const std::string& token, const CheckOutcome& outcome) {
  const CheckOutcome::Tally& tally = outcome.tally;
  return process::frameRecord(token, kOutcome,
                              {statusName(outcome.status), outcome.message, outcome.sweeps,
                               std::to_string(tally.activations), std::to_string(tally.sweeps),
                               std::to_string(tally.tried), std::to_string(tally.positions)});
}

ChannelReading readChannel(const std::string& bytes, const std::string& token) {
  process::ChannelReading records = process::readChannel(bytes, token);
  ChannelReading reading;
  reading.foreignBytes = records.foreignBytes;
  for (const process::Record& record : records.records) {
    if (record.kind == kActivity && record.fields.size() == 2) {
      reading.lastActivity = record.fields[0];
      reading.lastPlace = std::strtoull(record.fields[1].c_str(), nullptr, 10);
    } else if (record.kind == kOutcome && record.fields.size() == 7 && !reading.outcome) {
      if (auto status = statusOf(record.fields[0])) {
        auto number = [&](int i) { return std::strtoull(record.fields[i].c_str(), nullptr, 10); };
        reading.outcome = CheckOutcome{*status,
                                       record.fields[1],
                                       record.fields[2],
                                       {number(3), number(4), number(5), number(6)}};
      }
    }
  }
  return reading;
}

}  // namespace modhost::validate
