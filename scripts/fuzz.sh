#!/usr/bin/env bash
# Builds every fuzz target (<module>/fuzz/) with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, seeds each from its corpus folder and from the demo
# game folder, and runs the targets in parallel on at most half the cores, SECONDS each
# (default 60). Inputs that fail (crash, leak, hang, memory) are saved into the target's corpus
# folder <module>/fuzz/corpus/<target>/, which the normal test run replays; the working corpus
# grows in build-fuzz/corpus/. Exit status 1 when anything was found.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${1:-60}"
[ $# -gt 0 ] && shift
case "$seconds" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

# clang and its libFuzzer runtime are needed here only.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
scripts/setup.sh

build="$root/build-fuzz"
jobs=$(( $(nproc) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVARNOK_FUZZ=ON -DVARNOK_BUILD_TESTS=OFF -DVARNOK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "${VARNOK_JOBS:-$jobs}" --target fuzz_targets mkgamedir

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The seeds' sources: game/ the built demo game folder, demo/ its plain sources.
seedroot="$build/seeds"
rm -rf "$seedroot" && mkdir -p "$seedroot"
ASAN_OPTIONS=detect_leaks=0 "$build/bin/mkgamedir" data/demo "$seedroot/game" >/dev/null
ln -s "$root/data/demo" "$seedroot/demo"

logs="$build/logs"
rm -rf "$logs" && mkdir -p "$logs"
list=()
while IFS=$'\t' read -r name corpus seeds; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  work="$build/corpus/$name"
  mkdir -p "$work" "$corpus"
  (
    cd "$seedroot"
    for pattern in $seeds; do
      for f in $pattern; do
        if [ -f "$f" ]; then cp -n "$f" "$work/seed-$(echo "$f" | tr '/ ' '__')" || true; fi
      done
    done
  )
  ls "$corpus" > "$logs/$name.before"
  list+=("$name|$corpus")
done < "$build/fuzz_targets.txt"

echo "Fuzzing ${#list[@]} targets for ${seconds} s each, $jobs at a time"
run_one() {
  local name="${1%%|*}" corpus="${1#*|}"
  "$build/bin/fuzz_$name" "$build/corpus/$name" "$corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$corpus/" >"$logs/$name.log" 2>&1 || true
  echo "  done: $name"
}
export -f run_one
export build seconds logs
printf '%s\n' "${list[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

found=0
printf '\n%-22s %12s %10s %8s %8s %8s  %s\n' target executions exec/s cov ft corpus found
for entry in "${list[@]}"; do
  name="${entry%%|*}" corpus="${entry#*|}"
  log="$logs/$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(echo "$last" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*' || true)
  ft=$(echo "$last" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*' || true)
  size=$(echo "$last" | grep -o 'corp: [0-9]*' | grep -o '[0-9]*' || true)
  new=$(comm -13 "$logs/$name.before" <(ls "$corpus") | tr '\n' ' ')
  [ -n "$new" ] && found=1
  printf '%-22s %12s %10s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${size:-?}" "${new:-nothing}"
done
echo "Logs: $logs"
if [ $found -ne 0 ]; then
  echo "Findings were saved into the corpus folders above; see the logs."
  exit 1
fi
