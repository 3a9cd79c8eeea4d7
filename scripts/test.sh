#!/usr/bin/env bash
# Every test, the everyday way: installs what is missing, builds with GCC into build/ (a warning
# fails the run), starts a throw-away PostgreSQL on loopback for the server tests, runs the whole
# suite on the three engine paths (SQLite, PostgreSQL through QPSQL and through QODBC) and stops
# the server. Arguments go to ctest, e.g. scripts/test.sh -R Field
#
# With --full (scripts/check.sh, what CI runs) it also compiles everything with Clang into
# build-clang/ (a warning fails the run), builds with Clang under AddressSanitizer and UBSan with
# the libFuzzer targets into build-asan/, and runs the suite and the fuzz targets there.
set -euo pipefail
cd "$(dirname "$0")/.."
full=0
if [[ ${1:-} == --full ]]; then
  full=1
  shift
fi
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
if [[ $full == 1 ]]; then
  # Code that only one compiler accepts, or a warning only Clang gives, stops here before it
  # reaches a Windows compiler. Built once, without optimising or debug information; the tests
  # run on the GCC build. Without precompiled headers, so that a file that forgets an include
  # fails here, as it would where they are off (MSVC).
  QOR_BUILD_DIR=build-clang scripts/build.sh -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DQOR_PCH=OFF 2>&1 | tee "$log"
  no_warnings Clang
  # Every finding of the sanitizers fails the test that ran into it; the same build holds the
  # libFuzzer targets (fuzz/). See the linux-asan preset.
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
if [[ $full == 1 ]]; then
  ctest --test-dir build-asan --output-on-failure -j2 -LE package -E '/PostgreSQL_ODBC$' "$@"
fi
