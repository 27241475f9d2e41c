#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: initdb into a temporary folder owned by an
# unprivileged user (the server refuses to run as root), listening only on a Unix socket inside that
# folder. Meant to be sourced:
#   source scripts/pg-test-cluster.sh && pg_test_cluster_start   # exports TALVO_PG_TEST_CONNINFO
#   pg_test_cluster_stop
# Run directly, "start" prints the conninfo and leaves the cluster running; "stop DIR" stops it.

pg_test_cluster_bindir() {
  local dir
  for dir in /usr/lib/postgresql/*/bin; do
    [ -x "$dir/pg_ctl" ] && { echo "$dir"; return 0; }
  done
  command -v pg_ctl >/dev/null 2>&1 && { dirname "$(command -v pg_ctl)"; return 0; }
  echo "pg-test-cluster: pg_ctl não encontrado (instale o pacote postgresql)" >&2
  return 1
}

# Runs a command as the cluster's owner: as is when not root, otherwise as "nobody".
pg_test_cluster_as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

pg_test_cluster_start() {
  local bindir
  bindir=$(pg_test_cluster_bindir) || return 1
  PG_TEST_CLUSTER_DIR=$(mktemp -d /tmp/talvo-pg.XXXXXX)
  chmod 755 "$PG_TEST_CLUSTER_DIR"
  [ "$(id -u)" = 0 ] && chown nobody "$PG_TEST_CLUSTER_DIR"
  pg_test_cluster_as_owner "$bindir/initdb" -D "$PG_TEST_CLUSTER_DIR/data" -U talvo --auth=trust \
    --encoding=UTF8 --locale=C.UTF-8 >"$PG_TEST_CLUSTER_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_CLUSTER_DIR/initdb.log" >&2; return 1; }
  pg_test_cluster_as_owner "$bindir/pg_ctl" -D "$PG_TEST_CLUSTER_DIR/data" -l "$PG_TEST_CLUSTER_DIR/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories=$PG_TEST_CLUSTER_DIR -c max_connections=100 -c fsync=off" \
    start >/dev/null || { cat "$PG_TEST_CLUSTER_DIR/server.log" >&2; return 1; }
  export PG_TEST_CLUSTER_DIR
  export TALVO_PG_TEST_CONNINFO="host=$PG_TEST_CLUSTER_DIR user=talvo dbname=postgres"
}

pg_test_cluster_stop() {
  local dir=${1:-${PG_TEST_CLUSTER_DIR:-}}
  [ -n "$dir" ] && [ -d "$dir/data" ] || return 0
  local bindir
  bindir=$(pg_test_cluster_bindir) || return 1
  pg_test_cluster_as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start) pg_test_cluster_start; echo "$TALVO_PG_TEST_CONNINFO" ;;
    stop) pg_test_cluster_stop "${2:-}" ;;
    *) echo "uso: $0 start | stop DIR" >&2; exit 2 ;;
  esac
fi
