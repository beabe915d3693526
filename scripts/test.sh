#!/usr/bin/env bash
# Builds the program and its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cd build
# A few tests drive the real window against a fake device in real time; a test
# that a loaded machine failed is run again before it counts as failed.
ctest --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:3
