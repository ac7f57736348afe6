#include "command_line/bash_completion.h"

#include "command_line/command_table.h"

namespace modhost::cli {

namespace {

const char* kindWord(Completion kind) {
  switch (kind) {
    case Completion::kNothing:
      return "none";
    case Completion::kFile:
      return "file";
    case Completion::kModule:
      return "module";
    case Completion::kObject:
      return "object";
    case Completion::kServer:
      return "server";
    case Completion::kCheck:
      return "check";
  }
  return "none";
}

// The shell functions that every command's branch calls.
const char* const kHelpers = R"sh(_modhost_files() {
  # $@: the endings to offer, such as .lwo; none for any file. Directories
  # are offered too, to go on from.
  local IFS=$'\n' file ending
  compopt -o filenames 2>/dev/null
  COMPREPLY=()
  for file in $(compgen -f -- "$cur"); do
    if [[ $# -eq 0 || -d $file ]]; then
      COMPREPLY+=("$file")
      continue
    fi
    for ending in "$@"; do
      [[ ${file,,} == *"$ending" ]] && COMPREPLY+=("$file") && break
    done
  done
}

_modhost_complete_kind() {
  # $1: what the word is; $2: the module given on the line, if any
  local IFS=$'\n'
  case $1 in
    file) _modhost_files ;;
    module) _modhost_files .so .p .dll ;;
    object) _modhost_files .lwo ;;
    # Never server names: only the module knows them, and asking it would
    # run its code (a file just downloaded, say) at a press of Tab.
    server) ;;
    check)
      COMPREPLY=($(compgen -W "$("$modhost" validate --list 2>/dev/null | awk '{print $2}')" -- "${cur##*,}"))
      [[ $cur == *,* ]] && COMPREPLY=("${COMPREPLY[@]/#/${cur%,*},}") ;;
  esac
}

)sh";

}  // namespace

std::string bashCompletion(const ProgramDoc& program) {
  std::string out =
      "# bash completion for modhost, made from its command table.\n"
      "# shellcheck shell=bash\n\n";
  out += kHelpers;
  out += "_modhost() {\n";
  out += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  out += "  local modhost=${COMP_WORDS[0]}\n";
  out += "  COMPREPLY=()\n";
  std::string commands;
  for (const CommandDoc& command : program.commands)
    if (command.shown()) commands += command.name + " ";
  out += "  if [[ $COMP_CWORD -eq 1 ]]; then\n";
  out += "    COMPREPLY=($(compgen -W \"" + commands + "help --help --version -V\" -- \"$cur\"))\n";
  out += "    return\n  fi\n";
  out += "  local options='' valued='' arguments=''\n";
  out += "  case ${COMP_WORDS[1]} in\n";
  for (const CommandDoc& command : program.commands) {
    if (!command.shown()) continue;
    std::string options = "--help";
    std::string valued;
    std::string prevCases;
    for (const OptionDoc& option : command.options) {
      if (!option.shown()) continue;
      options += " --" + option.name;
      if (option.value.empty()) continue;
      valued += " --" + option.name;
      if (option.completes != Completion::kNothing)
        prevCases += "        --" + option.name + ") _modhost_complete_kind " +
                     kindWord(option.completes) + "; return ;;\n";
    }
    std::string arguments;
    for (const ArgumentDoc& argument : command.arguments)
      arguments += std::string(arguments.empty() ? "" : " ") + kindWord(argument.completes);
    out += "    " + command.name + ")\n";
    out += "      options='" + options + "'\n";
    out += "      valued='" + valued + " '\n";
    out += "      arguments='" + arguments + "'\n";
    if (!prevCases.empty()) out += "      case $prev in\n" + prevCases + "      esac\n";
    out += "      ;;\n";
  }
  out += "    help) COMPREPLY=($(compgen -W \"" + commands + "\" -- \"$cur\")); return ;;\n";
  out += "    *) return ;;\n";
  out += "  esac\n";
  out += R"sh(  # A value of an option that takes one is not completed further.
  [[ $valued == *" $prev "* ]] && return
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  # Which argument this word is: count the words before it that are neither
  # options nor their values; the first is the module where there is one.
  local i n=0 module='' word
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == -* ]]; then
      [[ $valued == *" $word "* ]] && ((i++))
      continue
    fi
    [[ $n -eq 0 ]] && module=$word
    ((n++))
  done
  local kinds=($arguments)
  [[ $n -lt ${#kinds[@]} ]] && _modhost_complete_kind "${kinds[n]}" "$module"
}

complete -F _modhost modhost
)sh";
  return out;
}

}  // namespace modhost::cli
