#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster for the score server's tests:
#   pg-cluster.sh start STATE_FILE   initdb into a fresh temporary folder, start it on a Unix
#                                    socket in that folder (no TCP at all) and write its
#                                    connection string to STATE_FILE
#   pg-cluster.sh stop STATE_FILE    stop it and remove the folder
# initdb refuses to run as root, so under root the cluster runs as the ordinary user nobody.
set -euo pipefail
action="$1"
state="$2"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u nobody --)
fi

stop() {
  if [ -f "$state.dir" ]; then
    dir="$(cat "$state.dir")"
    if [ -d "$dir/data" ]; then
      "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop > /dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    rm -f "$state.dir"
  fi
  rm -f "$state"
}

case "$action" in
start)
  stop
  dir="$(mktemp -d /tmp/banana-scores-pg.XXXXXX)"
  echo "$dir" > "$state.dir"
  mkdir -p "$dir/socket"
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$dir"
  fi
  chmod 700 "$dir"
  "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U scores --auth=trust --no-sync \
    -E UTF8 --locale=C > "$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  # Only the Unix socket in the temporary folder: nothing listens on the network. The tests
  # leave durability on (fsync stays as in production) because the kill test relies on it.
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir/socket -p 5432 -c max_connections=300" start > /dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  chmod 755 "$dir"
  echo "postgresql://scores@/postgres?host=$dir/socket&port=5432" > "$state"
  ;;
stop)
  stop
  ;;
*)
  echo "usage: pg-cluster.sh start|stop STATE_FILE" >&2
  exit 2
  ;;
esac
