#!/usr/bin/env bash
# Configures and builds everything into build/ (or the folder named by QOR_BUILD_DIR), through
# ccache when it is installed. Arguments go to the configure step, e.g.
#   QOR_BUILD_DIR=build-clang scripts/build.sh -DCMAKE_CXX_COMPILER=clang++
# The everyday build (tests, demo, screenshots) is RelWithDebInfo with light optimisation and
# line tables only: about half the compile time of -O2 -g, and a failure's backtrace still names
# functions, files and lines. The package is built with Release (scripts/package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${QOR_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the checkout, and the build folder left out of the hash even where debug
  # information names it, so that another clone (CI's) hits the same cache. The sloppiness lets
  # ccache cache the files compiled with a precompiled header (cmake/QorPch.cmake). Given to the
  # launcher, so that a later `cmake --build` of the folder caches the same way.
  sloppiness=$(ccache -k sloppiness 2>/dev/null || true)
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)};CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1};CCACHE_SLOPPINESS=${sloppiness:+$sloppiness,}pch_defines,time_macros;ccache")
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
