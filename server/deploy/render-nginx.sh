#!/usr/bin/env bash
# Writes an nginx configuration for banana-racer-scores from nginx.conf.in:
#   render-nginx.sh PREFIX LISTEN CERT KEY SERVER [SERVER...]
# PREFIX is the folder nginx keeps its pid, logs and buffers in (made if missing; the file is
# written as PREFIX/nginx.conf), LISTEN the address clients reach (443, or 127.0.0.1:8443),
# CERT and KEY the PEM certificate chain and key, each SERVER a score server's HOST:PORT.
# REQUEST_RATE, REQUEST_BURST and CONNECTIONS_PER_ADDRESS in the environment change the limits
# per client address (default 20 requests/s with a burst of 40, and 16 connections).
set -euo pipefail
if [ $# -lt 5 ]; then
  echo "usage: render-nginx.sh PREFIX LISTEN CERT KEY SERVER [SERVER...]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$1"
listen="$2"
cert="$3"
key="$4"
shift 4
for value in "$prefix" "$listen" "$cert" "$key" "$@"; do
  case "$value" in
  *[!A-Za-z0-9_./:@\[\]-]*)
    echo "render-nginx.sh: '$value' has characters a configuration cannot carry" >&2
    exit 2
    ;;
  esac
done
upstreams=""
for server in "$@"; do
  upstreams+="    server $server max_fails=3 fail_timeout=5s;"$'\n'
done
mkdir -p "$prefix"
while IFS= read -r line; do
  line="${line//@PREFIX@/$prefix}"
  line="${line//@LISTEN@/$listen}"
  line="${line//@CERT@/$cert}"
  line="${line//@KEY@/$key}"
  line="${line//@REQUEST_RATE@/${REQUEST_RATE:-20}}"
  line="${line//@REQUEST_BURST@/${REQUEST_BURST:-40}}"
  line="${line//@CONNECTIONS_PER_ADDRESS@/${CONNECTIONS_PER_ADDRESS:-16}}"
  if [ "$line" = "@UPSTREAMS@" ]; then
    printf '%s' "$upstreams"
  else
    printf '%s\n' "$line"
  fi
done < "$here/nginx.conf.in" > "$prefix/nginx.conf"
