#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: plainly, then the Debian packages'
# test (while the compiler cache still holds the plain build's objects), then under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh tests
# A warning fails the tests' builds, plain and under the sanitizers.
export TALVO_WERROR=ON
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The users' locale, as on a Brazilian clerk's machine: whatever this shell had, only LANG speaks.
unset LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LANGUAGE
export LANG=pt_BR.UTF-8
# One throwaway PostgreSQL cluster for both suites; the tests' PostgreSQL half reads its conninfo.
source scripts/pg-test-cluster.sh
pg_test_cluster_start
trap pg_test_cluster_stop EXIT
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
# Once more under C.UTF-8, the suites that write files or read numbers, so that neither locale can
# hide a fault of the other (on both servers: the "pg." names follow the same pattern).
c_locale_suites='^(pg\.)?(Xlsx|Pdf|SummaryLines|CsvWriter|Batch|NumberFormat|DisplayFormat|Variant|PgTypedText|ReportPrinterFile|HostProcess\.TheHostKeeps)'
LANG=C.UTF-8 ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300 -R "$c_locale_suites"
bash scripts/test-packages.sh
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets.
bash scripts/run-sanitizers.sh
