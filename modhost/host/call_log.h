// The record of every host call a module makes, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace modhost {

struct HostCall {
  std::string op;                 // the operation, e.g. "selectPolygon"
  std::vector<std::string> args;  // ids shown as "point 3" / "polygon 5"
  std::string result;             // "" for operations without a result

  std::string toString() const;   // "selectPolygon(polygon 5, 1) -> 0"
};

class CallLog {
 public:
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // Appends a call; returns its index, for setting a result later.
  std::size_t add(std::string op, std::vector<std::string> args, std::string result = "");
  void setResult(std::size_t index, std::string result);
  void clear() { calls_.clear(); }

  const std::vector<HostCall>& calls() const { return calls_; }
  std::size_t size() const { return calls_.size(); }
  bool empty() const { return calls_.empty(); }
  const HostCall& operator[](std::size_t index) const { return calls_[index]; }
  // The operations in order, and how many calls of one operation there were.
  std::vector<std::string> ops() const;
  std::size_t count(const std::string& op) const;
  // The calls of one operation, in order.
  std::vector<HostCall> of(const std::string& op) const;

 private:
  bool enabled_ = true;
  std::vector<HostCall> calls_;
};

}  // namespace modhost
