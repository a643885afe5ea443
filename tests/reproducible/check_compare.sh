#!/usr/bin/env bash
# The comparison of two builds, on made-up downloads with one known difference each: it must fail
# and name the file and the offset (or the listing line) where the difference is, and pass on
# identical ones. A comparison that missed a difference, or named the wrong place, would send
# whoever meets a real one looking in the wrong file.
#
#   check_compare.sh COMPARE
set -euo pipefail
export TZ=UTC  # the listings show local times

compare=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
epoch=1700000000

# make_zip DIR ZIP: the zip of DIR's files in name order, as the build makes it.
make_zip() { (cd "$1" && TZ=UTC zip -q -X "$2" $(ls)); }
# make_deb TREE DEB: a package of TREE, with a control file and the files' sums, as the build makes
# it.
make_deb() {
  mkdir -p "$1/DEBIAN"
  printf 'Package: t\nVersion: 1\nArchitecture: all\nMaintainer: t <t@example.org>\nDescription: t\n' \
    >"$1/DEBIAN/control"
  (cd "$1" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
  find "$1" -exec touch -h -d "@$epoch" {} +
  SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build "$1" "$2" >/dev/null
}
# Two trees A and B of the same files, for the cases to change one of.
fresh() {
  rm -rf a b out
  mkdir -p a/usr/bin b/usr/bin out/1 out/2
  for tree in a b; do
    printf 'program bytes 0123456789' >$tree/usr/bin/tool
    printf 'licence text' >$tree/LICENSE.txt
    chmod 755 $tree/usr/bin/tool
    chmod 644 $tree/LICENSE.txt
    touch -d "@$epoch" $tree/usr/bin/tool $tree/LICENSE.txt
  done
}
zips() { make_zip a/usr/bin "$work/out/1/x.zip"; make_zip b/usr/bin "$work/out/2/x.zip"; }
debs() { make_deb a out/1/x.deb; make_deb b out/2/x.deb; }

# case NAME EXPECTED-EXIT EXPECTED-OUTPUT-PATTERN FILE SETUP...: SETUP makes out/1/FILE and
# out/2/FILE; the comparison must exit as expected and print a line matching the pattern (none at
# all when it expects a pass).
case_() {
  local name=$1 want_status=$2 want=$3 file=$4 status=0 out
  shift 4
  fresh
  eval "$*"
  out=$("$compare" "out/1/$file" "out/2/$file" 2>&1) || status=$?
  if ((status != want_status)); then
    echo "FAIL: $name: exit code $status, expected $want_status; it said: $out" >&2
    failures=$((failures + 1))
  elif [[ -z $want && -n $out ]] || [[ -n $want ]] && ! grep -qE -- "$want" <<<"$out"; then
    echo "FAIL: $name: expected a line matching /$want/; it said: ${out:-nothing}" >&2
    failures=$((failures + 1))
  fi
}

case_ "identical plain files" 0 "" x.exe \
  'cp a/usr/bin/tool out/1/x.exe; cp a/usr/bin/tool out/2/x.exe'
case_ "a plain file differing in byte 14" 1 "^FAIL: x\.exe differs .* at offset 14$" x.exe \
  'cp a/usr/bin/tool out/1/x.exe; printf "program bytes X123456789" >out/2/x.exe'
case_ "a plain file cut short" 1 "^FAIL: x\.exe .* at offset 7 \(one file ends there\)$" x.exe \
  'cp a/usr/bin/tool out/1/x.exe; head -c 7 a/usr/bin/tool >out/2/x.exe'
case_ "identical zips" 0 "" x.zip zips
case_ "a zip member differing in byte 3" 1 "^FAIL: x\.zip: tool differs at offset 3$" x.zip \
  'printf "proXram bytes 0123456789" >b/usr/bin/tool; touch -d @$epoch b/usr/bin/tool; zips'
case_ "a zip member dated otherwise" 1 "^> .*tool$" x.zip \
  'touch -d @$((epoch + 3600)) b/usr/bin/tool; zips'
case_ "a zip member with other permissions" 1 "^> -rwx------ .*tool$" x.zip \
  'chmod 700 b/usr/bin/tool; zips'
case_ "identical packages" 0 "" x.deb debs
case_ "a package file differing in byte 20" 1 "^FAIL: x\.deb: usr/bin/tool differs at offset 20$" x.deb \
  'printf "program bytes 012345X789" >b/usr/bin/tool; debs'
case_ "a package file in one build only" 1 "^FAIL: x\.deb: usr/bin/extra is in the second build only$" x.deb \
  'echo extra >b/usr/bin/extra; debs'
case_ "a package's control file differing" 1 "^FAIL: x\.deb: DEBIAN/control differs at offset" x.deb \
  'make_deb a out/1/x.deb; mkdir -p b/DEBIAN; make_deb b out/2/x.deb;
   sed -i s/Version:\ 1/Version:\ 2/ b/DEBIAN/control; SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build b out/2/x.deb >/dev/null'
case_ "a package file dated otherwise" 1 "^> .* \./usr/bin/tool$" x.deb \
  'make_deb a out/1/x.deb; make_deb b out/2/x.deb; touch -d @$((epoch - 60)) b/usr/bin/tool;
   SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build b out/2/x.deb >/dev/null'
case_ "a package archive dated otherwise" 1 "^> .* Nov 15 .* debian-binary$" x.deb \
  'make_deb a out/1/x.deb; make_deb b out/2/x.deb;
   SOURCE_DATE_EPOCH=$((epoch + 86400)) dpkg-deb --root-owner-group -Zxz --build b out/2/x.deb >/dev/null'

((failures == 0)) && echo "the comparison passes identical downloads and names each kind of difference"
exit $((failures > 0))
