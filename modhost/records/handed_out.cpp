#include "records/handed_out.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "records/guard_pages.h"

namespace modhost {

namespace {

// The guarded rooms that live, as the fault handler reads them: plain data
// in a table of fixed size, so that the handler allocates nothing and
// follows no pointer it did not write. A room beyond the table, or one for
// which no address space is left, is plain memory (unguardedRooms).
struct Slot {
  std::atomic<bool> used{false};
  std::uintptr_t guardLow = 0, guardHigh = 0;  // the inaccessible bytes
  std::uintptr_t start = 0;                    // the record placed last
  std::size_t bytes = 0;
  HandedOutName name{};
  const char* op = nullptr;
  RecordGuard guard = RecordGuard::kNone;
};

constexpr int kSlots = int(kGuardedRoomsAtOnce);
Slot slots[kSlots];

std::atomic<std::uint64_t> unguarded{0};

char* sinkText = nullptr;
std::size_t sinkRoom = 0;
std::uint32_t* sinkLength = nullptr;

// A bounded text built without allocating, for the fault handler.
struct Line {
  char text[480];
  std::size_t length = 0;
  void add(const char* part) {
    while (part != nullptr && *part != 0 && length < sizeof text) text[length++] = *part++;
  }
  void add(long long value) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
      digits[n++] = char('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) add("-");
    while (n > 0 && length < sizeof text) text[length++] = digits[--n];
  }
};

// "the module touched item 3 of PolygonInfo.points (3 items), past its end,
// handed out by scanPolygons".
void describeHit(const Slot& slot, std::uintptr_t address, Line& line) {
  const std::size_t unit = slot.name.unitBytes == 0 ? 1 : slot.name.unitBytes;
  long long index = address >= slot.start
                        ? static_cast<long long>((address - slot.start) / unit)
                        : -static_cast<long long>((slot.start - address + unit - 1) / unit);
  const long long count = static_cast<long long>(slot.bytes / unit);
  line.add("the module touched ");
  line.add(slot.name.unit);
  line.add(" ");
  line.add(index);
  line.add(" of ");
  line.add(slot.name.record);
  if (slot.name.text && slot.bytes > 0) {
    // The string itself, which the room still holds: printable ASCII, the
    // rest as '?', cut at 40 bytes.
    const auto* text = reinterpret_cast<const unsigned char*>(slot.start);
    const std::size_t shown = slot.bytes - 1 < 40 ? slot.bytes - 1 : 40;
    line.add(" \"");
    for (std::size_t i = 0; i < shown && line.length < sizeof line.text; ++i)
      line.text[line.length++] = text[i] >= 0x20 && text[i] < 0x7F ? char(text[i]) : '?';
    line.add(shown < slot.bytes - 1 ? "...\"" : "\"");
  }
  line.add(" (");
  line.add(count);
  line.add(" ");
  line.add(slot.name.unit);
  line.add(count == 1 ? ")" : "s)");
  line.add(slot.guard == RecordGuard::kEnd ? ", past its end" : ", before its start");
  line.add(", handed out by ");
  line.add(slot.op != nullptr ? slot.op : "the host");
}

void reportHit(std::uintptr_t address) {
  for (const Slot& slot : slots) {
    if (!slot.used.load(std::memory_order_acquire)) continue;
    if (address < slot.guardLow || address >= slot.guardHigh) continue;
    Line line;
    describeHit(slot, address, line);
    if (sinkText != nullptr && sinkLength != nullptr) {
      std::size_t count = line.length < sinkRoom ? line.length : sinkRoom;
      std::memcpy(sinkText, line.text, count);
      *sinkLength = static_cast<std::uint32_t>(count);
    } else {
      guard_pages::writeError("modhost: guarded record: ");
      guard_pages::writeError(line.text, line.length);
      guard_pages::writeError("\n");
    }
    return;
  }
}

std::size_t roundToPages(std::size_t bytes) {
  const std::size_t page = guard_pages::pageBytes();
  return (bytes + page - 1) / page * page;
}

}  // namespace

std::uint64_t unguardedRooms() { return unguarded.load(std::memory_order_relaxed); }

std::size_t guardBytes() { return roundToPages(4096 * sizeof(void*) + sizeof(void*)); }

void reportGuardHitsIn(char* text, std::size_t room, std::uint32_t* length) {
  sinkText = text;
  sinkRoom = room;
  sinkLength = length;
}

HandedOutRoom::HandedOutRoom(RecordGuard guard, HandedOutName name) : guard_(guard), name_(name) {}

HandedOutRoom::~HandedOutRoom() { release(); }

void HandedOutRoom::release() {
  if (slot_ >= 0) slots[slot_].used.store(false, std::memory_order_release);
  slot_ = -1;
  if (mapped_ != nullptr)
    guard_pages::unmap(mapped_, mappedBytes_);
  else
    ::operator delete(base_);
  mapped_ = nullptr;
  base_ = nullptr;
  capacity_ = 0;
}

void HandedOutRoom::grow(std::size_t bytes) {
  release();
  if (guard_ != RecordGuard::kNone) {
    if (growGuarded(bytes)) return;
    unguarded.fetch_add(1, std::memory_order_relaxed);
  }
  // Exactly as large as the record: a sanitizer build sees a read past it.
  base_ = static_cast<unsigned char*>(::operator new(bytes == 0 ? 1 : bytes));
  capacity_ = bytes;
}

bool HandedOutRoom::growGuarded(std::size_t bytes) {
  int free = -1;
  for (int i = 0; i < kSlots && free < 0; ++i) {
    bool expected = false;
    if (!slots[i].used.load(std::memory_order_relaxed) &&
        slots[i].used.compare_exchange_strong(expected, true))
      free = i;
  }
  if (free < 0) return false;
  // The record's pages and the guard beside them, in one mapping.
  const std::size_t data = roundToPages(bytes == 0 ? 1 : bytes);
  const std::size_t guard = guardBytes();
  auto* mapped = static_cast<unsigned char*>(guard_pages::mapInaccessible(data + guard));
  unsigned char* dataStart = guard_ == RecordGuard::kEnd ? mapped : mapped + guard;
  if (mapped == nullptr || !guard_pages::allowAccess(dataStart, data)) {
    if (mapped != nullptr) guard_pages::unmap(mapped, data + guard);
    slots[free].used.store(false, std::memory_order_release);
    return false;
  }
  mapped_ = mapped;
  mappedBytes_ = data + guard;
  base_ = dataStart;
  capacity_ = data;
  guard_pages::watchFaults(reportHit);
  Slot& slot = slots[free];
  unsigned char* guardStart = guard_ == RecordGuard::kEnd ? dataStart + data : mapped;
  slot.guardLow = reinterpret_cast<std::uintptr_t>(guardStart);
  slot.guardHigh = slot.guardLow + guard;
  slot.name = name_;
  slot.guard = guard_;
  slot.start = reinterpret_cast<std::uintptr_t>(dataStart);
  slot.bytes = 0;
  slot.op = nullptr;
  slot_ = free;
  return true;
}

void HandedOutRoom::note(std::size_t bytes, const char* op) {
  placed_ = bytes;
  if (slot_ < 0) return;
  Slot& slot = slots[slot_];
  slot.start = reinterpret_cast<std::uintptr_t>(
      guard_ == RecordGuard::kEnd ? base_ + capacity_ - bytes : base_);
  slot.bytes = bytes;
  slot.op = op;
}

}  // namespace modhost
