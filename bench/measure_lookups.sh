#!/usr/bin/env bash
# The program's memory (PSS, the program and its QtWebEngineProcess helpers) over many lookups in a
# row through the window, and a lookup whose reply is 100 MiB of text: how soon Text2 tells how it
# ended, whether the next lookup still works, and whether the memory comes back. Real X input under
# Xvfb, against the demo service on 127.0.0.1; Text2 is read through the clipboard. Each lookup must
# give the download addresses of its own pick code; exits non-zero when one does not, or when a goal
# is missed.
#
# The goals are judged on the total PSS. Its share of the mapped files, the engine's libraries above
# all, moves with every other program on the machine that maps them too (by far more than the goals
# allow while tests run beside it): run it on a quiet machine. The own pages (anonymous and shared
# memory) are shown beside it, as they move with this program alone.
#   bench/measure_lookups.sh [LOOKUPS]  LOOKUPS (at least 10) defaults to 500; BUILD_DIR defaults to build
set -euo pipefail
cd "$(dirname "$0")/.."

lookups=${1:-500}
[[ "$lookups" =~ ^[1-9][0-9]*$ ]] && ((lookups >= 10)) || { echo "usage: $0 [LOOKUPS]" >&2; exit 2; }
source bench/common.sh

timeout_ms=${NORVO_REQUEST_TIMEOUT_MS:-30000}
large_mib=100
limit_kib=29297  # 30 MB
settle=5         # seconds of idle before each PSS reading
# Text2 is read by polling: its line may be seen this much after it came.
seen_slack_ms=1000

build_program
start_demo_service --large-reply-mib "$large_mib"
start_xvfb
start_program
[[ -n "$window" ]] || fail "no window"
xdotool windowfocus --sync "$window"

# Alternating codes: a lookup that left Text2 as the one before had it never passes.
normal_lookup() {
  local n=$1 code=nvdemo$((1 + $1 % 2))
  lookup "$code" "$timeout_ms" gives_addresses "$code" ||
    fail "lookup $n ($code) gave no download addresses in $((timeout_ms / 1000)) s; Text2: ${result:0:300}"
}

# After some idle: `total` is the PSS, `own` its anonymous and shared-memory part, in KiB.
settled_pss() {
  sleep "$settle"
  total=$(pss_kib "$program")
  own=$(pss_kib "$program" Pss_Anon Pss_Shmem)
}

# PSS $1, own part $2, as shown.
pss_line() { printf '%s MiB (own pages %s MiB, mapped files %s MiB)' "$(mib "$1")" "$(mib "$2")" "$(mib $(($1 - $2)))"; }

within() { ((${1#-} <= limit_kib)) && echo yes || echo no; }

# Sets `missed` when the PSS grew by more than 30 MB from `before_total` to `total`.
compare_pss() {
  local grown=$((total - before_total))
  printf 'difference: %s MiB, own pages %s MiB; within 30 MB: %s\n' "$(mib "$grown")" \
    "$(mib $((own - before_own)))" "$(within "$grown")"
  [[ "$(within "$grown")" == yes ]] || missed=1
}

missed=0

for n in $(seq 10); do normal_lookup "$n"; done
settled_pss
before_total=$total before_own=$own
for n in $(seq 11 "$lookups"); do
  normal_lookup "$n"
  ((n % 100)) || echo "lookup $n: PSS $(pss_line "$(pss_kib "$program")" "$(pss_kib "$program" Pss_Anon Pss_Shmem)") on the way" >&2
done
settled_pss
printf 'PSS after 10 lookups: %s\n' "$(pss_line "$before_total" "$before_own")"
printf 'PSS after %d lookups: %s\n' "$lookups" "$(pss_line "$total" "$own")"
compare_pss

before_total=$total before_own=$own
watch_peak
if lookup nvlarge $((timeout_ms + 30000)) one_line; then
  printf 'reply of %d MiB: Text2 showed its line after %s s: %s\n' "$large_mib" \
    "$(awk -v ms="$took" 'BEGIN { printf "%.1f", ms / 1000 }')" "$result"
  ((took <= timeout_ms + seen_slack_ms)) || { echo "  later than the time limit of $((timeout_ms / 1000)) s"; missed=1; }
else
  printf 'reply of %d MiB: no line in Text2 after %d s (a hang); Text2: %s\n' "$large_mib" \
    $((took / 1000)) "${result:0:300}"
  missed=1
fi
peak_seen
echo "  PSS at most $(mib "$peak_kib") MiB meanwhile"
next=nvdemo$((1 + (lookups + 1) % 2))
if lookup "$next" "$timeout_ms" gives_addresses "$next"; then
  echo "next lookup ($next): download addresses: yes"
else
  echo "next lookup ($next): download addresses: no; Text2: ${result:0:300}"
  missed=1
fi
settled_pss
printf 'PSS before the large reply: %s\n' "$(pss_line "$before_total" "$before_own")"
printf 'PSS after it and the next lookup: %s\n' "$(pss_line "$total" "$own")"
compare_pss

end_program
exit "$missed"
