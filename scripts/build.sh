#!/usr/bin/env bash
# Configures and builds everything into build/ (or the folder named by QOR_BUILD_DIR), through
# ccache when it is installed. Arguments go to the configure step, e.g.
#   QOR_BUILD_DIR=build-clang scripts/build.sh -DCMAKE_CXX_COMPILER=clang++
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${QOR_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout, and the build folder left out of the hash even where debug
  # information names it, so that another clone (CI's) hits the same cache.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
