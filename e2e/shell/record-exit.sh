#!/usr/bin/env bash
# Runs the shell as WebKitWebDriver starts it and keeps its exit code for the test that asked.
"$LMF_SHELL_BINARY" "$@"
code=$?
printf '%s\n' "$code" > "$LMF_EXIT_FILE"
exit "$code"
