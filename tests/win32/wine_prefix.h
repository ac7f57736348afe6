// A Wine prefix of its own in a temporary folder, for running the Windows
// test programs quietly: WINEDEBUG=-all, a 32-bit prefix, no prompts to
// install Mono or Gecko. The first program run in it creates the prefix,
// which takes several seconds; later runs are quick.
#pragma once

#include <string>
#include <vector>

namespace quorlex::test {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output, with the console's CR LF as LF
  std::string errors;  // standard error, the same way
};

class WinePrefix {
 public:
  explicit WinePrefix(std::string wine);  // throws when no folder can be made
  ~WinePrefix();                          // stops its wineserver, removes it
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  const std::string& path() const { return path_; }

  // Runs `program` (a Windows executable) with `arguments` under Wine.
  ProgramRun run(const std::string& program, const std::vector<std::string>& arguments) const;

 private:
  std::string environment() const;
  std::string wineserver() const;

  std::string wine_;
  std::string path_;
};

}  // namespace quorlex::test
