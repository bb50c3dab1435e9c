#!/usr/bin/env bash
# One `--get --batch-file` run of the real program over LINKS share links of the demo service on
# 127.0.0.1, with no display: the time from start to exit, median of RUNS runs. Every link must
# give its download addresses and the run exit 0; exits non-zero when one does not, or when the
# median is over the goal: 15 s for 100 links, in proportion for other counts.
#   bench/measure_batch.sh [LINKS [RUNS]]  LINKS defaults to 100, RUNS to 3; BUILD_DIR defaults to build
set -euo pipefail
cd "$(dirname "$0")/.."

links=${1:-100}
runs=${2:-3}
[[ "$links" =~ ^[1-9][0-9]*$ && "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [LINKS [RUNS]]" >&2; exit 2; }
source bench/common.sh

goal_ms=$((links * 150))

build_program
start_demo_service
unset DISPLAY

# The two demo files in turn: two addresses for nvdemo1, one for nvdemo2.
expected=0
for ((i = 0; i < links; i++)); do
  if ((i % 2 == 0)); then
    echo "http://127.0.0.1:$port/file/nvdemo1"
    expected=$((expected + 2))
  else
    echo "http://127.0.0.1:$port/file/nvdemo2"
    expected=$((expected + 1))
  fi
done >"$scratch/links"

times=()
for ((run = 1; run <= runs; run++)); do
  started=$(date +%s%N)
  status=0
  "$build/app/norvohelper-mini" --get --batch-file "$scratch/links" >"$scratch/out" 2>"$scratch/err" || status=$?
  took=$((($(date +%s%N) - started) / 1000000))
  ((status == 0)) || fail "run $run exited $status: $(head -n 3 "$scratch/err")"
  got=$(grep -c '^http://dl[123]\.norvo\.example/d/nvdemo[12]/' "$scratch/out" || true)
  lines=$(wc -l <"$scratch/out")
  ((got == expected && lines == expected)) || fail "run $run printed $lines lines, $got addresses, not $expected"
  echo "run $run: $links links in $took ms"
  times+=("$took")
done

median=$(printf '%s\n' "${times[@]}" | median)
echo "median over $runs runs: $links links in $median ms ($((median / links)) ms a link), goal ${goal_ms} ms"
((median <= goal_ms)) || fail "over the goal"
