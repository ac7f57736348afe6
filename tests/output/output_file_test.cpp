// OutputFile: a write that fails leaves the old file as it was and removes
// only its own temporary; a write that succeeds replaces the file in one
// step, keeps its mode, and goes through a symbolic link to its target.
#include "output/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed with its contents at the end. names() lists everything
// in it, so a temporary left behind shows up as an extra name.
struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "output-file-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable string.
    path = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
  std::string file(const char* name) const { return (path / name).string(); }
  std::set<std::string> names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.insert(entry.path().filename());
    return names;
  }
};

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
std::string read(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

bool writeThrough(const std::string& path, const std::string& text, std::string* error,
                  const std::vector<std::string>& inputs = {}) {
  modhost::OutputFile file;
  if (!file.open(path, inputs, error)) return false;
  // The result of fwrite is ignored because commit has to report a failed write by itself.
  std::fwrite(text.data(), 1, text.size(), file.stream());
  return file.commit(error);
}

TEST(OutputFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  Folder folder;
  const std::string target = folder.file("picture.png");
  write(target, "the old picture");
  // A file size limit makes the write fail part way, as a full disk would.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ ends the process. When it is ignored, the write past the limit fails with
  // an error instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  // The text of 65536 bytes is well past this limit of 4096. The hard limit stays as it was, so
  // that the soft one can be raised again.
  rlimit small{4096, old.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  bool written = writeThrough(target, std::string(1 << 16, 'x'), &error);
  // Restored before the checks, so that they run under the normal limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write " + target), std::string::npos) << error;
  EXPECT_EQ(read(target), "the old picture");
  EXPECT_EQ(folder.names(), std::set<std::string>{"picture.png"});
}

TEST(OutputFile, AnUncommittedFileLeavesNothingBehind) {
  Folder folder;
  const std::string target = folder.file("picture.png");
  write(target, "old");
  {
    // The block ends without a commit, so the destructor has to clean up.
    modhost::OutputFile file;
    std::string error;
    ASSERT_TRUE(file.open(target, {}, &error)) << error;
    std::fputs("half a picture", file.stream());
  }
  EXPECT_EQ(read(target), "old");
  EXPECT_EQ(folder.names(), std::set<std::string>{"picture.png"});
}

TEST(OutputFile, ReplacesTheFileKeepingItsModeAndWritesThroughALink) {
  Folder folder;
  const std::string target = folder.file("picture.png");
  write(target, "old");
  // 0640 differs from the mode a new file usually gets, so a replacement that does not copy the
  // mode is noticed.
  fs::permissions(target, fs::perms(0640));
  fs::create_symlink(target, folder.file("link.png"));
  std::string error;
  ASSERT_TRUE(writeThrough(folder.file("link.png"), "new", &error)) << error;
  EXPECT_EQ(read(target), "new");
  // Renaming over the given path would have turned the link into a plain file.
  EXPECT_TRUE(fs::is_symlink(folder.file("link.png")));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
  EXPECT_EQ(folder.names(), (std::set<std::string>{"link.png", "picture.png"}));
}

TEST(OutputFile, ATargetThatBecameAFifoOrAnInputMeanwhileIsLeftAlone) {
  Folder folder;
  const std::string target = folder.file("out"), input = folder.file("object.lwo");
  write(input, "the object");
  // The target does not exist at open in either round, so only a check made at commit can catch
  // the change.
  for (bool fifo : {true, false}) {
    modhost::OutputFile file;
    std::string error;
    ASSERT_TRUE(file.open(target, {input}, &error)) << error;
    std::fputs("picture", file.stream());
    // Between open and commit the target turns into a FIFO, or into a link
    // to the input.
    if (fifo)
      ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
    else
      fs::create_hard_link(input, target);
    EXPECT_FALSE(file.commit(&error));
    EXPECT_NE(error.find(fifo ? "not a regular file" : "which this command reads"),
              std::string::npos)
        << error;
    // The FIFO is only tested for its type, since opening it to read would wait for a writer.
    EXPECT_EQ(fifo ? fs::is_fifo(target) : read(target) == "the object", true);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"object.lwo", "out"}));
    // The next round needs the name free, both for open and for creating the hard link.
    fs::remove(target);
  }
  // The hard link shares the input's data, so writing into the target would have changed the input
  // too.
  EXPECT_EQ(read(input), "the object");
}

}  // namespace
