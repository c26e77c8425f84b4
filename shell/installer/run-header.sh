#!/bin/sh
# Lumenleaf @VERSION@ installer: this script followed by a compressed archive of the program.
#
#   Lumenleaf_@VERSION@.run [/P | /S] [/R] [/UPDATE] [/ARGS argument...]
#
#   /UPDATE  replace the running program that started this installer, once it has ended;
#            without it the program is installed as ${XDG_BIN_HOME:-$HOME/.local/bin}/lumenleaf
#   /P       passive: report progress on standard error, ask nothing
#   /S       silent: report nothing on standard error
#   /R       start the program again when it has been replaced, with the arguments after /ARGS
set -u

version='@VERSION@'
program_name='lumenleaf'
# The program that started us: it names itself (LMF_UPDATE_PID, LMF_UPDATE_PROGRAM); else our parent,
# read first, before it has a chance to end.
parent=${LMF_UPDATE_PID:-$PPID}
parent_exe=${LMF_UPDATE_PROGRAM:-$(readlink -f "/proc/$parent/exe" 2>/dev/null || true)}
unset LMF_UPDATE_PID LMF_UPDATE_PROGRAM
# The program keeps its own files private with a narrow mask; what we install, and the program we
# start again, follow the user's own, which it hands us.
case ${LMF_UPDATE_UMASK:-} in
  [0-7][0-7][0-7] | [0-7][0-7][0-7][0-7]) umask "$LMF_UPDATE_UMASK" ;;
esac
unset LMF_UPDATE_UMASK

started_with="$*"
silent=no restart=no update=no
while [ $# -gt 0 ]; do
  case $1 in
    /P) ;;
    /S) silent=yes ;;
    /R) restart=yes ;;
    /UPDATE) update=yes ;;
    /ARGS) shift; break ;;
    *) echo "Lumenleaf installer: unknown switch $1" >&2; exit 2 ;;
  esac
  shift
done
# What remains in "$@" is handed to the restarted program.

log_file=
[ "$update" = yes ] && log_file="$0.log"
say() {
  [ "$silent" = yes ] || echo "Lumenleaf installer: $*" >&2
  [ -z "$log_file" ] || echo "$(date '+%Y-%m-%d %H:%M:%S') $*" >>"$log_file" 2>/dev/null || true
}
fail() { say "$*"; exit 1; }

if [ "$update" = yes ]; then
  target=$parent_exe
  [ -n "$target" ] && [ "${target##*/}" = "$program_name" ] ||
    fail "not started by the program ($parent: ${parent_exe:-gone}); nothing was changed"
else
  target=${XDG_BIN_HOME:-$HOME/.local/bin}/$program_name
  mkdir -p "${target%/*}" || fail "cannot create ${target%/*}"
fi
say "started with: $started_with"
say "installing version $version as $target"

if [ "$update" = yes ]; then
  # Up to a minute for the program to end; another program that took its number since does not count.
  waited=0
  while [ "$(readlink -f "/proc/$parent/exe" 2>/dev/null)" = "$target" ]; do
    [ $waited -lt 600 ] || fail "the program ($parent) did not end; nothing was changed"
    sleep 0.1
    waited=$((waited + 1))
  done
fi

payload_line=$(awk '/^__LUMENLEAF_PAYLOAD__$/ { print NR + 1; exit }' "$0")
staged="$target.update.$$"
trap 'rm -f "$staged"' EXIT
tail -n "+$payload_line" "$0" | tar -xzOf - "$program_name" >"$staged" || fail "the archive is damaged"
if [ -e "$target" ]; then chmod --reference="$target" "$staged"; else chmod 0755 "$staged"; fi
mv -f "$staged" "$target" || fail "cannot replace $target"
trap - EXIT
say "installed version $version"

if [ "$restart" = yes ]; then
  setsid -f "$target" "$@" || fail "cannot start $target"
  say "started $target"
fi
exit 0
__LUMENLEAF_PAYLOAD__
