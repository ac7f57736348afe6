// Shared by the checks that activate servers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "commands/validate/kit/check.h"
#include "commands/validate/kit/check_context.h"

namespace modhost::validate {

// Runs `each` for every server of the module until one returns an outcome
// (a failure); passes when none does. Skips when the module does not load.
CheckOutcome forEachServer(
    CheckContext& context,
    const std::function<std::optional<CheckOutcome>(const ServerInfo&)>& each,
    const std::string& note = "");

// The protocol as the host saw it: no fault, at most one edit, ended once.
// Returns the failure, or nothing.
std::optional<CheckOutcome> protocolBroken(const ServerRun& run, const std::string& where);

// Nothing but selection states changed.
std::optional<CheckOutcome> geometryChanged(const ServerRun& run, const std::string& where);

}  // namespace modhost::validate
