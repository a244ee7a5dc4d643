#!/usr/bin/env bash
# A whole score-server cluster on one machine, on loopback, as an ordinary user (no container
# engine): PostgreSQL (the record) and Redis (the ranks) on Unix sockets in DIR, four
# banana-racer-scores processes on 127.0.0.1, nginx in front with TLS, and a watcher that
# polls every process's /v1/health and takes a failing one out of nginx (Debian's nginx checks
# upstreams only passively).
#
#   cluster.sh start DIR [BASE_PORT]   start everything (nginx on BASE_PORT, default 18440;
#                                      the processes on BASE_PORT+1..+4, their /metrics on
#                                      BASE_PORT+11..+14); writes DIR/cluster.env
#   cluster.sh stop DIR                stop everything (the data stays in DIR)
#   cluster.sh kill-server DIR N       kill -9 process N (1..4)
#   cluster.sh start-server DIR N      start process N again
#   cluster.sh kill-redis DIR          kill -9 Redis (it keeps nothing on disk)
#   cluster.sh start-redis DIR         start Redis again, empty
#   cluster.sh restart-postgres DIR    restart PostgreSQL (fast shutdown)
#
# Under root everything runs as the user nobody, and DIR is handed to it.
# SCORES_BINARY names the server (default: banana-racer-scores on the PATH).
set -euo pipefail
action="${1:-}"
dir="${2:-}"
if [ -z "$action" ] || [ -z "$dir" ]; then
  sed -n '2,20p' "$0" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
binary="${SCORES_BINARY:-$(command -v banana-racer-scores || true)}"
pgbin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
processes=4

if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$dir"
  chown -R nobody "$dir"
  chmod 755 "$dir"
  exec runuser -u nobody -- env SCORES_BINARY="$binary" bash "$0" "$@"
fi
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"

load() {
  # shellcheck source=/dev/null
  source "$dir/cluster.env"
}

http_status() { # HOST PORT PATH: the status of a plain GET, or 000
  local status="000"
  if { exec 3<>"/dev/tcp/$1/$2"; } 2>/dev/null; then
    printf 'GET %s HTTP/1.1\r\nHost: cluster\r\nConnection: close\r\n\r\n' "$3" >&3
    read -r -t 2 _ status _ <&3 || status="000"
    exec 3<&- 3>&-
  fi
  echo "$status"
}

wait_for() { # SECONDS COMMAND...: until the command succeeds
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$until" ]; then
      return 1
    fi
    sleep 0.1
  done
}

start_postgres() {
  if [ ! -d "$dir/pg/data" ]; then
    mkdir -p "$dir/pg/socket"
    "$pgbin/initdb" -D "$dir/pg/data" -U scores --auth=trust -E UTF8 --locale=C \
      > "$dir/pg/initdb.log" 2>&1 || { cat "$dir/pg/initdb.log" >&2; exit 1; }
  fi
  "$pgbin/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir/pg/socket -p 5432 -c max_connections=400" start > /dev/null
}

start_redis() {
  rm -f "$dir/redis.sock"
  redis-server --port 0 --unixsocket "$dir/redis.sock" --unixsocketperm 700 --dir "$dir" \
    --save '' --appendonly no --daemonize yes --pidfile "$dir/redis.pid" \
    --logfile "$dir/redis.log"
  wait_for 10 test -S "$dir/redis.sock"
}

server_ready() { [ "$(http_status 127.0.0.1 "$1" /v1/health)" = "200" ]; }

start_server() { # N
  local n="$1" port=$((base + $1)) metrics=$((base + 10 + $1))
  setsid "$binary" --db "$db" --redis "$dir/redis.sock" --listen "127.0.0.1:$port" \
    --metrics-listen "127.0.0.1:$metrics" --trusted-proxy 127.0.0.1 --threads 64 \
    --db-connections 24 ${SCORES_ARGS:-} \
    < /dev/null >> "$dir/server$n.log" 2>&1 &
  echo $! > "$dir/server$n.pid"
  wait_for 30 server_ready "$port"
}

render_nginx() { # the ports of the processes nginx sends players to
  local servers=()
  for port in "$@"; do
    servers+=("127.0.0.1:$port")
  done
  "$here/render-nginx.sh" "$dir/nginx" "127.0.0.1:$base" "$dir/cert.pem" "$dir/key.pem" \
    "${servers[@]}"
}

