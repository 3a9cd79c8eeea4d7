#!/usr/bin/env bash
# Builds the release programs into build-package/ and makes the Debian package there:
#   sudo apt install ./build-package/qor_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
QOR_BUILD_DIR=build-package scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
(cd build-package && cpack -G DEB)
ls build-package/*.deb
