#!/usr/bin/env bash
# Prints the clang++ that can build a libFuzzer target here: clang++-N from the highest N, then
# plain clang++ (the distribution's default version). libFuzzer ships with clang's runtime, which Debian packages per
# version (libclang-rt-N-dev), so a compiler only counts when it links a fuzz target.
set -u
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/f.cpp"
candidates=$(compgen -c clang++ | grep -E '^clang\+\+(-[0-9]+)?$' | sort -u | sort -t- -k2,2nr)
for cxx in $candidates; do
  if "$cxx" -fsanitize=fuzzer "$probe/f.cpp" -o "$probe/f" >/dev/null 2>&1; then
    echo "$cxx"
    exit 0
  fi
done
echo "find-fuzz-compiler: no clang++ here links a libFuzzer target (Debian: clang-14 libclang-rt-14-dev)" >&2
exit 1