watch_health() {
  # Every half second: the processes answering /v1/health; nginx is reloaded with only those
  # whenever that changes (all of them when none answers, so nginx still says why).
  local last=""
  while [ -f "$dir/cluster.env" ]; do
    local healthy=()
    for n in $(seq 1 "$processes"); do
      if server_ready $((base + n)); then
        healthy+=($((base + n)))
      fi
    done
    if [ ${#healthy[@]} -eq 0 ]; then
      healthy=($(seq $((base + 1)) $((base + processes))))
    fi
    if [ "${healthy[*]}" != "$last" ]; then
      render_nginx "${healthy[@]}"
      if [ -n "$last" ]; then
        nginx -p "$dir/nginx" -c "$dir/nginx/nginx.conf" -e "$dir/nginx/error.log" -s reload \
          2> /dev/null || true
        echo "$(date -u +%FT%TZ) nginx sends players to ${healthy[*]}" >> "$dir/watch.log"
      fi
      last="${healthy[*]}"
    fi
    sleep 0.5
  done
}

case "$action" in
start)
  base="${3:-18440}"
  db="postgresql://scores@/postgres?host=$dir/pg/socket&port=5432"
  if [ -z "$binary" ] || [ ! -x "$binary" ]; then
    echo "cluster.sh: no banana-racer-scores (set SCORES_BINARY)" >&2
    exit 1
  fi
  cat > "$dir/cluster.env" <<ENV
base=$base
db='$db'
redis='$dir/redis.sock'
nginx_port=$base
ENV
  start_postgres
  start_redis
  for n in $(seq 1 "$processes"); do
    start_server "$n"
  done
  if [ ! -f "$dir/cert.pem" ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=localhost \
      -addext subjectAltName=IP:127.0.0.1 -keyout "$dir/key.pem" -out "$dir/cert.pem" 2> /dev/null
  fi
  render_nginx $(seq $((base + 1)) $((base + processes)))
  nginx -p "$dir/nginx" -c "$dir/nginx/nginx.conf" -e "$dir/nginx/error.log"
  wait_for 10 test -f "$dir/nginx/nginx.pid"
  setsid bash "$0" watch "$dir" < /dev/null > /dev/null 2>&1 &
  echo $! > "$dir/watch.pid"
  echo "cluster: https://127.0.0.1:$base (CA $dir/cert.pem), PostgreSQL $db, Redis $dir/redis.sock"
  ;;
watch)
  load
  watch_health
  ;;
stop)
  load
  rm -f "$dir/cluster.env"
  [ -f "$dir/watch.pid" ] && kill "$(cat "$dir/watch.pid")" 2> /dev/null || true
  if [ -f "$dir/nginx/nginx.pid" ]; then
    nginx -p "$dir/nginx" -c "$dir/nginx/nginx.conf" -e "$dir/nginx/error.log" -s quit 2> /dev/null || true
  fi
  for n in $(seq 1 "$processes"); do
    [ -f "$dir/server$n.pid" ] && kill "$(cat "$dir/server$n.pid")" 2> /dev/null || true
  done
  [ -f "$dir/redis.pid" ] && kill "$(cat "$dir/redis.pid")" 2> /dev/null || true
  "$pgbin/pg_ctl" -D "$dir/pg/data" -m fast -w stop > /dev/null 2>&1 || true
  for n in $(seq 1 "$processes"); do
    if [ -f "$dir/server$n.pid" ]; then
      wait_for 10 bash -c "! kill -0 $(cat "$dir/server$n.pid") 2>/dev/null" || true
    fi
  done
  ;;
kill-server)
  load
  kill -9 "$(cat "$dir/server$3.pid")"
  ;;
start-server)
  load
  db="$db"
  start_server "$3"
  ;;
kill-redis)
  kill -9 "$(cat "$dir/redis.pid")"
  ;;
start-redis)
  start_redis
  ;;
restart-postgres)
  "$pgbin/pg_ctl" -D "$dir/pg/data" -m fast -w restart -t 60 \
    -o "-c listen_addresses='' -k $dir/pg/socket -p 5432 -c max_connections=400" \
    -l "$dir/pg/server.log" > /dev/null
  ;;
*)
  echo "cluster.sh: unknown action '$action'" >&2
  exit 2
  ;;
esac
