#!/usr/bin/env bash
# The README's pictures, from a fresh demo hospital under the offscreen platform: the main
# window and the editor (docs/screenshots/main.png, editor.png) and the first page of a
# printed CF4 (cf4.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
out=docs/screenshots
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
build/tests/app/readme_screenshots "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/tools/hisdb/hisdb create --sqlite "$work/his.sqlite" --demo >/dev/null
printf 'driver:sqlite\nserver:\ndb:%s\n' "$work/his.sqlite" > "$work/config.txt"
QOR_PASSWORD=admin123 build/tools/print/qor-print --config "$work/config.txt" --user ADMIN \
  --admission 1013 --document cf4 --out "$work/cf4.pdf" >/dev/null
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/cf4.pdf" "$out/cf4"
ls -l "$out"
