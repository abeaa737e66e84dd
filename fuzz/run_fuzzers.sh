#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, one after the other, each one
# libFuzzer process over its committed corpus and the inputs that earlier
# runs added; fails on a finding, leaving its input in findings/. The build
# runs it (the target fuzz_run, which ./setup fuzz builds):
#
#   run_fuzzers.sh FUZZ_BINARY_DIR CORPUS_DIR
#
# DOLLWICK_FUZZ_SECONDS (60 unless set) is each target's time, and
# DOLLWICK_FUZZ_TARGETS the targets to run, all of them unless set.
set -euo pipefail
binary_dir=$1 corpora=$2
seconds=${DOLLWICK_FUZZ_SECONDS:-60}

# The build lists its targets, each with its dictionary.
declare -A dictionaries=()
while read -r name dictionary; do dictionaries[$name]=$dictionary; done <"$binary_dir/targets"
read -r -a targets <<<"${DOLLWICK_FUZZ_TARGETS:-}"
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(cut -d' ' -f1 "$binary_dir/targets")
for target in "${targets[@]}"; do
  [ -n "${dictionaries[$target]+known}" ] || { echo "setup: no fuzz target $target" >&2; exit 2; }
done

# run_fuzz_target NAME: prints the speed and the coverage reached.
run_fuzz_target() {
  local name=$1 dictionary=${dictionaries[$1]}
  # Absolute paths: the compositor's target works in a folder of its own.
  local dir=$binary_dir/runs/$name
  mkdir -p "$dir/corpus" "$dir/findings"
  local dictionary_option=()
  [ -z "$dictionary" ] || dictionary_option=("-dict=$dictionary")
  echo "fuzz: running $name for $seconds s (log: $dir/log)"
  local status=0
  # libpng's own complaint about each damaged file goes straight to stderr.
  # libpng allocates what a chunk claims, up to 2 GB, before it finds the
  # file too short: Qt's reader's memory, not ours, hence the limit of 4 GB.
  QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$binary_dir/fuzz_$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/" "${dictionary_option[@]}" "$dir/corpus" "$corpora/$name" 2>&1 |
    grep -v '^libpng ' >"$dir/log" || status=$?
  local progress speed runs
  progress=$(grep -E '^#[0-9]+' "$dir/log" | grep -o 'cov: [0-9]* ft: [0-9]*' | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec:[[:space:]]*//p' "$dir/log")
  runs=$(sed -n 's/^stat::number_of_executed_units:[[:space:]]*//p' "$dir/log")
  if [ "$status" -ne 0 ]; then
    grep -E -A40 '^(finding:|==[0-9]+== ?ERROR|.*runtime error:)' "$dir/log" | head -60 >&2 ||
      tail -5 "$dir/log" >&2
    echo "fuzz: $name FAILED; $(grep -o 'Test unit written to .*' "$dir/log" || echo "see $dir/log")" >&2
    return 1
  fi
  echo "fuzz: $name: no finding; $runs runs, $speed exec/s, $progress"
}

# One target at a time, each one process: the machine is shared.
failed=0
for target in "${targets[@]}"; do
  run_fuzz_target "$target" || failed=1
done
exit $failed
