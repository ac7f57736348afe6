// "ContextMenuServices": pop-up menus answered from the host's script.
#include "host/host_entry.h"

namespace modhost {

namespace {

constexpr EntryPoint kCreateMenuCall = entryOf(HostOp::kCreateMenu, kMenuRecord);
constexpr EntryPoint kDeployMenuCall = entryOf(HostOp::kDeployMenu, kMenuRecord, TokenKind::kMenu);
constexpr EntryPoint kDestroyMenuCall =
    entryOf(HostOp::kDestroyMenu, kMenuRecord, TokenKind::kMenu);

using Args = std::vector<std::string>;

// The menu behind a handle, if it is one of this activation's and alive;
// else a fault naming the call.
MenuState* liveMenu(EnteredCall& call, quorlex::MenuHandle handle) {
  HostState& host = call.host;
  const std::string op = call.point().op;
  std::uint64_t activation = 0, number = 0;
  if (RecordToken::read(handle, TokenKind::kMenu, activation, number)) {
    if (activation != host.activation) {
      call.fault(op + " called on menu " + std::to_string(number) + " of activation " +
                     std::to_string(activation) + " inside activation " +
                     std::to_string(host.activation) +
                     "; a menu may be used only inside the activation that created it",
                 activation);
      return nullptr;
    }
    if (number >= 1 && number <= host.menus.size() && host.menus[number - 1]->token == handle) {
      MenuState* menu = host.menus[number - 1].get();
      if (!menu->destroyed) return menu;
      call.fault(op + " called on a menu that was already destroyed");
      return nullptr;
    }
  }
  call.fault(op + " called with a handle that is no menu of this host");
  return nullptr;
}

quorlex::MenuHandle createMenu(const quorlex::MenuDesc* desc, void* userData) {
  auto args = [&] {
    return desc != nullptr
               ? Args{std::to_string(desc->firstSetting), std::to_string(desc->secondSetting),
                      userData ? "user data" : "null"}
               : Args{"null"};
  };
  quorlex::MenuHandle none = nullptr;
  return enterHost(
      kCreateMenuCall, nullptr, none, args, [&](EnteredCall& call) -> quorlex::MenuHandle {
        HostState* host = &call.host;
        auto refuse = [&] {
          call.result([] { return std::string("null"); });
          return nullptr;
        };
        if (desc == nullptr || desc->itemCount == nullptr || desc->itemName == nullptr) {
          call.fault(std::string(call.point().op) +
                     " given no menu description or no item callbacks");
          return refuse();
        }
        if (host->settings.faults.noMenu) return refuse();
        auto menu = std::make_unique<MenuState>();
        menu->desc = *desc;
        menu->userData = userData;
        menu->token = RecordToken::make(TokenKind::kMenu, host->activation, host->menus.size() + 1);
        host->menus.push_back(std::move(menu));
        call.result([&] { return "menu " + std::to_string(host->menus.size()); });
        return host->menus.back()->token;
      });
}

int deployMenu(quorlex::MenuHandle handle, quorlex::PanelHandle panel, int item) {
  auto args = [&] { return Args{"menu", panel ? "panel" : "null", std::to_string(item)}; };
  return enterHost(kDeployMenuCall, handle, -1, args, [&](EnteredCall& call) {
    HostState* host = &call.host;
    MenuState* menu = liveMenu(call, handle);
    if (menu == nullptr) return -1;
    MenuShown shown;
    if (const PanelState* carrier = host->panels.livePanel(panel)) shown.title = carrier->title;
    int count = menu->desc.itemCount(menu->userData);
    if (count < 0) call.fault("the menu's item count is negative (" + std::to_string(count) + ")");
    for (int i = 0; i < count; ++i) {
      const char* text = menu->desc.itemName(menu->userData, i);
      if (text == nullptr) call.fault("the menu's item " + std::to_string(i) + " has no text");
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
    call.result([&] { return std::to_string(shown.choice); });
    host->menusShown.push_back(std::move(shown));
    return host->menusShown.back().choice;
  });
}

void destroyMenu(quorlex::MenuHandle handle) {
  auto args = [] { return Args{"menu"}; };
  enterHost(kDestroyMenuCall, handle, args, [&](EnteredCall& call) {
    if (MenuState* menu = liveMenu(call, handle)) menu->destroyed = true;
  });
}

}  // namespace

void setUpContextMenus(HostState& state) {
  state.menuServices.createMenu = createMenu;
  state.menuServices.deployMenu = deployMenu;
  state.menuServices.destroyMenu = destroyMenu;
  installTraps(state.menuServices);
}

}  // namespace modhost
