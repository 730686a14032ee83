#!/usr/bin/env bash
# The fuzz targets of fuzz/, built with clang into build-fuzz/.
#
#   bash scripts/fuzz.sh build             builds every target
#   bash scripts/fuzz.sh ci [RUNS]          each target RUNS inputs (default 200) on its
#                                           corpus, with a fixed seed; fails on any finding
#   bash scripts/fuzz.sh run TARGET [SECS]  one target for SECS seconds (default 600),
#                                           keeping what it finds in build-fuzz/corpus/TARGET
#   bash scripts/fuzz.sh list               the targets
#
# JOBS sets the parallel build jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build-fuzz
JOBS=${JOBS:-$(nproc)}
# Each target, its corpus folder under fuzz/corpus and its dictionary under fuzz/dict.
TARGETS=(
  "plan_file plan_file"
  "version1_import version1_import"
  "farm_db farm_db"
  "rtf rtf"
  "prefs prefs"
  "user_crops user_crops"
  "interp_table tables"
  "lime_tables tables"
  "hup_codes hup_codes"
  "pindex_tables tables"
  "values_db values_db"
  "manures_db manures_db"
  "corvane_merge tracking"
  "tracking_archive tracking"
)

build() {
  cmake -S . -B "$BUILD" -G Ninja -DTILVAR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$BUILD" --target fuzz_all --parallel "$JOBS"
}

dict_of() {
  local target=$1
  for entry in "${TARGETS[@]}"; do
    set -- $entry
    if [ "$1" = "$target" ]; then echo "fuzz/dict/$2.dict"; return; fi
  done
  echo "unknown target: $target" >&2
  exit 2
}

# Every sanitizer report stops the target as a finding.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

case "${1:-}" in
  build)
    build
    ;;
  ci)
    runs=${2:-200}
    build
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for entry in "${TARGETS[@]}"; do
      set -- $entry
      mkdir -p "$work/$1"
      # New inputs go to the work folder; the committed corpus is only read.
      if ! "$BUILD/fuzz/fuzz_$1" -seed=1 -runs="$runs" -timeout=10 -rss_limit_mb=2048 \
          -dict="fuzz/dict/$2.dict" -artifact_prefix="$work/" "$work/$1" "fuzz/corpus/$1" \
          >"$work/$1.log" 2>&1; then
        cat "$work/$1.log"
        echo "fuzz_$1: FAILED" >&2
        exit 1
      fi
      echo "fuzz_$1: $(grep -E '^Done' "$work/$1.log" || true)"
    done
    ;;
  run)
    target=${2:?target}
    secs=${3:-600}
    dict=$(dict_of "$target")
    mkdir -p "$BUILD/corpus/$target" "$BUILD/artifacts/$target"
    exec "$BUILD/fuzz/fuzz_$target" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -dict="$dict" -artifact_prefix="$BUILD/artifacts/$target/" "$BUILD/corpus/$target" "fuzz/corpus/$target"
    ;;
  list)
    for entry in "${TARGETS[@]}"; do set -- $entry; echo "fuzz_$1"; done
    ;;
  *)
    sed -n '2,12p' "$0"
    exit 2
    ;;
esac
