// What the host knows about an activation, kept as data while it runs:
// counters of the module's calls and of what they did, and the protocol
// faults as structured events. Reports and verdicts are made from these,
// never from the call log's text, which may be off.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace modhost {

// The host operations a module can call, one counter each, and the name
// that the call log, the faults and the reports give each: the one table of
// them (the panel calls share one counter, each with a name of its own).
#define MODHOST_HOST_OPS(OP)                                       \
  OP(kGlobalLookup, "globalLookup")                                \
  OP(kBeginEdit, "beginEdit")                                      \
  OP(kEvaluate, "evaluate")                                        \
  OP(kDone, "done")                                                \
  OP(kCountPolygons, "countPolygons")                              \
  OP(kScanPoints, "scanPoints")                                    \
  OP(kScanPolygons, "scanPolygons")                                \
  OP(kGetPointInfo, "getPointInfo")                                \
  OP(kSelectVertexMap, "selectVertexMap")                          \
  OP(kGetVertexMapValue, "getVertexMapValue")                      \
  OP(kGetPolygonTag, "getPolygonTag")                              \
  OP(kSelectPoint, "selectPoint")                                  \
  OP(kSelectPolygon, "selectPolygon")                              \
  OP(kCountVertexMaps, "countVertexMaps")                          \
  OP(kVertexMapName, "vertexMapName")                              \
  OP(kCreateMenu, "createMenu")                                    \
  OP(kDeployMenu, "deployMenu")                                    \
  OP(kDestroyMenu, "destroyMenu")                                  \
  /* any call of "LWPanelServices" or its drawing operations */    \
  OP(kPanelCall, "panel call")                                     \
  /* a trap: a word of a record that this host does not provide */ \
  OP(kUnprovidedWord, "unprovided word")

enum class HostOp : std::uint8_t {
#define MODHOST_HOST_OP_ENUM(id, name) id,
  MODHOST_HOST_OPS(MODHOST_HOST_OP_ENUM)
#undef MODHOST_HOST_OP_ENUM
      kCount
};
inline constexpr std::size_t kHostOpCount = std::size_t(HostOp::kCount);

inline constexpr std::array<const char*, kHostOpCount> kHostOpNames = {
#define MODHOST_HOST_OP_NAME(id, name) name,
    MODHOST_HOST_OPS(MODHOST_HOST_OP_NAME)
#undef MODHOST_HOST_OP_NAME
};

// "beginEdit", ..., "panel call", "unprovided word"
constexpr const char* hostOpName(HostOp op) { return kHostOpNames[std::size_t(op)]; }

// When, relative to the activations, a fault was found.
enum class Phase : std::uint8_t {
  kInActivation,       // during the activation, in a call of one of its records
  kAtReturn,           // when the activation returned (something left open)
  kOtherActivation,    // during an activation, in a record another one handed out
  kOutsideActivation,  // while no activation ran
};
const char* phaseName(Phase phase);  // "in activation", "at return", ...

// One protocol fault of the module.
struct ProtocolEvent {
  std::string call;    // the operation or word called: "done", "createPanel", "word 12"
  std::string record;  // the record it belongs to: "MeshEdit", "\"LWPanelServices\""
  Phase phase = Phase::kInActivation;
  std::uint64_t activation = 0;   // the activation running (0: none), numbered process-wide
  std::uint64_t handedOutBy = 0;  // for a record used out of its activation: the one that
                                  // handed it out (0: not known)
  std::string message;            // the fault in words, as the reports show it
};

struct HostFacts {
  // Events kept in full; faults beyond these are counted only.
  static constexpr std::size_t kMaxEvents = 64;
  // Names kept in the short lists below.
  static constexpr std::size_t kMaxNames = 16;

  std::uint64_t activation = 0;  // the activation these facts are of (0: none yet)
  std::array<std::uint64_t, kHostOpCount> calls{};

  std::uint64_t editsBegun = 0;    // edits handed out
  std::uint64_t editsRefused = 0;  // beginEdit calls that yielded no edit
  std::vector<int> editErrors;     // the error given to each done that ended an edit, in order

  std::uint64_t scans = 0;              // scans served
  std::uint64_t scansFailed = 0;        // of those, scans that returned nonzero
  std::uint64_t scanElements = 0;       // elements delivered to scan callbacks
  std::uint64_t scanFaultsHit = 0;      // scans stopped by an injected scan fault
  std::uint64_t selectCalls = 0;        // select calls on a known element
  std::uint64_t selectFaultsHit = 0;    // select calls failed on purpose
  std::uint64_t selectionsChanged = 0;  // elements whose state a done with error 0 set

  std::vector<std::string> globalsAsked;  // distinct names looked up, the first kMaxNames
  std::vector<std::string> commandsRun;   // command strings carried out, the first kMaxNames

  std::uint64_t faults = 0;           // every fault found, kept in events or not
  std::vector<ProtocolEvent> events;  // the first kMaxEvents faults

  void count(HostOp op) { ++calls[std::size_t(op)]; }
  std::uint64_t callsOf(HostOp op) const { return calls[std::size_t(op)]; }
  std::uint64_t hostCalls() const;  // all of them
  bool faulted() const { return faults > 0; }
  bool scanFailed() const { return scansFailed > 0; }
  void add(ProtocolEvent event);
  void noteGlobal(const char* name);
  void noteCommand(const char* command);
  // The events' messages in order, and a last line "... and N more faults"
  // when some were not kept.
  std::vector<std::string> faultMessages() const;
  // "2 host calls: globalLookup 1, beginEdit 1" for messages.
  std::string callSummary() const;
};

}  // namespace modhost
