// "ContextMenuServices": pop-up menus answered from the host's script.
#include "host/host_state.h"

namespace modhost {

namespace {

// The menu behind a handle, if it is one of this activation's and alive.
MenuState* liveMenu(HostState& host, quorlex::MenuHandle handle, const char* op) {
  for (const auto& menu : host.menus) {
    if (menu.get() != handle) continue;
    if (!menu->destroyed) return menu.get();
    host.fault(std::string(op) + " called on a menu that was already destroyed");
    return nullptr;
  }
  host.fault(std::string(op) + " called with a handle that is no menu of this host");
  return nullptr;
}

quorlex::MenuHandle createMenu(const quorlex::MenuDesc* desc, void* userData) {
  HostState* host = HostState::active;
  if (host == nullptr) return nullptr;
  std::size_t call = host->calls.add(
      "createMenu", desc != nullptr ? std::vector<std::string>{std::to_string(desc->firstSetting),
                                                               std::to_string(desc->secondSetting),
                                                               userData ? "user data" : "null"}
                                    : std::vector<std::string>{"null"});
  if (desc == nullptr || desc->itemCount == nullptr || desc->itemName == nullptr) {
    host->fault("createMenu given no menu description or no item callbacks");
    host->calls.setResult(call, "null");
    return nullptr;
  }
  if (host->settings.faults.noMenu) {
    host->calls.setResult(call, "null");
    return nullptr;
  }
  auto menu = std::make_unique<MenuState>();
  menu->desc = *desc;
  menu->userData = userData;
  host->menus.push_back(std::move(menu));
  host->calls.setResult(call, "menu " + std::to_string(host->menus.size()));
  return host->menus.back().get();
}

int deployMenu(quorlex::MenuHandle handle, quorlex::PanelHandle panel, int item) {
  HostState* host = HostState::active;
  if (host == nullptr) return -1;
  std::size_t call =
      host->calls.add("deployMenu", {"menu", panel ? "panel" : "null", std::to_string(item)});
  MenuState* menu = liveMenu(*host, handle, "deployMenu");
  if (menu == nullptr) return -1;
  MenuShown shown;
  if (const PanelState* carrier = host->panels.livePanel(panel)) shown.title = carrier->title;
  int count = menu->desc.itemCount(menu->userData);
  if (count < 0) host->fault("the menu's item count is negative (" + std::to_string(count) + ")");
  for (int i = 0; i < count; ++i) {
    const char* text = menu->desc.itemName(menu->userData, i);
    if (text == nullptr) host->fault("the menu's item " + std::to_string(i) + " has no text");
    shown.items.push_back(text != nullptr ? text : "");
  }
  HostSettings& settings = host->settings;
  if (!settings.menuChoices.empty()) {
    shown.choice = settings.menuChoices.front();
    settings.menuChoices.pop_front();
  } else if (settings.menuPrompt) {
    shown.choice = settings.menuPrompt(shown);
  } else {
    shown.choice = settings.defaultMenuChoice;
  }
  host->calls.setResult(call, std::to_string(shown.choice));
  host->menusShown.push_back(std::move(shown));
  return host->menusShown.back().choice;
}

void destroyMenu(quorlex::MenuHandle handle) {
  HostState* host = HostState::active;
  if (host == nullptr) return;
  host->calls.add("destroyMenu", {"menu"});
  if (MenuState* menu = liveMenu(*host, handle, "destroyMenu")) menu->destroyed = true;
}

}  // namespace

void setUpContextMenus(HostState& state) {
  state.menuServices.createMenu = createMenu;
  state.menuServices.deployMenu = deployMenu;
  state.menuServices.destroyMenu = destroyMenu;
  installTraps(state.menuServices);
}

}  // namespace modhost
