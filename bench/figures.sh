# Sourced by the bench scripts: the median of numbers on standard input, and
# a target printed "met" or "missed".
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

target() {  # what value limit (met when value <= limit)
  local verdict=missed
  awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }' && verdict=met
  printf '  %-7s %s: %s (target <= %s)\n' "$verdict" "$1" "$2" "$3"
}
