#!/usr/bin/env bash
# The program beside its two floors (a bare Widgets window with one QLineEdit, a bare window with
# one QWebEngineView showing the version page), each started RUNS times under Xvfb against the demo
# service on 127.0.0.1: start to window mapped, to first paint (the form's white on screen, not the
# mapping, when the window is still black), to the version page shown; PSS of all its processes when
# idle; wakeups per second of all its processes (their context switches) over 20 s idle with the
# pointer outside the window. For the program also click to result (Text2 showing its text, judged
# on screen) for a 1 KiB reply, first and warm, and a 1 MiB one, the PSS after three of those, and
# the rewriting's benchmark; for the bare WebEngine window click to the same 1 MiB reply shown at its
# top. Prints each row as median and range over the runs, and the rows of the README's Figures table.
#   bench/measure_startup.sh [RUNS]     RUNS defaults to 5; BUILD_DIR defaults to build
# PROGRAM measures another build of the program; FLOORS=no leaves the floors out.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
source bench/common.sh
program_binary=${PROGRAM:-$build/app/norvohelper-mini}
floors=${FLOORS:-yes}
build_program floor_widgets floor_webengine watch_pixels bench_lookup
start_demo_service
start_xvfb
version_page="http://127.0.0.1:$port/Norvover2.html"
# The address the program's lookup asks for a 1 MiB reply, with the checksum both of them take.
checksum=${NORVO_CLIENT_CHECKSUM:-$(sed -n 's/.*DefaultClientChecksum\[\] = "\(.*\)";/\1/p' app/lookup/Settings.h)}
[[ -n "$checksum" ]] || fail "no client checksum in app/lookup/Settings.h"
large_reply="http://127.0.0.1:$port/?ct=upload_api&ac=get_pick_code_info&pickcode=nvkib1024&checksum=$checksum&version=1160"

idle=3     # seconds after the version page before the PSS
quiet=7    # seconds more before the wakeups are counted: the engine's start-up work goes on meanwhile
away=20    # seconds of wakeups counted
settle=5   # seconds after the last lookup before the PSS
# Where each window shows what is judged: white of its background, the version page's dark text,
# Text2's text.
declare -A paint_area=([program]=10,490,420,5 [webengine]=10,300,400,20 [widgets]=10,300,400,20)
declare -A version_area=([program]=152,48,270,40 [webengine]=0,0,270,40)
# Text2's first two lines only: its text starts at the top, and a smaller grab is a shorter lag.
text2_area=12,108,390,40
# The bare WebEngine window's top right of the version page's short line, white until the reply's
# first two lines are there; its bottom, which only a reply of many lines reaches.
reply_area=100,0,320,50
reply_end_area=10,560,400,30

# Values of a row, one a line, in $scratch/SUBJECT.ROW.
record() { echo "$3" >>"$scratch/$1.$2"; }

# "median (min-max)" of a row's values, or "-" when it has none.
summary() {
  local file="$scratch/$1.$2"
  [[ -s "$file" ]] || { echo -; return; }
  sort -n "$file" | awk -v unit="$3" '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%g%s (%g-%g)", m, unit, v[1], v[NR] }'
}

# The pixel watcher, started before what it watches is there; `see_window` hands it the window.
start_watch() {
  rm -f "$scratch/watch.fifo" && mkfifo "$scratch/watch.fifo"
  "$build/bench/watch_pixels" 60000 "$@" <"$scratch/watch.fifo" >"$scratch/watch" 2>"$scratch/watch.err" &
  watch_pid=$!
  pids+=("$watch_pid")
  exec 7>"$scratch/watch.fifo"
}
# In a subshell: a watcher that ended early must not take this script with it by SIGPIPE.
see_window() {
  (echo "$1" >&7) 2>/dev/null || true
  exec 7>&-
}
# `times`: when its conditions were met, in ns.
watched_times() {
  local status=0
  wait "$watch_pid" || status=$?
  ((status != 1)) || fail "$1 not seen on screen within 60 s"
  ((status == 0)) || fail "the pixel watcher of $1 ended with status $status: $(tail -n 1 "$scratch/watch.err")"
  mapfile -t times < <(grep -v ready "$scratch/watch")
}

ms_since() { echo $((($2 - $1) / 1000000)); }

