// The memory of the records the host hands the module to read: an info
// record (PolygonInfo), a list (a polygon's point ids), a string (a tag).
// Each lives in a HandedOutRoom. Unguarded, a room is plain heap memory;
// guarded, it is pages of its own placed so that the record ends where a
// run of inaccessible pages starts (RecordGuard::kEnd), or starts where
// one ends (kStart). A read or write past that end faults at once, and the
// fault handler names the room's record and the operation that handed it
// out, in the note set by reportGuardHitsIn, or on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace modhost {

enum class RecordGuard : std::uint8_t {
  kNone,   // plain memory
  kEnd,    // the record's last byte is followed by inaccessible pages
  kStart,  // its first byte follows them
};

// What a room's record is called in the report of a fault in its guard:
// "item 3 of PolygonInfo.points (3 items), past its end, handed out by
// scanPolygons". Literals of the program: the fault handler reads them.
struct HandedOutName {
  const char* record;  // "PolygonInfo.points"
  const char* unit;    // what the record is counted in: "item", "word", "byte"
  std::size_t unitBytes;
  bool text = false;  // a string: the report shows it
};

class HandedOutRoom {
 public:
  HandedOutRoom(RecordGuard guard, HandedOutName name);
  ~HandedOutRoom();
  HandedOutRoom(const HandedOutRoom&) = delete;
  HandedOutRoom& operator=(const HandedOutRoom&) = delete;

  RecordGuard guard() const { return guard_; }

  // Room for `bytes` bytes against the guard, handed out by `op`; aligned
  // for any record whose size is a multiple of its alignment. What the
  // room held before may be gone (it moves when it must grow).
  void* place(std::size_t bytes, const char* op) {
    if (bytes > capacity_) grow(bytes);
    if (guard_ == RecordGuard::kNone) return base_;
    note(bytes, op);
    return guard_ == RecordGuard::kEnd ? base_ + capacity_ - bytes : base_;
  }
  // `count` items of T; `op` as for place.
  template <typename T>
  T* placeArray(std::size_t count, const char* op) {
    return static_cast<T*>(place(count * sizeof(T), op));
  }
  // A T made in the room, zeroed.
  template <typename T>
  T& make(const char* op) {
    return *new (place(sizeof(T), op)) T{};
  }
  // The record in the room is handed out again, by `op`.
  void handOutAgain(const char* op) {
    if (guard_ != RecordGuard::kNone) note(placed_, op);
  }

 private:
  void grow(std::size_t bytes);
  bool growGuarded(std::size_t bytes);
  void release();
  void note(std::size_t bytes, const char* op);

  RecordGuard guard_;
  HandedOutName name_;
  unsigned char* base_ = nullptr;  // where the record may start: the room's first byte
  std::size_t capacity_ = 0;
  std::size_t placed_ = 0;           // the size of the record placed last
  unsigned char* mapped_ = nullptr;  // guarded: the whole mapping, guard included
  std::size_t mappedBytes_ = 0;
  int slot_ = -1;  // guarded: its entry in the fault handler's table, or -1
};

// Where a fault in a guard is reported: `text` of `room` bytes, its length
// in `length`, as the job's note page holds them; null: on standard error.
void reportGuardHitsIn(char* text, std::size_t room, std::uint32_t* length);

// How many guarded rooms may live at once (each is some 40 KiB of address
// space); a room asked for beyond them is plain memory.
inline constexpr std::size_t kGuardedRoomsAtOnce = 4096;
// The rooms made so far that asked for a guard and got plain memory: beyond
// kGuardedRoomsAtOnce, or with no address space left.
std::uint64_t unguardedRooms();

// The bytes of inaccessible memory beyond a guarded record: a read as far
// as 4,096 words past it still lands in the guard.
std::size_t guardBytes();

}  // namespace modhost
