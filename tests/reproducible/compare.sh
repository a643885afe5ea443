#!/usr/bin/env bash
# Compares two builds of one download byte for byte. Silent, with exit code 0, when they are the
# same; otherwise names the first differing byte, and inside a zip or a Debian package the first
# member whose bytes differ and where, or, where every member has the same bytes, the first line of
# the listing (times, permissions, owners, order) that differs. That says which file to look at,
# which the offset in a compressed archive cannot.
#
#   compare.sh FIRST SECOND
set -euo pipefail

first=$1
second=$2
name=$(basename "$first")

# first_difference A B: "offset N" (counting from 0) of the first byte that differs, or of the end of
# the shorter file.
first_difference() {
  local out
  out=$(cmp -- "$1" "$2" 2>&1) && return 1
  if [[ $out =~ differ:\ (byte|char)\ ([0-9]+) ]]; then
    echo "offset $((BASH_REMATCH[2] - 1))"
  elif [[ $out =~ EOF\ on\ [^\ ]+\ after\ (byte|char)\ ([0-9]+) ]]; then
    echo "offset ${BASH_REMATCH[2]} (one file ends there)"
  elif [[ $out =~ EOF\ on\ [^\ ]+\ which\ is\ empty ]]; then
    echo "offset 0 (one file is empty)"
  else
    echo "$out"
  fi
}

where=$(first_difference "$first" "$second") || exit 0
echo "FAIL: $name differs between the two builds at $where"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# unpack KIND ARCHIVE DIR: the members' bytes into DIR; prints the listing with each member's
# metadata, in archive order.
unpack() {
  mkdir -p "$3"
  case $1 in
    zip)
      unzip -q -d "$3" "$2"
      # -T: times as yyyymmdd.hhmmss, so that seconds count too.
      zipinfo -l -T "$2" | sed '1d;$d'
      ;;
    deb)
      dpkg-deb --raw-extract "$2" "$3"
      dpkg-deb --ctrl-tarfile "$2" | tar -tv --full-time --numeric-owner
      dpkg-deb --fsys-tarfile "$2" | tar -tv --full-time --numeric-owner
      # Last, as its sizes differ whenever the files' listing does.
      ar tv "$2"
      ;;
  esac
}

case $name in
  *.zip) kind=zip ;;
  *.deb) kind=deb ;;
  *) exit 1 ;;
esac
unpack $kind "$first" "$work/1" >"$work/1.list"
unpack $kind "$second" "$work/2" >"$work/2.list"
files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
for side in 1 2; do
  only=$(LC_ALL=C comm -$((3 - side))3 <(files "$work/1") <(files "$work/2") | head -1)
  if [[ -n $only ]]; then
    echo "FAIL: $name: $only is in the $( ((side == 1)) && echo first || echo second ) build only"
    exit 1
  fi
done
# The package's control files last: its md5sums differ whenever a file does, and name no cause.
while IFS= read -r member; do
  if where=$(first_difference "$work/1/$member" "$work/2/$member"); then
    echo "FAIL: $name: $member differs at $where"
    exit 1
  fi
done < <(files "$work/1" | grep -v '^DEBIAN/'; files "$work/1" | grep '^DEBIAN/')
if ! cmp -s "$work/1.list" "$work/2.list"; then
  echo "FAIL: $name: every member has the same bytes; the first listing line that differs is"
  diff "$work/1.list" "$work/2.list" | grep -m 1 '^<' || true
  diff "$work/1.list" "$work/2.list" | grep -m 1 '^>' || true
fi
exit 1
