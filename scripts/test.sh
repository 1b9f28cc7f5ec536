#!/usr/bin/env bash
# Installs what is missing, checks the includes against the layer order
# (scripts/check-layers.sh), builds everything and runs the tests headless.
#   scripts/test.sh             RelWithDebInfo build in build/
#   scripts/test.sh --sanitize  Debug build with AddressSanitizer and UndefinedBehaviorSanitizer
#                               in build-sanitize/, leak detection on
# VARNOK_JOBS limits build and test parallelism (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

sanitize=false
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=true ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
scripts/check-layers.sh
jobs="${VARNOK_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen

if $sanitize; then
  build=build-sanitize
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  # Benchmarks say nothing under the sanitizers; leaving them out keeps the lane short.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    -DVARNOK_BUILD_BENCHMARKS=OFF >/dev/null
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build=build
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
