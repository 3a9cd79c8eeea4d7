#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds with GCC, compiles everything once
# more with Clang (a warning from either fails the run), starts a throw-away PostgreSQL on
# loopback for the server tests (SQLite, QPSQL and QODBC paths), runs every test, and stops it.
# Then it builds once more with AddressSanitizer and UBSan and runs the tests again under them,
# with the fuzz targets (QOR_SANITIZE_RUN=0 leaves that out, for a quick run by hand).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Warnings are read from the build's output rather than made errors, so that the compiler
# flags, and with them ccache's hits, are those of every developer's build.
no_warnings() {
  if grep -q "warning:" "$log"; then
    echo "The $1 build gave warnings (above)." >&2
    exit 1
  fi
}
scripts/build.sh 2>&1 | tee "$log"
no_warnings GCC
# Code that only one compiler accepts, or a warning only Clang gives, stops here before it
# reaches a Windows compiler. Built once, without optimising or debug information; the tests
# run on the GCC build.
QOR_BUILD_DIR=build-clang scripts/build.sh -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-O0 2>&1 | tee "$log"
no_warnings Clang
# Every finding of the sanitizers fails the test that ran into it; the same build holds the
# libFuzzer targets (fuzz/). See the linux-asan preset.
sanitize=${QOR_SANITIZE_RUN:-1}
if [[ $sanitize == 1 ]]; then
  QOR_BUILD_DIR=build-asan scripts/build.sh -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" -DQOR_SANITIZE=ON -DQOR_FUZZ=ON 2>&1 | tee "$log"
  no_warnings "sanitizer"
fi
QOR_TEST_PG=$(scripts/test-postgres.sh start)
export QOR_TEST_PG
trap 'rm -f "$log"; scripts/test-postgres.sh stop' EXIT
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
# The package test builds and unpacks a Debian package: nothing the sanitizers would see. The
# ODBC path runs the same program code as QPSQL through another driver; leaving it out here keeps
# the run within CI's time.
if [[ $sanitize == 1 ]]; then
  ctest --test-dir build-asan --output-on-failure -j2 -LE package -E '/PostgreSQL_ODBC$' "$@"
fi
