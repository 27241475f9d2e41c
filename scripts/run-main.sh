#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database if absent and runs the demo host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
demo=${DEMO_DB:-demo-db}
if [ ! -f "$demo/talvo.db" ]; then
  echo "Creating the demo database in $demo ..."
  build/host/demo_host --demo-db "$demo"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/host/demo_host --db "$demo" --usuario "${DEMO_USUARIO:-ANA.SILVA}"
else
  QT_QPA_PLATFORM=offscreen exec build/host/demo_host --db "$demo" --usuario "${DEMO_USUARIO:-ANA.SILVA}" --check
fi
