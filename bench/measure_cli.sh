#!/usr/bin/env bash
# The command line's figures beside what a user would run instead, in one run: one lookup of a JSON
# reply against curl piped into sed; 1000 links in one batch against one curl process fetching the
# same 1000 addresses; the peak PSS of the program and all it started over those 1000; the peak
# while a reply that never ends comes in, beside that of a lookup waiting for its reply; 100 links
# with --jobs 4 against --jobs 1, from
# a service that answers each request after 50 ms. Medians of RUNS runs (5); needs curl.
#   bench/measure_cli.sh [RUNS]   BUILD_DIR defaults to build
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS]" >&2; exit 2; }
source bench/common.sh
command -v curl >/dev/null || fail "curl is not installed"

build_program
start_demo_service
unset DISPLAY
program_path="$build/app/norvohelper-mini"
checksum=$(sed -n 's/.*DefaultClientChecksum\[\] = "\(.*\)";/\1/p' app/lookup/Settings.h)
request() { echo "http://127.0.0.1:$1/?ct=upload_api&ac=get_pick_code_info&pickcode=$2&checksum=$checksum&version=1160"; }

# Milliseconds of one run of the command given.
ms_of() {
  local started
  started=$(date +%s%N)
  "$@" >/dev/null 2>&1 || fail "failed: $*"
  echo $((($(date +%s%N) - started) / 1000000))
}
median_ms() {
  local i
  for ((i = 0; i < runs; i++)); do ms_of "$@"; done | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }

# Starts a command and records the peak PSS of it and its children, sampled every 20 ms, in KiB.
peak_pss_of() {
  local pid peak=0 now
  "$@" >/dev/null 2>&1 &
  pid=$!
  while alive "$pid"; do
    now=$(pss_kib "$pid")
    ((now > peak)) && peak=$now
    sleep 0.02
  done
  wait "$pid" || true
  echo "$peak"
}

link="http://127.0.0.1:$port/file/nvdemo1"
get_ms=$(median_ms "$program_path" --get "$link")
curl_sed() { curl -s "$(request "$port" nvdemo1)" | sed -n 's/.*"Url":"\([^"]*\)".*/\1/p'; }
curl_ms=$(median_ms curl_sed)

for ((i = 0; i < 1000; i++)); do echo "http://127.0.0.1:$port/file/nvdemo$((1 + i % 2))"; done >"$scratch/links"
for ((i = 0; i < 1000; i++)); do echo "url = \"$(request "$port" "nvdemo$((1 + i % 2))")\""; echo "output = /dev/null"; done >"$scratch/curl.conf"
batch_ms=$(median_ms "$program_path" --get --batch-file "$scratch/links")
curl_batch_ms=$(median_ms curl -s -K "$scratch/curl.conf")
batch_peak=$(peak_pss_of "$program_path" --get --batch-file "$scratch/links")

start_stand_in endless endless_port
start_stand_in slow slow_port
# At rest: a lookup that waits 50 ms for its reply, long enough to be sampled.
idle=$(NORVO_SERVICE_HOST="127.0.0.1:$slow_port" peak_pss_of "$program_path" --get "http://127.0.0.1:$slow_port/file/x")
endless_peak=$(NORVO_SERVICE_HOST="127.0.0.1:$endless_port" peak_pss_of "$program_path" --get "http://127.0.0.1:$endless_port/file/endless")

for ((i = 0; i < 100; i++)); do echo "http://127.0.0.1:$slow_port/file/f$i"; done >"$scratch/slow-links"
export NORVO_SERVICE_HOST="127.0.0.1:$slow_port"
jobs1_ms=$(median_ms "$program_path" --get --batch-file "$scratch/slow-links")
jobs4_ms=$(median_ms "$program_path" --jobs 4 --get --batch-file "$scratch/slow-links")

echo "median of $runs runs, $(date -u +%Y-%m-%d), $(nproc) cores"
echo "| figure | program | reference | ratio | goal |"
echo "|---|---|---|---|---|"
echo "| --get one link, JSON reply | $get_ms ms | curl + sed $curl_ms ms | $(ratio "$get_ms" "$curl_ms") | <= 1.5 |"
echo "| 1000 links, one batch, --jobs 1 | $batch_ms ms | one curl -K $curl_batch_ms ms | $(ratio "$batch_ms" "$curl_batch_ms") | <= 3 |"
echo "| peak PSS of the tree, 1000 links | $(mib "$batch_peak") MiB | - | - | <= 20 MiB |"
# Both as they are: the reply that never ends is refused in milliseconds, before the program has
# grown to what a lookup that waits reaches.
echo "| reply that never ends: peak PSS, beside a lookup waiting for its reply | $(mib "$endless_peak") MiB (waiting $(mib "$idle") MiB) | - | - | <= waiting + 64 MiB |"
echo "| 100 links, service answering in 50 ms | --jobs 4 $jobs4_ms ms | --jobs 1 $jobs1_ms ms | $(ratio "$jobs4_ms" "$jobs1_ms") | <= 0.35 |"
