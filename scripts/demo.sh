#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo hospital (a fresh SQLite database under
# demo/) and starts QOR on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p demo
rm -f demo/his.sqlite
build/tools/hisdb/hisdb create --sqlite demo/his.sqlite --demo
printf 'driver:sqlite\nserver:\ndb:%s\n' "$(pwd)/demo/his.sqlite" > demo/config.txt
cd demo
exec ../build/app/QOR "$@"
