#!/usr/bin/env bash
# Makes a signed release that an installation's own version server (any static web server)
# serves to QOR's update check and to QOR-updater.
#
#   scripts/release.sh keygen <private-key.pem>
#       Makes a signing key and prints the "updatekey:" line for config.txt. Keep the key
#       file off the repository and off the web server.
#   scripts/release.sh pubkey [--key <private-key.pem>]
#       Prints the "updatekey:" line of a signing key.
#   scripts/release.sh build --released <moment> --out <site> [--key <pem>] [--fixes <file>]
#                            [--news <file>] [--build-dir <dir>]
#       Builds QOR with that release moment, then packs it as below.
#   scripts/release.sh pack --from <folder> --released <moment> --out <site> [--key <pem>]
#                           [--fixes <file>] [--news <file>]
#       Packs a folder holding a build of that release moment.
#
# <moment> is the release's local date and time, ISO 8601 (2021-03-01T09:30:00); the build
# must carry the same one, or the update check keeps announcing it. The private key comes
# from --key or from the environment variable QOR_RELEASE_KEY (a path). The site gets
#   QOR/index.php  QOR/bugsfix.php  QOR/updates.php      for the version server
#   QOR-kvbr/QOR.zip  QOR-kvbr/QOR.zip.sig               for the download server
# and the package carries QOR-release.txt ("released: <moment>"), which the updater reads to
# refuse a release that is not newer than the installed one.
set -euo pipefail

die() { echo "release.sh: $*" >&2; exit 1; }
root="$(cd "$(dirname "$0")/.." && pwd)"

command -v openssl >/dev/null || die "openssl is needed (Debian: apt-get install openssl)"

updatekey_line() { # the base64 of the raw 32-byte public key
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w0 | sed 's/^/updatekey: /'
  echo
}

cmd="${1:-}"; shift || true
key="${QOR_RELEASE_KEY:-}"; released=""; out=""; from=""; fixes=""; news=""; build_dir="$root/build-release"
while [ $# -gt 0 ]; do
  case "$1" in
    --key) key="$2"; shift 2 ;;
    --released) released="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    --fixes) fixes="$2"; shift 2 ;;
    --news) news="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    *) [ "$cmd" = keygen ] || die "unknown argument $1"; key="$1"; shift ;;
  esac
done

case "$cmd" in
  keygen)
    [ -n "$key" ] || die "keygen needs the path of the key file to make"
    [ ! -e "$key" ] || die "$key exists already"
    (umask 077; openssl genpkey -algorithm ed25519 -out "$key")
    updatekey_line "$key"
    exit 0 ;;
  pubkey)
    [ -n "$key" ] || die "no key: give --key or set QOR_RELEASE_KEY"
    updatekey_line "$key"
    exit 0 ;;
  build|pack) ;;
  *) sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac

[ -n "$key" ] || die "no signing key: give --key or set QOR_RELEASE_KEY"
[ -r "$key" ] || die "cannot read the signing key $key"
[ -n "$released" ] || die "--released is needed (local time, e.g. 2021-03-01T09:30:00)"
[[ "$released" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || die "--released must read like 2021-03-01T09:30:00"
[ -n "$out" ] || die "--out is needed (the site folder to write)"
for notes in "$fixes" "$news"; do [ -z "$notes" ] || [ -r "$notes" ] || die "cannot read $notes"; done

staging=""
cleanup() { [ -z "$staging" ] || rm -rf "$staging"; }
trap cleanup EXIT

if [ "$cmd" = build ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_RELEASED="$released" >/dev/null
  cmake --build "$build_dir" --target QOR QOR-updater
  staging="$(mktemp -d)"
  from="$staging/QOR"
  mkdir -p "$from/forms"
  cp "$build_dir/app/QOR" "$build_dir/updater/QOR-updater" "$from/"
  cp -r "$root/reports/forms/templates/." "$from/forms/"
fi
[ -n "$from" ] || die "--from is needed (the folder to pack)"
[ -d "$from" ] || die "$from is not a folder"
[ -e "$from/QOR" ] || [ -e "$from/QOR.exe" ] || die "$from holds no QOR program"

mkdir -p "$out/QOR" "$out/QOR-kvbr"
out="$(cd "$out" && pwd)"
package="$out/QOR-kvbr/QOR.zip"
rm -f "$package" "$package.sig"
# The release moment goes inside the package, so the signature covers it and the updater
# refuses a release that is not newer than the installed one.
[ -n "$staging" ] || staging="$(mktemp -d)"
packed="$staging/packed"
mkdir -p "$packed"
cp -R "$from/." "$packed/"
printf 'released: %s\n' "$released" > "$packed/QOR-release.txt"
# The folder's content at the root of the archive, as the updater unpacks it.
(cd "$packed" && shopt -s dotglob && files=(*) && cmake -E tar cf "$package.tmp" --format=zip -- "${files[@]}")
mv "$package.tmp" "$package"
openssl pkeyutl -sign -inkey "$key" -rawin -in "$package" -out "$package.sig"
# The check of the signature, with the public half only, before anything is published.
pub="$(mktemp)"; openssl pkey -in "$key" -pubout -out "$pub"
openssl pkeyutl -verify -pubin -inkey "$pub" -rawin -in "$package" -sigfile "$package.sig" >/dev/null \
  || { rm -f "$pub"; die "the signature just made does not verify"; }
rm -f "$pub"

printf '%s' "$released" > "$out/QOR/index.php"
if [ -n "$fixes" ]; then cp "$fixes" "$out/QOR/bugsfix.php"; else : > "$out/QOR/bugsfix.php"; fi
if [ -n "$news" ]; then cp "$news" "$out/QOR/updates.php"; else : > "$out/QOR/updates.php"; fi
echo "Release $released written to $out; installations need:"
updatekey_line "$key"
