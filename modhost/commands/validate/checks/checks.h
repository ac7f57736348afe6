// The areas of checks; each adds its checks to the registry, in order.
#pragma once

#include <string>
#include <vector>

#include "commands/validate/kit/check.h"

namespace modhost::validate {

void addFaceChecks(std::vector<Check>& checks);
void addActivationChecks(std::vector<Check>& checks);
void addProtocolChecks(std::vector<Check>& checks);
void addGuardChecks(std::vector<Check>& checks);
void addFaultSweepChecks(std::vector<Check>& checks);
void addLeakChecks(std::vector<Check>& checks);
void addAllocationChecks(std::vector<Check>& checks);

// Every check, in the order in which they run.
const std::vector<Check>& allChecks();
const Check* findCheck(const std::string& id);

}  // namespace modhost::validate
