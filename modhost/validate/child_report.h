// The report a check's process sends its parent, as both platforms frame
// it: lines "@activity" as the check goes, then "=", the status and the
// message.
#pragma once

#include <string>

#include "validate/check.h"

namespace modhost::validate {

std::string progressFrame(const std::string& activity);
std::string outcomeFrame(const CheckOutcome& outcome);

// The outcome at the end of `report`; false when there is none.
bool parseOutcome(const std::string& report, CheckOutcome& outcome);

// The last activity announced in `report`, as a clause for a message
// (", while running ..."), or "".
std::string lastActivity(const std::string& report);

}  // namespace modhost::validate
