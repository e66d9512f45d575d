#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   TAVLIN_SANITIZE=1 bash scripts/test.sh         builds in build-asan with AddressSanitizer + UBSan
#   TAVLIN_THREAD_SANITIZE=1 bash scripts/test.sh  builds in build-tsan with ThreadSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=build
sanitize=OFF
thread_sanitize=OFF
if [ "${TAVLIN_SANITIZE:-0}" = 1 ]; then build=build-asan; sanitize=ON; fi
if [ "${TAVLIN_THREAD_SANITIZE:-0}" = 1 ]; then build=build-tsan; thread_sanitize=ON; fi
cmake -S . -B "$build" -G Ninja -DTAVLIN_SANITIZE="$sanitize" -DTAVLIN_THREAD_SANITIZE="$thread_sanitize" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
