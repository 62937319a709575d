#!/usr/bin/env bash
# Regenerates the pictures of every tab (README, docs/development.md): the dialog on the default
# virtual register, drawn by the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target ecr-wizard Mrt2_2
rm -rf docs/screenshots
QT_QPA_PLATFORM=offscreen build/bin/ecr-wizard --screenshot docs/screenshots
