#!/usr/bin/env bash
# The window while a reply that never ends comes in: the peak PSS of the program and its
# QtWebEngineProcess helpers above their PSS at rest just before, how soon Text2 shows the too-large
# line, whether the next lookup still gives its address, and whether the memory comes back. Real X
# input under Xvfb, against bench/stand_in_service.py on 127.0.0.1. Exits non-zero when the peak is
# more than 1 GiB above rest, the line is another or comes after the time limit, or the next lookup
# fails. Run it on a quiet machine: PSS moves with every program that maps the same libraries.
#   bench/measure_window_endless.sh     BUILD_DIR defaults to build
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh

timeout_ms=${NORVO_REQUEST_TIMEOUT_MS:-30000}
goal_kib=$((1024 * 1024))
too_large='Norvo服务器的回复太大，无法读取'
settle=5 # seconds of idle before each PSS reading

build_program
start_stand_in endless port
export NORVO_AUTHOR_HOST="127.0.0.1:$port" NORVO_SERVICE_HOST="127.0.0.1:$port"
start_xvfb
start_program
[[ -n "$window" ]] || fail "no window"
xdotool windowfocus --sync "$window"

missed=0

lookup before "$timeout_ms" gives_addresses before || fail "the first lookup gave no address; Text2: ${result:0:300}"
sleep "$settle"
rest=$(pss_kib "$program")
watch_peak
if lookup endless $((timeout_ms + 30000)) one_line && [[ "$result" == "$too_large" ]] && ((took <= timeout_ms)); then
  echo "reply that never ends: Text2 showed the too-large line after $(awk -v ms="$took" 'BEGIN { printf "%.1f", ms / 1000 }') s"
else
  echo "reply that never ends: after $((took / 1000)) s Text2 showed: ${result:0:300}"
  missed=1
fi
peak_seen
above=$((peak_kib - rest))
echo "PSS at rest $(mib "$rest") MiB, at most $(mib "$peak_kib") MiB meanwhile: $(mib "$above") MiB above rest (goal <= $(mib "$goal_kib") MiB)"
((above <= goal_kib)) || missed=1
if lookup after "$timeout_ms" gives_addresses after; then
  echo "next lookup: its address: yes"
else
  echo "next lookup: its address: no; Text2: ${result:0:300}"
  missed=1
fi
sleep "$settle"
after=$(pss_kib "$program")
echo "PSS after the next lookup $(mib "$after") MiB ($(mib $((after - rest))) MiB from rest)"

end_program
exit "$missed"
