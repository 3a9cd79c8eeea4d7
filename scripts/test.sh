#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, starts a throw-away PostgreSQL on
# loopback for the server tests (SQLite, QPSQL and QODBC paths), runs every test, stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
QOR_TEST_PG=$(scripts/test-postgres.sh start)
export QOR_TEST_PG
trap 'scripts/test-postgres.sh stop' EXIT
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
