// The in-process Modeler host: runs a module's servers on an Object the way
// Modeler does, records every host call and reports the module's protocol
// faults. One activation at a time, on the calling thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/call_log.h"
#include "host/host_facts.h"
#include "loader/loaded_module.h"
#include "object/object.h"
#include "panel/panel_service.h"
#include "records/handed_out.h"

namespace modhost {

struct HostState;

// Host faults injected on purpose, to see how a module copes.
struct FaultPlan {
  bool noEdit = false;  // beginning an edit yields no edit
  // The scan that would deliver element number k (counted from 0 over all
  // scans of the activation) returns scanError instead; so k elements are
  // delivered in all.
  std::optional<std::uint64_t> scanErrorAfter;
  int scanError = 1;
  // The n-th select call (selectPoint or selectPolygon, counted from 1 over
  // the activation) returns selectError and changes nothing.
  std::optional<std::uint64_t> failSelectCall;
  int selectError = 1;
  // Global lookups of these names yield null.
  std::set<std::string> missingGlobals;
  bool noMenu = false;  // createMenu yields no menu
};

// A pop-up menu as the module deployed it.
struct MenuShown {
  std::string title;               // the title of the panel it was deployed on
  std::vector<std::string> items;  // read through the module's callbacks
  int choice = -1;                 // the answer given to the module
};

// A panel as it stood when the module opened it.
struct PanelShown {
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
};

// Answers a deployed menu: an item index, or -1 for no choice.
using MenuAnswerFunc = std::function<int(const MenuShown&)>;

struct HostSettings {
  std::size_t foregroundLayer = 0;  // index into Object::layers
  FaultPlan faults;
  std::deque<int> menuChoices;  // scripted menu answers, used in order
  MenuAnswerFunc menuPrompt;    // asked when no scripted answer is left
  // Answer when neither a scripted answer nor a prompt is there.
  int defaultMenuChoice = -1;
  // Where the info records, lists and strings handed to the module sit:
  // against inaccessible pages, so that reading past them faults.
  RecordGuard guard = RecordGuard::kNone;
};

// The local record an activation gets.
enum class LocalRecord {
  kForClass,  // an EditBeginFunc for "MeshDataEdit", a context for "CommandSequence"
  kNull,
};

struct ActivationRequest {
  std::optional<int> version;  // default: the server class's version
  LocalRecord local = LocalRecord::kForClass;
  bool nullGlobalLookup = false;  // the activation is given no GlobalLookup
};

struct Activation {
  int result = 0;
  std::vector<MenuShown> menus;
  std::vector<PanelShown> panels;  // the panels opened, in order
  HostFacts facts;                 // as they stood when the activation returned
  // From the facts: the error given to each done, in order, and the
  // module's protocol faults in words.
  std::vector<int> editErrors;
  std::vector<std::string> faults;
  bool faulted() const { return facts.faulted(); }
};

// The faults of host calls that came while no activation ran and the host
// that ran the last one was gone (a module's shut-down, say), since the
// last take. Calls while that host lives go to its facts().
HostFacts takeStrayFacts();

class Host {
 public:
  explicit Host(Object& object);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  HostSettings& settings();
  Object& object();
  Layer& foregroundLayer();
  // Every host call of every activation since the last clearCalls(), the
  // panel calls and the host's draw and key callbacks among them. With the
  // log off (setEnabled(false)) no texts are made for it.
  CallLog& calls();
  void clearCalls();
  // The panels behind "LWPanelServices": their settings (display, line
  // height, font, extra panel size), the scripted keys, and the panels of
  // the last activation with their drawings.
  PanelService& panels();

  // The facts of the last activation, with the faults of any call that
  // came after it returned (from the module's shut-down, say).
  const HostFacts& facts() const;

  // Activates `server` once. The module must come from a LoadedModule that
  // outlives the call.
  Activation activate(const ServerInfo& server, const ActivationRequest& request = {});

  HostState& state() { return *state_; }

 private:
  std::unique_ptr<HostState> state_;
};

}  // namespace modhost
