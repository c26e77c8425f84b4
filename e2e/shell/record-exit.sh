#!/usr/bin/env bash
# Runs the shell as WebKitWebDriver starts it and keeps its exit code, what it wrote to standard
# error and when it started for the test that asked.
# LMF_SHELL_ENV_<NAME> is set as <NAME> for the shell alone.
for name in $(compgen -e); do
  case $name in LMF_SHELL_ENV_*) export "${name#LMF_SHELL_ENV_}=${!name}" ;; esac
done
# The moment the program starts, for benchmarks that time from there (bash's own clock, no process).
[ -n "$LMF_EXEC_TIME_FILE" ] && printf '%s\n' "$EPOCHREALTIME" >"$LMF_EXEC_TIME_FILE"
"$LMF_SHELL_BINARY" "$@" 2>>"$LMF_STDERR_FILE"
code=$?
printf '%s\n' "$code" > "$LMF_EXIT_FILE"
exit "$code"
