#!/usr/bin/env bash
# Plays every level once with autoplay (as many pins as the level has, in order), each in a
# scratch store, and fails on a crash, a sanitizer report or an error line. Used by
# `make sanitize` to run the game's levels, the ones being made included, under
# AddressSanitizer and UBSan.
#   scripts/autoplay-all.sh BINARY [LEVELS]   (default: every level template there is)
set -uo pipefail
bin=${1:?usage: autoplay-all.sh BINARY [LEVELS]}
templates=$(dirname "$0")/../assets/Resources/Prefabs/Level
levels=${2:-$(ls "$templates" | grep -c '^Level [0-9]*\.json$')}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/marblefall-autoplay-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
for level in $(seq 1 "$levels"); do
  played=0
  for pulls in 1,2,3,4,5,6 1,2,3,4,5 1,2,3,4 1,2,3 1,2 1; do
    rm -rf "$scratch/data"
    out=$("$bin" autoplay --level "$level" --pulls "$pulls" --seed 1 --data-dir "$scratch/data" 2>"$scratch/err")
    rc=$?
    if [ $rc -eq 2 ] && grep -q "pin" "$scratch/err" && ! grep -q "Sanitizer\|runtime error" "$scratch/err"; then
      continue  # the level has fewer pins: try a shorter pull list
    fi
    played=1
    # The end-of-level screens are not built yet; the pool's line about them is expected.
    if [ $rc -ne 0 ] || grep -v '"Prefabs/UI/Level ' "$scratch/err" | grep -q "error\|Sanitizer\|runtime error"; then
      echo "autoplay level $level --pulls $pulls: exit $rc"
      head -n 40 "$scratch/err"
      failed=1
    else
      echo "$out"
    fi
    break
  done
  [ $played -eq 1 ] || { echo "autoplay level $level: no pull list was accepted"; failed=1; }
done
exit $failed
