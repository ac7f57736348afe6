// `modhost list MODULE`: the module's servers in table order.
#include "commands/list/list_command.h"

#include <algorithm>
#include <sstream>

#include "command_job/command_job.h"
#include "command_line/cli_error.h"
#include "console/json_writer.h"
#include "inputs/module_input.h"
#include "process/job_child.h"
#include "text/display_text.h"

namespace modhost::cli {

namespace {

struct ServerRow {
  std::string serverClass, name, userName, buttonName, selection;
};

ServerRow rowOf(const ServerInfo& server) {
  return {lineForDisplay(server.serverClass), lineForDisplay(server.name),
          lineForDisplay(server.tag(quorlex::kTagUserName)),
          lineForDisplay(server.tag(quorlex::kTagButtonName)),
          lineForDisplay(server.tag(quorlex::kTagSelectionKind))};
}

void printPlain(std::ostream& out, const LoadedModule& module) {
  out << "Module:   " << module.path() << '\n';
  out << "Start-up: returned " << module.startupResult() << '\n';
  out << "Servers:  " << module.servers().size() << '\n';
  std::vector<ServerRow> rows = {{"Class", "Server", "User name", "Button", "Selection"}};
  for (const ServerInfo& server : module.servers()) rows.push_back(rowOf(server));
  for (ServerRow& row : rows)
    if (row.selection.empty()) row.selection = "-";
  std::size_t widths[4] = {};
  for (const ServerRow& row : rows) {
    widths[0] = std::max(widths[0], row.serverClass.size());
    widths[1] = std::max(widths[1], row.name.size());
    widths[2] = std::max(widths[2], row.userName.size());
    widths[3] = std::max(widths[3], row.buttonName.size());
  }
  auto cell = [&](const std::string& text, std::size_t width) {
    return text + std::string(width + 2 - std::min(width, text.size()), ' ');
  };
  out << '\n';
  for (const ServerRow& row : rows)
    out << "  " << cell(row.serverClass, widths[0]) << cell(row.name, widths[1])
        << cell(row.userName, widths[2]) << cell(row.buttonName, widths[3]) << row.selection
        << '\n';
}

void printJson(std::ostream& out, const LoadedModule& module) {
  JsonWriter json(out);
  json.beginObject();
  json.member("module", displayUtf8(module.path()));
  json.member("startup", std::size_t(module.startupResult()));
  json.key("servers").beginArray();
  for (const ServerInfo& server : module.servers()) {
    ServerRow row = rowOf(server);
    json.beginObject();
    json.member("class", row.serverClass);
    json.member("name", row.name);
    json.member("userName", row.userName);
    json.member("buttonName", row.buttonName);
    json.key("selection");
    if (row.selection.empty())
      json.null();
    else
      json.value(row.selection);
    json.key("tags").beginArray();
    for (const ServerTagInfo& tag : server.tags)
      json.beginObject().member("code", tag.code).member("text", displayUtf8(tag.text)).endObject();
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

}  // namespace

int runList(const CommandLine& line, Streams& io) {
  if (line.has("json") && line.has("names"))
    throw usageError("--json and --names each choose what list prints; give one of them");
  if (!line.has("in-process") && process::JobChild::current() == nullptr)
    return runCommandInJob("list", line.words, io,
                           {double(line.number("timeout")),
                            false,
                            line.has("json"),
                            double(line.number("load-timeout")),
                            {"its server table was read", "the list of its servers", false}});
  std::unique_ptr<LoadedModule> module = loadModule(line.positionals[0]);
  std::ostringstream listing;
  if (line.has("names")) {
    for (const ServerInfo& server : module->servers())
      listing << lineForDisplay(server.name) << '\n';
  } else if (line.has("json"))
    printJson(listing, *module);
  else
    printPlain(listing, *module);
  // Shut down before the listing is printed, as run does before its report:
  // a module that crashes there has its crash reported, not its servers.
  module.reset();
  io.out << listing.str();
  return kExitOk;
}

}  // namespace modhost::cli
