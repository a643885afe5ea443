#!/usr/bin/env bash
# Runs COMMAND on a virtual X server of its own, started with SERVER_ARGS, and exits with COMMAND's
# exit code. The server picks a free display itself and says which (-displayfd), so any number of
# these can start at once: xvfb-run -a looks for a free number before it starts the server, and two
# started together can pick the same one, the second server then failing while its client goes on to
# a display that is not its own.
#
#   on-virtual-x.sh "SERVER_ARGS" COMMAND [ARGS...]
set -uo pipefail

server_args=$1
shift
exec {display_fd}<> <(:)
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd "$display_fd" $server_args -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
if ! read -r -t 60 -u "$display_fd" display; then
  echo "on-virtual-x: Xvfb did not start" >&2
  exit 1
fi
exec {display_fd}<&-
DISPLAY=:$display "$@"
