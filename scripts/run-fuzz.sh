#!/usr/bin/env bash
# Runs each libFuzzer target for a set time and prints its executions; fails on a crash.
#   scripts/run-fuzz.sh FUZZ_BUILD SECONDS TARGET...
# Seeds: the inputs kept in fuzz/regressions/TARGET/ (earlier crashes, replayed by the
# normal suite too) plus the game's own files for that parser. New corpus entries go to
# FUZZ_BUILD/corpus/TARGET, never into the source tree.
set -uo pipefail
build=${1:?usage: run-fuzz.sh FUZZ_BUILD SECONDS TARGET...}
seconds=${2:?}
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
failed=0
for target in "$@"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  seeds=("$root/fuzz/regressions/$target")
  extra=()
  case "$target" in
    csv)
      seeds+=("$root/assets/Resources/Data" "$root/tests/fixtures/data/Resources/Data")
      extra+=(-max_len=4096) ;;  # the kept 200 kB header would otherwise set the input size
    template)
      seeds+=("$root/assets/Resources/Prefabs/Level" "$root/assets/Resources/Prefabs/Pieces" "$root/assets/Scenes")
      extra+=(-dict="$root/fuzz/template.dict" -max_len=65536) ;;
    store) seeds+=("$root/fuzz/seeds/store") ;;
    font)
      seeds+=("$root/fuzz/seeds/font")
      extra+=(-dict="$root/fuzz/font.dict" -max_len=4096) ;;  # small fonts: the shipped one is 700 kB
  esac
  existing=()
  for d in "${seeds[@]}"; do [ -d "$d" ] && existing+=("$d"); done
  log="$build/fuzz-$target.log"
  "$build/fuzz/fuzz_$target" "$corpus" "${existing[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "${extra[@]}" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')
  if [ $rc -ne 0 ]; then
    echo "fuzz_$target: FAILED after ${runs:-?} executions (log $log, input in $crashes/)"
    grep -m 5 -A 12 "ERROR:\|runtime error" "$log"
    failed=1
  else
    echo "fuzz_$target: ${runs:-?} executions in ${seconds} s (${speed:-?}/s), no crash"
  fi
done
exit $failed
