#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: plainly, then the Debian packages'
# test (while the compiler cache still holds the plain build's objects), then under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh tests
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# One throwaway PostgreSQL cluster for both suites; the tests' PostgreSQL half reads its conninfo.
source scripts/pg-test-cluster.sh
pg_test_cluster_start
trap pg_test_cluster_stop EXIT
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
bash scripts/test-packages.sh
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets.
bash scripts/run-sanitizers.sh
