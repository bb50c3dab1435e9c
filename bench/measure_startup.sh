#!/usr/bin/env bash
# Time from start to the window shown, and the program's memory (PSS, the program and its
# QtWebEngineProcess helpers) when idle after the version page has loaded, each the median of
# several starts under Xvfb against the demo service on 127.0.0.1.
#   bench/measure_startup.sh [RUNS]     RUNS defaults to 5; BUILD_DIR defaults to build
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
build=${BUILD_DIR:-build}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
[[ -f "$build/build.ninja" ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target norvohelper-mini demo-service >/dev/null

scratch=$(mktemp -d)
pids=()
program=""
cleanup() {
  [[ -z "$program" ]] || kill "$program" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Requests go straight to 127.0.0.1; WebEngine's profile and caches stay in the scratch directory.
unset http_proxy https_proxy all_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY QT_QPA_PLATFORM WAYLAND_DISPLAY
mkdir -p "$scratch"/{home,config,cache,data} && mkdir -m 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime" no_proxy=127.0.0.1

"$build/tools/demo-service/demo-service" >"$scratch/service" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$scratch/service" ]] && break; sleep 0.1; done
port=$(head -n 1 "$scratch/service")
[[ "$port" =~ ^[0-9]+$ ]] || { echo "measure_startup: the demo service did not start" >&2; exit 1; }
export NORVO_AUTHOR_HOST="127.0.0.1:$port" NORVO_SERVICE_HOST="127.0.0.1:$port"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
display=$(head -n 1 "$scratch/display")
[[ "$display" =~ ^[0-9]+$ ]] || { echo "measure_startup: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

# Running, not a zombie left for a parent that does not reap.
alive() { [[ "$(awk '{ sub(/.*\) /, ""); print $1 }' /proc/"$1"/stat 2>/dev/null)" =~ ^[^ZX]$ ]]; }

descendants() {
  local child
  cat /proc/"$1"/task/*/children 2>/dev/null | tr -s ' ' '\n' | while read -r child; do
    [[ -n "$child" ]] || continue
    echo "$child"
    descendants "$child"
  done
}

# Proportional set size in KiB, summed over a process and everything it started.
pss_kib() {
  local pid total=0 kib
  for pid in "$1" $(descendants "$1"); do
    kib=$(awk '/^Pss:/ { print $2 }' /proc/"$pid"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${kib:-0}))
  done
  echo "$total"
}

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
  start=$(date +%s%N)
  "$build/app/norvohelper-mini" >/dev/null 2>&1 &
  program=$!
  # Polled here: search --sync looks only every 500 ms, which would round every figure up to that.
  window=""
  until [[ -n "$window" ]] || (($(date +%s%N) - start > 60000000000)); do
    window=$(xdotool search --onlyvisible --name 'Norvo下载助手' 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] || sleep 0.01
  done
  shown=$(date +%s%N)
  [[ -n "$window" ]] || { echo "measure_startup: no window in run $run" >&2; exit 1; }
  echo $(((shown - start) / 1000000)) >>"$scratch/startup"

  loaded=0
  for _ in $(seq 100); do
    if version_page_shown "$window"; then loaded=1 && break; fi
    sleep 0.2
  done
  ((loaded)) || { echo "measure_startup: the version page did not load in run $run" >&2; exit 1; }
  sleep 3 # idle
  pss_kib "$program" >>"$scratch/pss"
  printf 'run %d: window shown after %d ms; PSS %d KiB in %d processes\n' "$run" "$(tail -n 1 "$scratch/startup")" \
    "$(tail -n 1 "$scratch/pss")" "$((1 + $(descendants "$program" | wc -l)))"

  family=$(descendants "$program")
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
  # Its helpers end with it; any left after 5 s are ended by id.
  for pid in $family; do
    for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
    if alive "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
  done
done

printf 'start to window shown: median %s ms over %d runs\n' "$(median <"$scratch/startup")" "$runs"
printf 'PSS when idle after the version page loaded: median %s MiB (program and QtWebEngineProcess helpers)\n' \
  "$(median <"$scratch/pss" | awk '{ printf "%.1f", $1 / 1024 }')"
