#!/usr/bin/env bash
# Makes what a Windows user downloads from the built program and its licence: the portable zip and
# the installer. Both record each file's modification time (the zip in local time) and the zip its
# permissions, so they get copies dated at the source's time, with fixed permissions, zipped in UTC:
# the same program gives the same bytes whenever, wherever and by whomever it is packed.
#
#   make-downloads.sh EPOCH PROGRAM LICENSE ZIP_TOOL ZIP MAKENSIS INSTALLER_SCRIPT VERSION SETUP ICON
set -euo pipefail

epoch=$1 program=$2 license=$3 zip_tool=$4 zip=$5 makensis=$6 script=$7 version=$8 setup=$9 icon=${10}
stage=$(mktemp -d "$(dirname "$zip")/downloads.XXXXXX")
trap 'rm -rf "$stage"' EXIT
install -m 0755 "$program" "$stage/rebarcalc.exe"
install -m 0644 "$license" "$stage/LICENSE.txt"
touch -d "@$epoch" "$stage/rebarcalc.exe" "$stage/LICENSE.txt"

zip=$(realpath -m "$zip")
rm -f "$zip"
# -X: no extra fields (owner, times to the second); the order is the one given here.
(cd "$stage" && TZ=UTC "$zip_tool" -q -X "$zip" rebarcalc.exe LICENSE.txt)

"$makensis" -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPROGRAM="$stage/rebarcalc.exe" \
  -DLICENSE="$stage/LICENSE.txt" -DICON="$icon" -DOUTFILE="$setup" "$script"
