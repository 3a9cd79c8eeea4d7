#!/usr/bin/env bash
# Installs the Debian packages QOR needs to build, test, package and run, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang ccache
  libclang-rt-dev # the sanitizer and libFuzzer runtimes for build-asan
  qt6-base-dev qt6-svg-dev libgl-dev
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  unixodbc odbc-postgresql tdsodbc
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql postgresql-contrib
  poppler-utils fonts-liberation fonts-dejavu-core
  dpkg-dev file
  libssl-dev openssl zlib1g-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
