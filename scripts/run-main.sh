#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database if absent and runs the demo host.
# With PG_CONNINFO set, the demo's rows are (re)loaded into that PostgreSQL database and the host
# runs against the server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
demo=${DEMO_DB:-demo-db}
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=/tmp/runtime-$(id -u)
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
if [ ! -f "$demo/talvo.db" ]; then
  echo "Creating the demo database in $demo ..."
  build/host/demo_host --demo-db "$demo"
fi
target=(--db "$demo")
if [ -n "${PG_CONNINFO:-}" ]; then
  echo "Loading the demo rows into the PostgreSQL server ..."
  build/host/demo_host --demo-db "$demo" --pg "$PG_CONNINFO"
  target=(--pg "$PG_CONNINFO")
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/host/demo_host "${target[@]}" --usuario "${DEMO_USUARIO:-ANA.SILVA}"
else
  # No display: the report goes straight to files, through the same screen, run and layouts.
  out=${REPORT_DIR:-relatorio}
  mkdir -p "$out"
  exec build/host/demo_host "${target[@]}" --usuario "${DEMO_USUARIO:-ANA.SILVA}" \
    --data-inicial "${DATA_INICIAL:-01/01/2026}" --data-final "${DATA_FINAL:-31/01/2026}" \
    --ad-materiais 1 --ad-servico 1 \
    --relatorio-pdf "$out/consumo-objeto-custo.pdf" --relatorio-xlsx "$out/consumo-objeto-custo.xlsx" \
    --relatorio-csv "$out/consumo-objeto-custo.csv"
fi
