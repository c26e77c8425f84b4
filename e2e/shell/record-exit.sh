#!/usr/bin/env bash
# Runs the shell as WebKitWebDriver starts it and keeps its exit code and what it wrote to standard
# error for the test that asked.
# LMF_SHELL_ENV_<NAME> is set as <NAME> for the shell alone.
for name in $(compgen -e); do
  case $name in LMF_SHELL_ENV_*) export "${name#LMF_SHELL_ENV_}=${!name}" ;; esac
done
"$LMF_SHELL_BINARY" "$@" 2>>"$LMF_STDERR_FILE"
code=$?
printf '%s\n' "$code" > "$LMF_EXIT_FILE"
exit "$code"
