// `modhost view --html` and `run --html` without a browser: the page is one
// file that fetches nothing and carries three.js's licence, the report names
// it, and the output guard refuses what it refuses for every output, before
// any work. (tests/browser/ opens the pages in Chromium.)
#include "html_view/html_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "modhost_process.h"

namespace quorlex::test {
namespace {

TEST(HtmlPage, IsOneFileThatFetchesNothingAndCarriesTheLibrarysLicence) {
  if (!modhost::html::pagesInThisBuild()) GTEST_SKIP() << modhost::html::kNoPagesMessage;
  std::string page = scratchDirectory() + "/tower.html";
  ProcessResult view = runModhost({"view", examplePath(), "--html", page});
  ASSERT_EQ(view.exitCode, 0) << view.err;
  EXPECT_NE(view.out.find("Wrote the interactive page of layer 1 of " + examplePath() +
                          " (0 of 16 points and 0 of 14 polygons selected) to " + page),
            std::string::npos)
      << view.out;
  std::string html = readFile(page);
  EXPECT_NE(html.find("Permission is hereby granted, free of charge"), std::string::npos);
  EXPECT_NE(html.find("three.js r111"), std::string::npos);
  // Nothing loaded from elsewhere: no element names a source or a style sheet.
  EXPECT_FALSE(std::regex_search(html, std::regex(R"(<(script|img|link|iframe)[^>]*(src|href)=)")));

  std::string runPage = scratchDirectory() + "/run.html";
  ProcessResult run = runModhost({"run", modulePath(), "Sel With Surf", examplePath(),
                                  "--select-polygons", "0", "--html", runPage, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["html"], runPage);
  EXPECT_NE(readFile(runPage).find("data-state=\"0\""), std::string::npos);
}

// Each refused before any work: exit code 2, the reason named, no file left.
TEST(HtmlPage, RefusalsAreUsageErrorsBeforeAnyWork) {
  if (!modhost::html::pagesInThisBuild()) GTEST_SKIP() << modhost::html::kNoPagesMessage;
  std::string dir = scratchDirectory();
  std::string object = dir + "/tower.lwo";
  std::filesystem::copy_file(examplePath(), object);
  std::string before = readFile(object);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"view", object}, "--png FILE or --html FILE is required"},
      {{"view", object, "--html", object}, "--html " + object},
      {{"view", object, "--png", dir + "/same", "--html", dir + "/same"},
       "--html " + dir + "/same"},
      {{"view", object, "--html", dir + "/no/such/folder/page.html"}, "--html"},
      {{"run", modulePath(), "KZ-R_SelectWithSurface", object, "--html", object},
       "--html " + object},
  };
  for (const Case& c : cases) {
    ProcessResult run = runModhost(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.back() << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(readFile(object), before);
    EXPECT_FALSE(std::filesystem::exists(dir + "/same"));
  }
}

// A build made without Debian's libjs-three refuses --html on both
// commands, saying what is missing, and writes nothing.
TEST(HtmlPage, ABuildWithoutThreeJsSaysWhatIsMissing) {
  if (modhost::html::pagesInThisBuild()) GTEST_SKIP() << "this build carries three.js";
  std::string page = scratchDirectory() + "/page.html";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"view", examplePath(), "--html", page},
        {"run", modulePath(), "KZ-R_SelectWithSurface", examplePath(), "--html", page}}) {
    ProcessResult run = runModhost(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(std::string("--html: ") + modhost::html::kNoPagesMessage),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(page));
  }
}

}  // namespace
}  // namespace quorlex::test
