/*
 * Turns the JSON table of scenarios into test parameters, command lines and expectations.
 * loadScenarios checks an entry's keys and their types before it becomes a Scenario, and the later
 * steps rely on that: they index the const entry without asking whether a required key is there.
 * runArguments builds the modhost command line from the entry, and expectOutcome compares the JSON
 * printed by that run with the entry's "expect" part. indicesOf brings both spellings of a
 * selection to one sorted form, so that they can be compared directly.
 */
#include "scenario_table.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <stdexcept>

#include "quorlex/module_descriptor.h"

namespace quorlex::test {

namespace {

using nlohmann::json;

// A new key must be added here as well as read below, or loadScenarios refuses the table.
const std::set<std::string> kScenarioKeys = {"name",   "object", "layer",   "points",  "polygons",
                                             "server", "menu",   "version", "noLocal", "expect"};
const std::set<std::string> kExpectKeys = {"exit",     "result", "version", "local", "points",
                                           "polygons", "menus",  "edits",   "faults"};

[[noreturn]] void fault(const std::string& where, const std::string& what) {
  throw std::runtime_error("scenario table: " + where + ": " + what);
}

void checkKeys(const json& entry, const std::set<std::string>& allowed, const std::string& where) {
  for (const auto& [key, value] : entry.items())
    if (allowed.count(key) == 0) fault(where, "unknown key \"" + key + "\"");
}

// `is` is one of json's own type tests, called through a member pointer. The contains() check must
// come first: operator[] on a const json with a missing key is undefined behaviour. An absent
// optional key passes, but a present one must still have the right type.
void require(const json& entry, const char* key, bool (json::*is)() const, const char* kind,
             const std::string& where, bool optional = false) {
  if (!entry.contains(key)) {
    if (optional) return;
    fault(where, std::string("no \"") + key + "\"");
  }
  if (!(entry[key].*is)()) fault(where, std::string("\"") + key + "\" is not " + kind);
}

void checkEntry(const json& entry, const std::string& where) {
  if (!entry.is_object()) fault(where, "not an object");
  checkKeys(entry, kScenarioKeys, where);
  require(entry, "name", &json::is_string, "a string", where);
  require(entry, "server", &json::is_string, "a string", where);
  require(entry, "object", &json::is_string, "a string", where, true);
  require(entry, "layer", &json::is_number_integer, "an integer", where, true);
  require(entry, "points", &json::is_string, "an index list", where, true);
  require(entry, "polygons", &json::is_string, "an index list", where, true);
  require(entry, "menu", &json::is_array, "a list of answers", where, true);
  require(entry, "version", &json::is_number_integer, "an integer", where, true);
  require(entry, "noLocal", &json::is_boolean, "true or false", where, true);
  require(entry, "expect", &json::is_object, "an object", where);
  const json& expect = entry["expect"];
  checkKeys(expect, kExpectKeys, where + " expect");
  require(expect, "result", &json::is_number_integer, "an integer", where);
  require(expect, "edits", &json::is_array, "a list of edit errors", where);
  // Both keys are required but may be a string or a list, so require(), which tests for one type,
  // does not fit. A null passes too and means no indices.
  for (const char* key : {"points", "polygons"}) {
    if (!expect.contains(key)) fault(where, std::string("expect has no \"") + key + "\"");
    indicesOf(expect[key]);  // throws on a malformed list
  }
  // These go to modhost as text; they are parsed here so that a malformed list stops the loading
  // and not a later run.
  for (const char* key : {"points", "polygons"})
    if (entry.contains(key)) indicesOf(entry[key]);
  const std::string& name = entry["name"].get_ref<const std::string&>();
  // gtest takes only ASCII letters, digits and underscores in a parameter name. The lambda takes
  // unsigned char because isalnum is undefined for a negative char.
  if (name.empty() || !std::all_of(name.begin(), name.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
    fault(where, "the name must be letters, digits and underscores (it names a test)");
}

json selectionOf(const json& points, const json& polygons) {
  return {{"points", indicesOf(points)}, {"polygons", indicesOf(polygons)}};
}

}  // namespace

// For "0-2,5": 0 is read, the '-' makes 2 the end, `at` lands on the comma and 0, 1, 2 are added;
// past the comma, 5 is a range of one. "3-1" and "1;2" are refused, while null gives no indices.
std::vector<long> indicesOf(const json& value) {
  std::vector<long> indices;
  if (value.is_array()) {
    for (const json& index : value) {
      if (!index.is_number_integer()) throw std::runtime_error("not an index: " + index.dump());
      indices.push_back(index.get<long>());
    }
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t used = 0;
      // stol throws by itself when no number starts here, as between two commas.
      long first = std::stol(text.substr(at), &used);
      at += used;
      long last = first;
      if (at < text.size() && text[at] == '-') {
        last = std::stol(text.substr(at + 1), &used);
        at += used + 1;
      }
      if (last < first || (at < text.size() && text[at] != ','))
        throw std::runtime_error("malformed index list \"" + text + "\"");
      for (long index = first; index <= last; ++index) indices.push_back(index);
      if (at < text.size()) ++at;
    }
  } else if (!value.is_null()) {
    throw std::runtime_error("not an index list: " + value.dump());
  }
  // Order in the table does not matter after this, but a repeated index stays repeated and would
  // not match a selection that lists it once.
  std::sort(indices.begin(), indices.end());
  return indices;
}

std::vector<Scenario> loadScenarios(const std::string& tablePath) {
  std::ifstream file(tablePath);
  if (!file) throw std::runtime_error("cannot read the scenario table " + tablePath);
  json table = json::parse(file);
  if (!table.contains("scenarios") || !table["scenarios"].is_array())
    fault(tablePath, "no \"scenarios\" list");
  std::vector<Scenario> scenarios;
  std::set<std::string> names;
  for (const json& entry : table["scenarios"]) {
    // Counted from 0; the number equals the entry's position because a bad entry throws and ends
    // the loop.
    std::string where = "entry " + std::to_string(scenarios.size());
    checkEntry(entry, where);
    std::string name = entry["name"];
    // gtest needs distinct parameter names within a suite.
    if (!names.insert(name).second) fault(where, "a second scenario named " + name);
    scenarios.push_back({name, entry});
  }
  return scenarios;
}

// An absent optional key leaves its option out, so modhost decides. dump() writes the integers as
// plain digits; the index lists are passed on in the table's own spelling.
std::vector<std::string> runArguments(const Scenario& scenario, const std::string& modulePath,
                                      const std::string& sourceDir) {
  const json& entry = scenario.entry;
  auto text = [&entry](const char* key) { return entry[key].get<std::string>(); };
  std::vector<std::string> args = {"run", modulePath, text("server")};
  if (entry.contains("object")) args.push_back(sourceDir + "/" + text("object"));
  if (entry.contains("layer")) args.insert(args.end(), {"--layer", entry["layer"].dump()});
  if (entry.contains("points")) args.insert(args.end(), {"--select-points", text("points")});
  if (entry.contains("polygons")) args.insert(args.end(), {"--select-polygons", text("polygons")});
  for (const json& answer : entry.value("menu", json::array()))
    args.insert(args.end(), {"--menu-choice", answer.get<std::string>()});
  if (entry.contains("version"))
    args.insert(args.end(), {"--server-version", entry["version"].dump()});
  if (entry.value("noLocal", false)) args.push_back("--no-local");
  args.push_back("--json");
  return args;
}

void expectOutcome(const Scenario& scenario, int exitCode, const std::string& output,
                   const std::string& errors) {
  const json& entry = scenario.entry;
  const json& expect = entry["expect"];
  SCOPED_TRACE("scenario " + scenario.name + "; standard error:\n" + errors);
  EXPECT_EQ(exitCode, expect.value("exit", 0));
  // Being non-const, `outcome` yields null for a key the run did not print, so the comparisons
  // below fail instead of running into undefined behaviour.
  json outcome;
  try {
    outcome = json::parse(output);
  } catch (const json::parse_error& error) {
    ADD_FAILURE() << "no JSON on standard output (" << error.what() << "):\n" << output;
    return;
  }
  EXPECT_EQ(outcome["server"], entry["server"]);
  const std::string serverClass = outcome.value("class", "");
  EXPECT_TRUE(serverClass == quorlex::kMeshDataEditClass ||
              serverClass == quorlex::kCommandSequenceClass)
      << serverClass;
  // Without --server-version the activation gets the class's own version.
  const int classVersion = serverClass == quorlex::kMeshDataEditClass
                               ? quorlex::kMeshDataEditVersion
                               : quorlex::kCommandSequenceVersion;
  EXPECT_EQ(outcome["version"], expect.value("version", classVersion));
  EXPECT_EQ(outcome["local"], expect.value("local", true));
  if (entry.contains("layer")) {
    EXPECT_EQ(outcome["layer"], entry["layer"]);
  }
  EXPECT_EQ(outcome["result"], expect["result"]);
  // An absent selection reads as null, which selectionOf turns into an empty list.
  EXPECT_EQ(outcome["before"],
            selectionOf(entry.value("points", json()), entry.value("polygons", json())))
      << "the starting selection";
  EXPECT_EQ(outcome["after"], selectionOf(expect["points"], expect["polygons"]))
      << "the selection after the run";
  EXPECT_EQ(outcome["menus"], expect.value("menus", json::array())) << outcome["menus"].dump(1);
  // The table lists bare error codes, the run prints objects: [0] becomes [{"error": 0}].
  json edits = json::array();
  for (const json& error : expect["edits"]) edits.push_back({{"error", error}});
  EXPECT_EQ(outcome["edits"], edits);
  // The table has no key for panels, so a run that reports one fails.
  EXPECT_EQ(outcome["panels"], json::array());
  EXPECT_EQ(outcome["faults"], expect.value("faults", json::array()));
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; }

}  // namespace quorlex::test
