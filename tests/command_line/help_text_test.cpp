// The help and the manual page, made from the command table: every entry
// ends where its sentence does, no line is wider than a terminal, the manual
// has its EXAMPLES and ENVIRONMENT, and every example runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "command_line/command_table.h"
#include "command_line/doc_text.h"
#include "command_line/man_page.h"
#include "modhost_process.h"

namespace quorlex::test {
namespace {

using namespace modhost::cli;

// Words a sentence cannot end with: a text that ends with one was cut.
bool endsMidSentence(const std::string& prose) {
  static const std::set<std::string> kDangling = {
      "a",    "an",    "the",  "of",    "to",    "and",  "or",    "with",  "for",   "in",
      "on",   "by",    "from", "as",    "at",    "its",  "their", "whose", "that",  "which",
      "than", "into",  "is",   "are",   "but",   "nor",  "if",    "when",  "while", "one's",
      "this", "these", "each", "every", "whose", "such", "not",   "no",    "be"};
  std::string text = prose;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty()) return true;
  char last = text.back();
  if (last == '.' || last == '?' || last == '!') return false;
  if (last == ',' || last == ';' || last == ':' || last == '(' || last == '-') return true;
  std::string word =
      text.substr(text.find_last_of(' ') == std::string::npos ? 0 : text.find_last_of(' ') + 1);
  std::string bare;
  for (char c : word)
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') bare += char(std::tolower(c));
  if (bare.size() > 2 && bare.compare(bare.size() - 2, 2, "'s") == 0) return true;
  return kDangling.count(bare) != 0;
}

// Every text of the table with where it stands, for messages.
std::vector<std::pair<std::string, std::string>> everyText() {
  const ProgramDoc& program = programDoc();
  std::vector<std::pair<std::string, std::string>> texts = {
      {"modhost's description", program.description}, {"modhost's notes", program.notes}};
  auto addOptions = [&](const std::string& where, const std::vector<OptionDoc>& options) {
    for (const OptionDoc& option : options)
      if (option.shown()) texts.emplace_back(where + " --" + option.name, option.help);
  };
  auto addCodes = [&](const std::string& where, const std::vector<ExitCodeDoc>& codes) {
    for (const ExitCodeDoc& code : codes)
      texts.emplace_back(where + " exit code " + std::to_string(code.code), code.meaning);
  };
  addOptions("modhost", program.options);
  addCodes("modhost", program.exitCodes);
  for (const auto& [command, meaning] : program.examples)
    texts.emplace_back("the example " + command, meaning);
  for (const auto& [name, meaning] : program.environment) texts.emplace_back(name, meaning);
  for (const CommandDoc& command : program.commands) {
    texts.emplace_back(command.name + "'s summary", command.summary);
    texts.emplace_back(command.name + "'s description", command.description);
    if (!command.notes.empty()) texts.emplace_back(command.name + "'s notes", command.notes);
    addOptions(command.name, command.options);
    addCodes(command.name, command.exitCodes);
  }
  return texts;
}

TEST(HelpText, EveryEntryEndsWhereItsSentenceDoes) {
  // The check itself, on texts once shipped cut and on whole ones.
  EXPECT_TRUE(endsMidSentence("print this help; `modhost COMMAND --help` prints a command's"));
  EXPECT_TRUE(endsMidSentence("the points selected before the"));
  EXPECT_TRUE(endsMidSentence("the layer, by its number in the file,"));
  EXPECT_FALSE(
      endsMidSentence("print this help; `modhost COMMAND --help` prints one command's help"));
  EXPECT_FALSE(endsMidSentence("the points selected before the run"));

  for (const auto& [where, text] : everyText()) {
    std::vector<TextBlock> blocks = textBlocks(text);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (blocks[i].literal) continue;
      std::string prose = blocks[i].lines[0];
      // A colon that introduces an example is where it should be.
      if (i + 1 < blocks.size() && blocks[i + 1].literal && prose.back() == ':') continue;
      EXPECT_FALSE(endsMidSentence(prose)) << where << " ends mid-sentence: \"" << prose << "\"";
    }
  }
}

TEST(HelpText, EveryHelpLineFitsATerminal) {
  std::vector<std::vector<std::string>> requests = {{"--help"}};
  for (const CommandDoc& command : programDoc().commands)
    if (command.shown()) requests.push_back({command.name, "--help"});
  for (const std::vector<std::string>& request : requests) {
    ProcessResult run = runModhost(request);
    ASSERT_EQ(run.exitCode, 0) << request[0];
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 79u) << request[0] << ": " << line;
  }
}

TEST(HelpText, TheManualHasExamplesAndItsEnvironment) {
  std::string page = manPage(programDoc());
  for (const char* part :
       {".SH EXAMPLES\n", ".SH ENVIRONMENT\n", "\n.B MODHOST_EXE\n", "\n.B WINEPREFIX\n",
        "\n.B MODHOST_FAILMALLOC\n", "`modhost COMMAND \\-\\-help` prints one command's help"})
    EXPECT_NE(page.find(part), std::string::npos) << "no " << part << " in the manual";
  ProcessResult help = runModhost({"--help"});
  for (const char* part : {"\nExamples:\n", "\nEnvironment:\n  MODHOST_EXE\n"})
    EXPECT_NE(help.out.find(part), std::string::npos) << "no " << part << " in --help";
}

// A command line split as a shell would: blanks, and double quotes.
std::vector<std::string> shellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted, any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear(), any = false;
    } else {
      word += c, any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// Each example as a user would paste it, with the build's own paths and the
// pictures in a scratch folder: it runs and succeeds.
TEST(HelpText, EveryExampleRuns) {
  std::string scratch = scratchDirectory();
  for (const auto& [command, meaning] : programDoc().examples) {
    std::vector<std::string> words = shellWords(command);
    ASSERT_EQ(words.at(0), "modhost");
    words.erase(words.begin());
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "build/pluginServer.so") words[i] = modulePath();
      if (words[i] == "examples/tower.lwo") words[i] = examplePath();
      if (i > 0 && (words[i - 1] == "--png" || words[i - 1] == "--view"))
        words[i] = scratch + "/" + words[i];
    }
    ProcessResult run = runModhost(words);
    EXPECT_EQ(run.exitCode, 0) << command << ":\n" << run.err;
  }
}

}  // namespace
}  // namespace quorlex::test
