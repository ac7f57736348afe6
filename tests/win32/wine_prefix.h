// A Wine prefix of its own in a temporary folder, for running the Windows
// test programs quietly: WINEDEBUG=-all, a 32-bit prefix (or a 64-bit one,
// which runs 64-bit programs), no prompts to install Mono or Gecko. Making
// the prefix takes several seconds; runs in it are quick.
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
  // `bits` is 32 or 64. Throws when no folder can be made.
  WinePrefix(std::string wine, int bits);
  ~WinePrefix();  // stops its wineserver, removes it
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  const std::string& path() const { return path_; }
  // The Linux folder that is C:\ in the prefix.
  std::string driveC() const { return path_ + "/drive_c"; }

  // Removes every drive that maps the Linux root (Z: in a new prefix), so
  // that programs in the prefix see only what a Windows machine has.
  void unmapLinuxRoot() const;

  // Sets WINEPREFIX and the other variables of this prefix in this process's
  // environment, for programs that start Wine themselves.
  void exportEnvironment() const;

  // Runs `program` (a Windows executable, or a Windows path such as
  // C:\work\modhost.exe) with `arguments` under Wine, in a UTF-8 locale, so
  // that any letter of an argument reaches the program.
  // `directory` is the Linux folder it starts in; "": this process's.
  // `closeOutputAfter`: standard output a pipe closed after that many bytes
  // (Launch::closeOutputAfter); -1: captured.
  ProgramRun run(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory = "", long closeOutputAfter = -1) const;

 private:
  void initialise() const;
  void remove() const;  // stops its wineserver, removes its folder
  std::string environment() const;
  std::string wineserver() const;

  std::string wine_;
  int bits_;
  std::string path_;
};

}  // namespace quorlex::test
