#include "about/about_server.h"

#include "about/about_panel.h"
#include "about/about_text.h"

namespace quorlex {

// Without usable panel services the command shows nothing and still counts
// as having run: a host that passes no GlobalLookup, or yields no
// "LWPanelServices" record or one without drawing operations, gets 0 and no
// panel call.
int activateAboutQuorlex(int version, GlobalLookup global, void*, void*) {
  if (version != kCommandSequenceVersion) return kActivateBadVersion;
  if (global == nullptr) return kActivateOk;
  auto* services = static_cast<PanelServices*>(global(kPanelServicesName, 0));
  if (services == nullptr || services->drawOps == nullptr) return kActivateOk;
  AboutPanel about(services, "Quorlex", AboutText);
  return kActivateOk;
}

}  // namespace quorlex
