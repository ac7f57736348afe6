// Traps for the words of a host record that this host does not provide. A
// module that calls one gets 0 back and a fault that names the record and
// the word, instead of a jump through a null pointer.
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "host/host_entry.h"

namespace modhost {

namespace {

// "word 12", made at compile time: a trap's name is there before any call.
template <std::size_t Word>
struct WordName {
  static_assert(Word < 1000);
  static constexpr std::array<char, 9> text = [] {
    std::array<char, 9> name{'w', 'o', 'r', 'd', ' '};
    std::size_t at = 5;
    if (Word >= 100) name[at++] = char('0' + Word / 100);
    if (Word >= 10) name[at++] = char('0' + Word / 10 % 10);
    name[at] = char('0' + Word % 10);
    return name;
  }();
};

// Counted and made a fault, but not written to the call log.
template <const char* R, std::size_t Word>
constexpr EntryPoint kTrapCall{WordName<Word>::text.data(), R, HostOp::kUnprovidedWord,
                               TokenKind::kEdit, false};

template <const char* R, std::size_t Word>
std::intptr_t trap() {
  auto args = [] { return std::vector<std::string>{}; };
  return enterHost(kTrapCall<R, Word>, nullptr, std::intptr_t(0), args, [](EnteredCall& call) {
    call.fault(std::string("called word ") + std::to_string(Word) + " of " + R +
               ", which this host does not provide");
    return std::intptr_t(0);
  });
}

using TrapFunc = std::intptr_t (*)();

template <const char* R, std::size_t... Words>
constexpr std::array<TrapFunc, sizeof...(Words)> trapTable(std::index_sequence<Words...>) {
  return {&trap<R, Words>...};
}

// Every null word of the record becomes its trap.
template <const char* R, typename T>
void fill(T& record) {
  constexpr std::size_t words = sizeof(T) / sizeof(void*);
  static constexpr auto traps = trapTable<R>(std::make_index_sequence<words>{});
  for (std::size_t word = 0; word < words; ++word) {
    void* slot = nullptr;
    std::memcpy(&slot, reinterpret_cast<char*>(&record) + word * sizeof(void*), sizeof slot);
    if (slot != nullptr) continue;
    TrapFunc trapFunc = traps[word];
    std::memcpy(reinterpret_cast<char*>(&record) + word * sizeof(void*), &trapFunc,
                sizeof trapFunc);
  }
}

}  // namespace

void installTraps(quorlex::MeshEdit& record) { fill<kMeshEditRecord>(record); }
void installTraps(quorlex::ModelerCommandContext& record) { fill<kCommandContextRecord>(record); }
void installTraps(quorlex::SceneObjects& record) { fill<kSceneObjectsRecord>(record); }
void installTraps(quorlex::ContextMenuServices& record) { fill<kMenuRecord>(record); }
void installTraps(quorlex::PanelServices& record) { fill<kPanelRecord>(record); }
void installTraps(quorlex::PanelDrawOps& record) { fill<kDrawOpsRecord>(record); }
void installTraps(quorlex::PolygonInfo& record) {
  record.reserved1 = reinterpret_cast<void*>(&trap<kPolygonInfoRecord, 1>);
  record.reserved2 = reinterpret_cast<void*>(&trap<kPolygonInfoRecord, 2>);
}
void installTraps(quorlex::PointInfo& record) {
  record.reserved1 = reinterpret_cast<void*>(&trap<kPointInfoRecord, 1>);
  record.reserved2 = reinterpret_cast<void*>(&trap<kPointInfoRecord, 2>);
}

}  // namespace modhost
