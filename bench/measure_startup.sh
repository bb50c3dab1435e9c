#!/usr/bin/env bash
# Time from start to the window shown, and the program's memory (PSS, the program and its
# QtWebEngineProcess helpers) when idle after the version page has loaded, each the median of
# several starts under Xvfb against the demo service on 127.0.0.1.
#   bench/measure_startup.sh [RUNS]     RUNS defaults to 5; BUILD_DIR defaults to build
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
source bench/common.sh
build_program
start_demo_service
start_xvfb

# The version page's text is dark; the empty view is white.
version_page_shown() {
  local darkest
  darkest=$(import -window "$1" -crop 270x40+152+48 +repage -colorspace Gray -format '%[fx:minima]' info: 2>/dev/null) ||
    return 1
  awk -v d="$darkest" 'BEGIN { exit !(d < 0.5) }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$scratch/startup"
: >"$scratch/pss"
for run in $(seq "$runs"); do
  start_program
  [[ -n "$window" ]] || fail "no window in run $run"
  echo $(((shown - launched) / 1000000)) >>"$scratch/startup"

  loaded=0
  for _ in $(seq 100); do
    if version_page_shown "$window"; then loaded=1 && break; fi
    sleep 0.2
  done
  ((loaded)) || fail "the version page did not load in run $run"
  sleep 3 # idle
  pss_kib "$program" >>"$scratch/pss"
  printf 'run %d: window shown after %d ms; PSS %d KiB in %d processes\n' "$run" "$(tail -n 1 "$scratch/startup")" \
    "$(tail -n 1 "$scratch/pss")" "$((1 + $(descendants "$program" | wc -l)))"
  end_program
done

printf 'start to window shown: median %s ms over %d runs\n' "$(median <"$scratch/startup")" "$runs"
printf 'PSS when idle after the version page loaded: median %s MiB (program and QtWebEngineProcess helpers)\n' \
  "$(median <"$scratch/pss" | awk '{ printf "%.1f", $1 / 1024 }')"
