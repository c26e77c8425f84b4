#!/usr/bin/env bash
# Throughput and peak memory of a 200 MB download through download_file_to_memory's and
# download_file's transfers, on both roads (direct, and through a local squid), next to curl on the
# same URL from the local servers' content service: curl into /dev/null (the network alone), into
# memory (a file on /dev/shm) and into a file on disk. Each figure is the median of ROUNDS runs
# (default 5), taken in turns so that a busy moment of the machine spreads over all of them.
# Run after `make build`:  bench/downloads/run.sh [SIZE_BYTES]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bench=$top/${BUILD:-build}/shell/bench/download_bench
size=${1:-209715200}
rounds=${ROUNDS:-5}
work=$(mktemp -d)
shm=/dev/shm/lmf-bench-$$
trap 'kill $(cat "$work"/*.pid 2>/dev/null) 2>/dev/null || true; sleep 0.5; rm -rf "$work" "$shm"' EXIT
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
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

printf 'file: %d bytes from %s, median of %d runs (%s)\n\n' "$size" "$url" "$rounds" "$(uptime | sed 's/.*load/load/')"
printf '%-7s %-26s %6s %s\n' road transfer MB/s 'next to curl, memory'
for road in direct proxy; do
  if [ $road = direct ]; then opt=(); arg=direct; else opt=(-x "http://127.0.0.1:$proxy"); arg=proxy=http://127.0.0.1:$proxy; fi
  : >"$work/curl-null" && : >"$work/curl-shm" && : >"$work/curl-file" && : >"$work/memory" && : >"$work/file"
  curl_rate() {  # curl_rate OUTPUT: MB/s
    curl -s -o "$1" -w '%{speed_download}\n' "${opt[@]+"${opt[@]}"}" "$url" | awk '{printf "%.0f\n", $1/1e6}'
  }
  for _ in $(seq 1 "$rounds"); do
    curl_rate /dev/null >>"$work/curl-null"
    curl_rate "$shm" >>"$work/curl-shm" && rm -f "$shm"
    curl_rate "$work/curl.bin" >>"$work/curl-file" && rm -f "$work/curl.bin"
    "$bench" "$url" "$arg" memory "$work" >>"$work/memory"
    "$bench" "$url" "$arg" file "$work" >>"$work/file"
  done
  null=$(median <"$work/curl-null")
  shmrate=$(median <"$work/curl-shm")
  tofile=$(median <"$work/curl-file")
  row() { printf '%-7s %-26s %6s %s\n' "$road" "$1" "$2" "$3"; }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
  row 'curl -o /dev/null' "$null" ''
  row 'curl -o /dev/shm/FILE' "$shmrate" ''
  row 'curl -o FILE' "$tofile" ''
  memory=$(cut -d' ' -f1 "$work/memory" | median)
  row download_file_to_memory "$memory" "$(ratio "$memory" "$null") x /dev/null, $(ratio "$memory" "$shmrate") x /dev/shm; \
peak $(cut -d' ' -f2 "$work/memory" | median) MiB; cache file behind the answer in $(cut -d' ' -f3 "$work/memory" | median) s"
  file=$(cut -d' ' -f1 "$work/file" | median)
  row download_file "$file" "$(ratio "$file" "$null") x /dev/null, $(ratio "$file" "$tofile") x FILE; \
peak $(cut -d' ' -f2 "$work/file" | median) MiB"
done
