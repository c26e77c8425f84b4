#!/bin/sh
# The desktop's web browser in the shell tests: it only notes what it was asked to open.
printf '%s\n' "$1" >> "$HOME/opened-urls.log"
