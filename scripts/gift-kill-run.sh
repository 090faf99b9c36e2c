#!/usr/bin/env bash
# Kills the gift flow at every moment of its saves for every gift of the table (each gift:
# each hand-over to the disk writer and each step of the writer, the first, the second, ...
# until the flow ends) and checks every store left behind: rewards, counters and the current
# gift agree. Prints the kills by moment and fails when a store disagreed. CTest runs the
# same test for the first gift only.
#   scripts/gift-kill-run.sh [TEST_BINARY]   (default build/marblefall_tests)
set -uo pipefail
bin=${1:-build/marblefall_tests}
out=$(mktemp "${TMPDIR:-/tmp}/marblefall-giftkill-XXXXXX")
trap 'rm -f "$out"' EXIT
MF_GIFT_KILL_GIFTS=1000 "$bin" --gtest_filter='GiftKill.KilledAtEveryMomentOfTheSavesEveryStoreAgrees' >"$out" 2>&1
rc=$?
grep -E '^gift kill run:|Failure|killed at|Which is' "$out"
[ $rc -eq 0 ] || tail -n 20 "$out"
exit $rc
