#!/usr/bin/env bash
# Holds the samples in README.md to what modhost prints today. A sample is
# a fenced block right after a marker line that holds its exact command:
#
#   <!-- sample: build/modhost info examples/tower.lwo -->
#   ```text
#   $ build/modhost info examples/tower.lwo
#   File:   examples/tower.lwo
#   ...
#   ```
#
# Each command runs from the repository root on the default build (standard
# input empty, standard error with standard output, the root's path shown
# relative). Without arguments the script reports every sample that
# differs and exits 1; with --update it rewrites those samples in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
readme="$root/README.md"
update=0
case ${1:-} in
  --update) update=1 ;;
  "") ;;
  *) echo "usage: scripts/readme-samples.sh [--update]" >&2; exit 2 ;;
esac
[[ -x "$root/build/modhost" ]] || {
  echo "readme-samples: build/modhost is missing; build the default preset first" >&2
  exit 2
}

# What the reader should see for one command.
sample_of() {
  local output
  output=$(cd "$root" && bash -c "$1" </dev/null 2>&1) || true
  printf '$ %s\n' "$1"
  [[ -z $output ]] || printf '%s\n' "${output//"$root/"/}"
}

rewritten=$(mktemp)
trap 'rm -f "$rewritten"' EXIT
stale=0 samples=0 state=text command="" body=""
lineno=0
while IFS= read -r line || [[ -n $line ]]; do
  lineno=$((lineno + 1))
  case $state in
    text)
      printf '%s\n' "$line" >>"$rewritten"
      if [[ $line =~ ^\<\!--\ sample:\ (.*)\ --\>$ ]]; then
        command=${BASH_REMATCH[1]}
        state=fence
      fi
      ;;
    fence)
      printf '%s\n' "$line" >>"$rewritten"
      if [[ $line != '```'* ]]; then
        echo "README.md:$lineno: the sample marker must be followed by a \`\`\` block" >&2
        exit 2
      fi
      state=body body=""
      ;;
    body)
      if [[ $line != '```' ]]; then
        body+="$line"$'\n'
        continue
      fi
      samples=$((samples + 1))
      expected=$(sample_of "$command")$'\n'
      if [[ $body != "$expected" ]]; then
        stale=$((stale + 1))
        echo "README.md:$lineno: the sample of \`$command\` is not what it prints now:" >&2
        diff <(printf '%s' "$body") <(printf '%s' "$expected") | sed 's/^/  /' >&2 || true
      fi
      if [[ $update -eq 1 ]]; then
        printf '%s' "$expected" >>"$rewritten"
      else
        printf '%s' "$body" >>"$rewritten"
      fi
      printf '%s\n' "$line" >>"$rewritten"
      state=text
      ;;
  esac
done <"$readme"
[[ $state == text ]] || { echo "README.md: a sample block does not end" >&2; exit 2; }

if [[ $update -eq 1 ]]; then
  cp "$rewritten" "$readme"
  echo "readme-samples: $samples samples, $stale rewritten"
  exit 0
fi
if [[ $stale -gt 0 ]]; then
  echo "readme-samples: $stale of $samples README samples differ from the program's output." >&2
  echo "readme-samples: if the new output is right, rewrite them with" >&2
  echo "  bash scripts/readme-samples.sh --update" >&2
  echo "(or cmake --build --preset default --target update_readme_samples) and commit README.md." >&2
  exit 1
fi
echo "readme-samples: all $samples README samples match"
