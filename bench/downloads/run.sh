#!/usr/bin/env bash
# Throughput and peak memory of a 200 MB download through download_file_to_memory's and
# download_file's transfers, on both roads (direct, and through a local squid), next to curl on the
# same URL. Run after `make build`:  bench/downloads/run.sh [SIZE_BYTES]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bench=$top/${BUILD:-build}/shell/bench/download_bench
size=${1:-209715200}
work=$(mktemp -d)
trap 'kill $(cat "$work"/*.pid 2>/dev/null) 2>/dev/null || true; sleep 0.5; rm -rf "$work"' EXIT
chmod 755 "$work"

port() { node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'; }
origin=$(port)
proxy=$(port)
env -C "$top" node --import tsx servers/src/main.ts --port "content=$origin" --content-dir "$work/content" \
  --ready-file "$work/servers.json" >"$work/origin.log" 2>&1 &
echo $! >"$work/origin.pid"
mkdir -p "$work/squid"
[ "$(id -u)" -eq 0 ] && chown proxy "$work/squid"
cat >"$work/squid.conf" <<CONF
http_port 127.0.0.1:$proxy
http_access allow localhost
http_access deny all
cache deny all
via off
pid_filename $work/squid/squid.pid
cache_log $work/squid/cache.log
access_log none
visible_hostname bench
shutdown_lifetime 0 seconds
CONF
squid -N -f "$work/squid.conf" &
echo $! >"$work/squid.pid"
for _ in $(seq 1 600); do [ -s "$work/servers.json" ] && break; sleep 0.05; done
for _ in $(seq 1 100); do (exec 3<>"/dev/tcp/127.0.0.1/$proxy") 2>/dev/null && break; sleep 0.05; done

url=http://127.0.0.1:$origin/test/file/$size
printf 'file: %d bytes from %s\n\n' "$size" "$url"
curl_rate() {  # curl_rate [curl options]: MB/s to /dev/null
  curl -s -o /dev/null -w '%{speed_download}' "$@" "$url" | awk '{printf "%.0f MB/s", $1/1e6}'
}
for road in direct proxy; do
  if [ $road = direct ]; then opt=(); arg=direct; else opt=(-x "http://127.0.0.1:$proxy"); arg=proxy=http://127.0.0.1:$proxy; fi
  printf '%-7s curl                     %s\n' $road "$(curl_rate "${opt[@]+"${opt[@]}"}")"
  for mode in memory file; do
    printf '%-7s %-24s %s\n' $road "download_file_${mode/file/}" "$("$bench" "$url" "$arg" $mode "$work")" |
      sed 's/download_file_memory/download_file_to_memory/; s/download_file_ /download_file /'
  done
done
