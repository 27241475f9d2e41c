#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer (clang) into build-sanitize/,
# runs it, then runs every fuzz target for a bounded time from its seed corpus. Any sanitizer report,
# failing test or fuzzer crash fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-20}

# Light optimisation and line tables only: quick to build, still exact stack traces.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_SANITIZE=ON \
  -DTALVO_WERROR="${TALVO_WERROR:-OFF}" \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" >/dev/null
cmake --build build-sanitize -j"$(nproc)"

# Leaks are not checked: Qt's and fontconfig's process-long caches would drown ours.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# Under the users' locale, as the plain run (scripts/run-tests.sh).
unset LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LANGUAGE
export LANG=pt_BR.UTF-8
# run-tests.sh hands its PostgreSQL cluster down; run alone, the script starts its own.
cluster_started=
if [ -z "${TALVO_PG_TEST_CONNINFO:-}" ]; then
  source scripts/pg-test-cluster.sh
  pg_test_cluster_start
  cluster_started=1
  trap pg_test_cluster_stop EXIT
fi
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --timeout 600

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"; [ -z "$cluster_started" ] || pg_test_cluster_stop' EXIT
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  mkdir -p "$corpus/$name" "$corpus/$name-crashes"
  log="$corpus/$name.log"
  if ! build-sanitize/fuzz/fuzz_"$name" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$corpus/$name-crashes/" "$corpus/$name" "$seeds" >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz_$name: falha; entradas em fuzz/corpus/$name ajudam a reproduzir:" "$corpus/$name-crashes"/*
    exit 1
  fi
  echo "fuzz_$name: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1)"
done
