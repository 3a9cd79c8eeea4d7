#!/usr/bin/env bash
# The full check, what CI runs: scripts/test.sh, plus the Clang build, the build under
# AddressSanitizer and UBSan with its run of the suite, and the fuzz targets. Arguments go to
# ctest, as with scripts/test.sh.
set -euo pipefail
exec "$(dirname "$0")/test.sh" --full "$@"
