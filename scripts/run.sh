#!/usr/bin/env bash
# Builds the library and the host, then shows the dialog on the virtual register.
# Without a display the dialog is shown on a virtual one and every tab is saved
# as a picture in build/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh dialog build
cmake --build build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/bin/ecr-wizard --state build/register-state.xch "$@"
fi
echo "No display: showing the dialog on a virtual display, pictures of its tabs go to build/screenshots"
exec xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/ecr-wizard --screenshot build/screenshots "$@"
