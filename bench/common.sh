# Helpers of the measuring scripts in bench/, sourced after `cd` to the repository's root. They run
# the real program under Xvfb against the demo service or bench/stand_in_service.py on 127.0.0.1, in
# a scratch directory that goes, with every process they started, when the script ends.

bench_name=$(basename "$0" .sh)
build=${BUILD_DIR:-build}

# Fails with the script's name in front.
fail() {
  echo "$bench_name: $*" >&2
  exit 1
}

# Builds the program and the demo service, and any other targets named.
build_program() {
  [[ -f "$build/build.ninja" ]] || cmake --preset run -B "$build" >/dev/null
  cmake --build "$build" --target norvohelper-mini demo-service "$@" >/dev/null
}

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

# KiB as MiB, one decimal.
mib() { awk -v kib="$1" 'BEGIN { printf "%.1f", kib / 1024 }'; }

# The middle of the numbers on standard input, the lower one of two.
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Proportional set size in KiB, summed over a process and everything it started. Given parts of
# it by their names in smaps_rollup (Pss_Anon, Pss_File, Pss_Shmem), the sum of those instead.
pss_kib() {
  local pid total=0 kib parts="${*:2}"
  for pid in "$1" $(descendants "$1"); do
    kib=$(awk -v parts="${parts:-Pss}" 'BEGIN { n = split(parts, p, " "); for (i = 1; i <= n; i++) want[p[i] ":"] = 1 }
      $1 in want { sum += $2 } END { print sum + 0 }' /proc/"$pid"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${kib:-0}))
  done
  echo "$total"
}

scratch=$(mktemp -d)
pids=()
program=""

# The program ends, and its helpers with it; any left after 5 s are ended by id.
end_program() {
  [[ -n "$program" ]] || return 0
  local family pid
  family=$(descendants "$program")
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
  for pid in $family; do
    for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
    if alive "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
  done
}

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

# Arguments go to the service; the program is pointed at it, and `port` is where it listens.
start_demo_service() {
  "$build/tools/demo-service/demo-service" "$@" >"$scratch/service" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$scratch/service" ]] && break; sleep 0.1; done
  port=$(head -n 1 "$scratch/service")
  [[ "$port" =~ ^[0-9]+$ ]] || fail "the demo service did not start"
  export NORVO_AUTHOR_HOST="127.0.0.1:$port" NORVO_SERVICE_HOST="127.0.0.1:$port"
}

# bench/stand_in_service.py in MODE $1; the variable named $2 gets the port it listens on.
start_stand_in() {
  local output="$scratch/stand-in-$1" listening
  bench/stand_in_service.py "$1" >"$output" &
  pids+=($!)
  for _ in $(seq 50); do [[ -s "$output" ]] && break; sleep 0.1; done
  listening=$(head -n 1 "$output")
  [[ "$listening" =~ ^[0-9]+$ ]] || fail "the stand-in service did not start"
  printf -v "$2" '%s' "$listening"
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
  local display
  display=$(head -n 1 "$scratch/display")
  [[ "$display" =~ ^[0-9]+$ ]] || fail "Xvfb did not start"
  export DISPLAY=":$display"
}

# Starts the program, or with arguments the program $2.. whose window is titled $1; `window` is its
# shown (mapped) window, or empty when none came within 60 s, and `launched` and `shown` are the
# times of the start and of the window found, in ns.
start_program() {
  local title='Norvo下载助手' command=("$build/app/norvohelper-mini")
  (($#)) && title=$1 command=("${@:2}")
  launched=$(date +%s%N)
  "${command[@]}" >/dev/null 2>&1 &
  program=$!
  # Polled here: search --sync looks only every 500 ms, which would round every figure up to that.
  window=""
  until [[ -n "$window" ]] || (($(date +%s%N) - launched > 60000000000)); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] || sleep 0.01
  done
  shown=$(date +%s%N)
}

# Input to the window under real X input, once it has the focus.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# The share link typed into Text1; a click empties it first.
type_link() {
  click 100 20
  xdotool type --delay 1 "http://127.0.0.1:$port/file/$1"
}

# Text2's text through Ctrl+A, Ctrl+C. An empty Text2 copies nothing: the clipboard still holds
# what was copied before.
text2() {
  click 200 300
  xdotool key ctrl+a ctrl+c
  timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}

# Only download addresses of this pick code, at least one, and a heading for each.
gives_addresses() {
  local code=$1 text=$2 line addresses=0 headings=0
  while IFS= read -r line; do
    case "$line" in
      "") ;;
      "真实下载地址:") headings=$((headings + 1)) ;;
      http://*/d/"$code"/*) addresses=$((addresses + 1)) ;;
      *) return 1 ;;
    esac
  done <<<"$text"
  ((addresses > 0 && addresses == headings))
}

# One short line: unlike the addresses the lookup before left, which take several.
one_line() { [[ -n "$1" && "$1" != *$'\n'* && ${#1} -le 200 ]]; }

# Asks for pick code $1 and reads Text2 until `$3.. TEXT` holds, for at most $2 ms. Sets `result`
# to Text2's last text and `took` to the ms from just before the press until it was seen.
lookup() {
  local code=$1 wait_ms=$2 pressed
  shift 2
  type_link "$code"
  pressed=$(date +%s%N)
  click 72 68 # XPButton1
  while :; do
    result=$(text2)
    took=$((($(date +%s%N) - pressed) / 1000000))
    "$@" "$result" && return 0
    ((took < wait_ms)) || return 1
    sleep 0.05
  done
}

# The program's PSS, read every 50 ms in the background from `watch_peak` until `peak_seen`, which
# sets `peak_kib` to the highest reading: a peak that comes and goes between two reads of Text2, or
# before the first, is still seen.
watch_peak() {
  local file="$scratch/peak"
  echo 0 >"$file"
  (
    peak=0
    while :; do
      kib=$(pss_kib "$program")
      if ((kib > peak)); then
        peak=$kib
        echo "$peak" >"$file.new" && mv "$file.new" "$file"
      fi
      sleep 0.05
    done
  ) &
  watcher=$!
  pids+=("$watcher")
}

peak_seen() {
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  peak_kib=$(cat "$scratch/peak")
}
