#!/usr/bin/env bash
# Starts and stops the HTTP client's peers on loopback, all inside one temporary folder:
# a Kerberos realm with a signed-in user, squid proxies with each authentication scheme, and the
# local servers (servers/) as the origin, their content service over http and https. Nothing is
# written outside the folder; files put in DIR/content are served from the origin's root.
#
#   lab.sh up DIR    needs the ports in the environment (see below); writes DIR/lab.env when ready
#   lab.sh down DIR  stops everything started by `up`
#
# Ports: LAB_KDC_PORT, LAB_ORIGIN_PORT, LAB_ORIGIN_TLS_PORT, LAB_SQUID_ALL_PORT (every scheme, also
# LAB_SQUID_ACCEL_PORT: the same authentication as a server's 401 in front of the origin),
# LAB_SQUID_PREFERENCE_PORT (Digest and NTLM only), LAB_SQUID_BASIC_PORT, LAB_SQUID_DIGEST_PORT.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../../.." && pwd)
command=$1
dir=$2
user=alice
password=lab-secret

wait_for_port() {
  for _ in $(seq 1 200); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "lab: nothing listens on port $1 ($2)" >&2
  return 1
}

start() {  # start NAME COMMAND...: runs it in the background, remembering its process id
  local name=$1
  shift
  "$@" >"$dir/$name.log" 2>&1 &
  echo $! >"$dir/$name.pid"
}

kerberos() {
  cat >"$dir/krb5.conf" <<CONF
[libdefaults]
  default_realm = LAB.TEST
  rdns = false
  dns_canonicalize_hostname = false
  dns_lookup_kdc = false
  dns_lookup_realm = false
[realms]
  LAB.TEST = {
    kdc = 127.0.0.1:$LAB_KDC_PORT
  }
[domain_realm]
  localhost = LAB.TEST
CONF
  cat >"$dir/kdc.conf" <<CONF
[kdcdefaults]
  kdc_ports = $LAB_KDC_PORT
  kdc_tcp_ports = $LAB_KDC_PORT
[realms]
  LAB.TEST = {
    database_name = $dir/krb5kdc/principal
    key_stash_file = $dir/krb5kdc/stash
    acl_file = $dir/krb5kdc/kadm5.acl
    kdc_ports = $LAB_KDC_PORT
    kdc_tcp_ports = $LAB_KDC_PORT
  }
[logging]
  kdc = FILE:$dir/krb5kdc/kdc.log
CONF
  mkdir -p "$dir/krb5kdc"
  export KRB5_CONFIG=$dir/krb5.conf KRB5_KDC_PROFILE=$dir/kdc.conf KRB5CCNAME=FILE:$dir/alice.cc
  kdb5_util create -s -r LAB.TEST -P lab-master-key >/dev/null
  kadmin.local -q "addprinc -pw $password $user" >/dev/null
  kadmin.local -q "addprinc -randkey HTTP/localhost" >/dev/null
  kadmin.local -q "ktadd -k $dir/http.keytab HTTP/localhost" >/dev/null
  start kdc krb5kdc -n -P "$dir/kdc.pid.unused"
  wait_for_port "$LAB_KDC_PORT" kdc
  echo "$password" | kinit "$user" >/dev/null
}

squid_conf() {  # squid_conf NAME PORT SCHEMES... [accel]
  local name=$1 port=$2
  shift 2
  local conf=$dir/squid-$name.conf
  {
    echo "http_port 127.0.0.1:$port name=forward"
    for scheme in "$@"; do
      case $scheme in
        negotiate) echo "auth_param negotiate program /usr/lib/squid/negotiate_kerberos_auth -k $dir/http.keytab -s HTTP/localhost@LAB.TEST"
                   echo "auth_param negotiate children 3" ;;
        ntlm) echo "auth_param ntlm program /usr/lib/squid/ntlm_fake_auth"
              echo "auth_param ntlm children 3" ;;
        digest) echo "auth_param digest program /usr/lib/squid/digest_file_auth $dir/digest.pw"
                echo "auth_param digest children 3"
                echo "auth_param digest realm lab" ;;
        basic) echo "auth_param basic program /usr/lib/squid/basic_ncsa_auth $dir/basic.pw"
               echo "auth_param basic children 3"
               echo "auth_param basic realm lab" ;;
        accel) echo "http_port 127.0.0.1:$LAB_SQUID_ACCEL_PORT accel defaultsite=127.0.0.1:$LAB_ORIGIN_PORT no-vhost name=accel"
               echo "cache_peer 127.0.0.1 parent $LAB_ORIGIN_PORT 0 no-query originserver name=origin"
               echo "acl to_origin myportname accel"
               echo "cache_peer_access origin allow to_origin"
               echo "cache_peer_access origin deny all"
               echo "never_direct allow to_origin" ;;
      esac
    done
    cat <<CONF