# Context switches of every thread of the process and its descendants, a "TASK COUNT" line each.
switches() {
  local pid status
  for pid in "$1" $(descendants "$1"); do
    for status in /proc/"$pid"/task/*/status; do
      awk -v task="${status%/status}" '/^(non)?voluntary_ctxt_switches:/ { n += $2 }
        END { if (NR) print task, n + 0 }' "$status" 2>/dev/null || true
    done
  done
}

# The context switches between two listings of switches: a thread that ended meanwhile takes its
# count with it, so each thread counts only what it added, and a new one all it has.
switches_between() {
  awk 'NR == FNR { before[$1] = $2; next } { n += $2 - ($1 in before ? before[$1] : 0) } END { print n + 0 }' "$1" "$2"
}

# PSS in KiB of each kind of process, summed: the program's own, and the engine's by their --type.
pss_by_kind() {
  local pid kind
  for pid in "$1" $(descendants "$1"); do
    kind=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | sed -n 's/^--type=//p' | head -n 1)
    echo "${kind:-main} $(awk '$1 == "Pss:" { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null)"
  done | awk '{ kib[$1] += $2; n[$1]++ } END { for (k in kib) print k, n[k], kib[k] }'
}

# `took`: ms from the press on XPButton1 until Text2, emptied, shows text again; the text must be
# the addresses of pick code $1. The watcher clicks, so the time starts at the press itself.
timed_lookup() {
  local code=$1 times
  type_link "$code"
  xdotool mousemove --window "$window" 72 68
  start_watch click "$text2_area:light" "$text2_area:dark"
  see_window "$window"
  watched_times "the result of $code"
  # The window may take the copy after xclip has read the clipboard's earlier text.
  local tries=20
  until gives_addresses "$code" "$(text2)"; do
    ((--tries)) || fail "the lookup of $code gave no addresses of its own"
    sleep 0.5
  done
  took=$(ms_since "${times[0]}" "${times[2]}")
}

median_of() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

lookups() {
  local warm=() large=() n
  timed_lookup nvkib1
  record program first "$took"
  for n in 1 2 3; do timed_lookup nvkib1 && warm+=("$took"); done
  for n in 1 2 3; do timed_lookup nvkib1024 && large+=("$took"); done
  record program warm "$(printf '%s\n' "${warm[@]}" | median_of)"
  record program large "$(printf '%s\n' "${large[@]}" | median_of)"
  sleep "$settle"
  record program large_pss $(($(pss_kib "$program") / 1024))
  printf '  1 KiB first %s ms, warm %s ms; 1 MiB %s ms; PSS after them %s MiB\n' \
    "$(tail -n 1 "$scratch/program.first")" "${warm[*]}" "${large[*]}" "$(tail -n 1 "$scratch/program.large_pss")"
}

# `took`: ms from a press in the bare WebEngine window until the 1 MiB reply's text is at its top.
# The window first goes back to the version page, which leaves that area white again.
floor_timed_load() {
  local times
  xdotool key Escape
  start_watch "$reply_area:light" click "$reply_area:dark" "$reply_end_area:dark"
  see_window "$window"
  watched_times "the 1 MiB reply in the bare WebEngine window"
  took=$(ms_since "${times[1]}" "${times[2]}")
}

floor_lookups() {
  local large=() n
  xdotool mousemove --window "$window" 200 300
  for n in 1 2 3; do floor_timed_load && large+=("$took"); done
  record webengine large "$(printf '%s\n' "${large[@]}" | median_of)"
  printf '  1 MiB %s ms\n' "${large[*]}"
}

# One start of $1 (program, webengine, widgets), the command after it.
measure_run() {
  local subject=$1 watches times before kind kib
  shift
  watches=("${paint_area[$subject]}:white")
  [[ -z "${version_area[$subject]:-}" ]] || watches+=("${version_area[$subject]}:dark")
  start_watch "${watches[@]}"
  start_program "$@"
  [[ -n "$window" ]] || fail "no window of $subject"
  see_window "$window"
  watched_times "the first paint of $subject"
  record "$subject" mapped "$(ms_since "$launched" "$shown")"
  record "$subject" paint "$(ms_since "$launched" "${times[0]}")"
  [[ -z "${times[1]:-}" ]] || record "$subject" version "$(ms_since "$launched" "${times[1]}")"

  sleep "$idle"
  record "$subject" pss $(($(pss_kib "$program") / 1024))
  pss_by_kind "$program" | while read -r kind count kib; do
    echo "$((kib / 1024))" >>"$scratch/$subject.kind.$count-$kind"
  done
  xdotool mousemove 1000 750
  sleep "$quiet"
  switches "$program" >"$scratch/switches.before"
  sleep "$away"
  switches "$program" >"$scratch/switches.after"
  record "$subject" wakeups "$(awk -v n="$(switches_between "$scratch/switches.before" "$scratch/switches.after")" \
    -v s="$away" 'BEGIN { printf "%.2f", n / s }')"
  printf '%s run: mapped %s ms, first paint %s ms, version page %s ms, PSS %s MiB, wakeups %s/s\n' "$subject" \
    "$(tail -n 1 "$scratch/$subject.mapped")" "$(tail -n 1 "$scratch/$subject.paint")" "${times[1]:+$(tail -n 1 "$scratch/$subject.version")}" \
    "$(tail -n 1 "$scratch/$subject.pss")" "$(tail -n 1 "$scratch/$subject.wakeups")"
  if [[ "$subject" == program ]]; then
    xdotool windowfocus --sync "$window"
    lookups
  elif [[ "$subject" == webengine ]]; then
    xdotool windowfocus --sync "$window"
    floor_lookups
  fi
  end_program
}

sandbox=()
((EUID)) || sandbox=(env QTWEBENGINE_DISABLE_SANDBOX=1)
subjects=(program)
[[ "$floors" == no ]] || subjects+=(webengine widgets)
for run in $(seq "$runs"); do
  measure_run program 'Norvo下载助手' "$program_binary"
  if [[ "$floors" != no ]]; then
    measure_run webengine floor-webengine "${sandbox[@]}" "$build/bench/floor_webengine" "$version_page" "$large_reply"
    measure_run widgets floor-widgets "$build/bench/floor_widgets"
  fi
done

# The PSS of each kind of the program's processes.
kinds() {
  local file
  for file in "$scratch"/program.kind.*; do
    printf '%s %s MiB, ' "${file##*.kind.}" "$(median_of <"$file")"
  done | sed 's/, $//'
}

# The rewriting's figures: its ratios as the benchmark prints them, and its times for the README.
"$build/bench/bench_lookup" --benchmark_out="$scratch/lookup.json" --benchmark_out_format=json >"$scratch/lookup" 2>/dev/null ||
  fail "bench_lookup failed"
rewriting=$(sed -n 's/^time per iteration, //p' "$scratch/lookup" | paste -sd ';' | sed 's/;/; /g')
rewriting_rows=$(python3 - "$scratch/lookup.json" <<'PYTHON'
import json, sys
ms = {b["name"]: b["real_time"] / 1000 for b in json.load(open(sys.argv[1]))["benchmarks"]}
def row(what, name, theirs):
    ours, cpython = ms[name], ms[name + "_CPython/manual_time"]
    growth = ms[name + "_16MiB"] / ms[name + "_4MiB"]
    print(f"| {what} | {ours:.1f} ms, CPython's {theirs} on the same input {cpython:.1f} ms"
          f" ({ours / cpython:.2f} of its time); 16 MiB {growth:.1f} times the time of 4 MiB | `build/bench/bench_lookup` |")
row("reading a 1 MiB JSON reply", "BM_ReadJsonReply", "`json.loads`, the same address test and layout")
row("reply rewriting of a 1 MiB reply that is not JSON", "BM_RewriteReply", "`str.replace` chain")
PYTHON
)

row() {
  local what=$1 unit=$2 subject line="| $3"
  for subject in program webengine widgets; do line+=" | $(summary "$subject" "$what" "$unit")"; done
  echo "$line |"
}

echo
echo "median (range) over $runs runs, $(date -u +%Y-%m-%d), $(nproc) cores"
echo "| figure | program | bare WebEngine window | bare Widgets window |"
echo "|---|---|---|---|"
row mapped ' ms' "start to window mapped"
row paint ' ms' "start to first paint"
row version ' ms' "start to version page shown"
row pss ' MiB' "idle PSS, all processes"
echo "| idle PSS by kind of process (count-kind) | $(kinds) | - | - |"
row wakeups '/s' "wakeups per second, idle, pointer away for $away s"
echo "| click to result, 1 KiB reply on loopback | warm $(summary program warm ' ms'), first $(summary program first ' ms') | - | - |"
echo "| click to result, 1 MiB reply | $(summary program large ' ms'); PSS after three of them $(summary program large_pss ' MiB') | $(summary webengine large ' ms') | - |"
echo "| reply rewriting, bench_lookup | $rewriting | - | - |"

echo
echo "README, Figures:"
echo "Measured on a $(nproc)-core Debian 12 machine (Qt 6.4.2), Release build; the rewriting and the rows of \`bench/measure_startup.sh\` on $(date -u +%Y-%m-%d) in one run of it (median and range of $runs starts under Xvfb):"
echo "$rewriting_rows"
echo "| start to first paint (the form's white) | $(summary program paint ' ms'); bare WebEngine window $(summary webengine paint ' ms'), bare Widgets window $(summary widgets paint ' ms') | \`bench/measure_startup.sh\` |"
echo "| start to the version page shown | $(summary program version ' ms'); bare WebEngine window $(summary webengine version ' ms') | \`bench/measure_startup.sh\` |"
echo "| memory when idle (PSS), all the program's processes | $(summary program pss ' MiB'); bare WebEngine window $(summary webengine pss ' MiB'), bare Widgets window $(summary widgets pss ' MiB') | \`bench/measure_startup.sh\` |"
echo "| wakeups per second when idle, pointer away | $(summary program wakeups ''); bare WebEngine window $(summary webengine wakeups ''), bare Widgets window $(summary widgets wakeups '') | \`bench/measure_startup.sh\` |"
echo "| click to result, 1 KiB reply | warm $(summary program warm ' ms'), first $(summary program first ' ms') | \`bench/measure_startup.sh\` |"
echo "| click to result, 1 MiB reply | $(summary program large ' ms'); PSS after three of them $(summary program large_pss ' MiB'); bare WebEngine window $(summary webengine large ' ms') | \`bench/measure_startup.sh\` |"
