#!/usr/bin/env bash
# Runs COMMAND with the colour scheme in REGFILE imported into the Wine prefix's registry, as a
# user's saved scheme is read by every Wine program started afterwards. Runs inside wine-session.sh;
# the scheme stays in the prefix, so give such a test a prefix of its own (add_wine_test PREFIX).
#
#   with-scheme.sh REGFILE COMMAND [ARGS...]
set -euo pipefail

scheme=$1
shift
wine reg import "$(winepath -w "$scheme")" >/dev/null 2>&1
"$@"