acl authed proxy_auth REQUIRED
http_access allow authed
http_access deny all
cache deny all
via off
forwarded_for on
pid_filename $dir/squid-$name/squid.pid
cache_log $dir/squid-$name/cache.log
access_log $dir/squid-$name/access.log
coredump_dir $dir/squid-$name
visible_hostname lab-$name
shutdown_lifetime 0 seconds
dns_nameservers 127.0.0.1
CONF
  } >"$conf"
  mkdir -p "$dir/squid-$name"
  if [ "$(id -u)" -eq 0 ]; then chown proxy "$dir/squid-$name"; fi
  start "squid-$name" squid -N -f "$conf"
}

# The content service as the origin, on the lab's two ports; the other services take free ones.
origin() {
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost \
    -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout "$dir/origin.key" -out "$dir/origin.pem" 2>/dev/null
  mkdir -p "$dir/content"
  start origin env -C "$top" node --import tsx servers/src/main.ts --port "content=$LAB_ORIGIN_PORT" \
    --port "content-tls=$LAB_ORIGIN_TLS_PORT" --tls-cert "$dir/origin.pem" --tls-key "$dir/origin.key" \
    --content-dir "$dir/content" --ready-file "$dir/servers.json"
}

wait_for_origin() {
  for _ in $(seq 1 1200); do
    [ -s "$dir/servers.json" ] && return 0
    kill -0 "$(cat "$dir/origin.pid")" 2>/dev/null || break
    sleep 0.05
  done
  echo "lab: the local servers did not start (see $dir/origin.log)" >&2
  return 1
}

up() {
  mkdir -p "$dir"
  chmod 755 "$dir"
  # The servers take longest to start; the realm and the proxies are made meanwhile.
  origin
  kerberos
  if [ "$(id -u)" -eq 0 ]; then chgrp proxy "$dir/http.keytab"; fi
  chmod 640 "$dir/http.keytab"
  echo "$user:$password" >"$dir/digest.pw"
  htpasswd -b -c "$dir/basic.pw" "$user" "$password" 2>/dev/null
  chmod 644 "$dir/digest.pw" "$dir/basic.pw"


  squid_conf all "$LAB_SQUID_ALL_PORT" negotiate ntlm digest basic accel
  squid_conf preference "$LAB_SQUID_PREFERENCE_PORT" digest ntlm
  squid_conf basic "$LAB_SQUID_BASIC_PORT" basic
  squid_conf digest "$LAB_SQUID_DIGEST_PORT" digest
  wait_for_origin
  for port in "$LAB_ORIGIN_PORT" "$LAB_ORIGIN_TLS_PORT" "$LAB_SQUID_ALL_PORT" "$LAB_SQUID_ACCEL_PORT" \
    "$LAB_SQUID_PREFERENCE_PORT" "$LAB_SQUID_BASIC_PORT" "$LAB_SQUID_DIGEST_PORT"; do
    wait_for_port "$port" "see $dir/*.log"
  done
  cat >"$dir/lab.env" <<ENV
KRB5_CONFIG=$dir/krb5.conf
KRB5CCNAME=FILE:$dir/alice.cc
LAB_USER=$user
LAB_PASSWORD=$password
LAB_CA_FILE=$dir/origin.pem
ENV
}

down() {
  local pids=()
  for pid_file in "$dir"/*.pid; do
    [ -f "$pid_file" ] || continue
    pids+=("$(cat "$pid_file")")
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  kill "${pids[@]}" 2>/dev/null || true
  # squid takes a moment to stop its helpers; whatever is still there after that is killed.
  for _ in $(seq 1 50); do
    kill -0 "${pids[@]}" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "${pids[@]}" 2>/dev/null || true
}

case $command in
  up) up ;;
  down) down ;;
  *) echo "usage: lab.sh up|down DIR" >&2; exit 2 ;;
esac
