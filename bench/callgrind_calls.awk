# Sums, per called function, the calls made to it and their inclusive
# instructions, from a callgrind output file (name compression handled).
function name(spec,    id, rest) {
  if (match(spec, /^\([0-9]+\)/)) {
    id = substr(spec, 2, RLENGTH - 2); rest = substr(spec, RLENGTH + 1); sub(/^ /, "", rest)
    if (rest != "") names[id] = rest
    return names[id]
  }
  return spec
}
/^cfn=/ { callee = name(substr($0, 5)); next }
/^fn=/ { name(substr($0, 4)); next }
/^calls=/ { split(substr($0, 7), c, " "); pending = c[1]; next }
pending != "" { n = split($0, f, " "); calls[callee] += pending; cost[callee] += f[2]; pending = ""; next }
END { for (k in calls) printf "%s\t%d\t%d\n", k, calls[k], cost[k] }
