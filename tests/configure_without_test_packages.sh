#!/usr/bin/env bash
# Configures the tree as a machine without GoogleTest and SDL2 would (their
# packages hidden from CMake): left to itself the configure goes on with the
# library alone and says once each why the tests and the benchmarks are not
# built; asked for them explicitly, it fails and names what is missing.
# Usage: configure_without_test_packages.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "configure_without_test_packages: $*" >&2; exit 1; }
hide=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON)

out=$(cmake -S "$source_dir" -B "$work/auto" "${hide[@]}" 2>&1) || { echo "$out" >&2; fail "plain configure failed"; }
[ "$(grep -c 'glint: the test suite is not built: GoogleTest' <<<"$out")" -eq 1 ] ||
  { echo "$out" >&2; fail "no single line saying the tests are not built"; }
[ "$(grep -c 'glint: the benchmark kit is not built: SDL2' <<<"$out")" -eq 1 ] ||
  { echo "$out" >&2; fail "no single line saying the benchmarks are not built"; }
targets=$(cmake --build "$work/auto" --target help)
grep -qx '\.\.\. glint' <<<"$targets" || fail "the library is not a target"
! grep -q 'glint_unit_tests\|fountain-bench' <<<"$targets" || fail "tests or benchmarks are built without their packages"

if out=$(cmake -S "$source_dir" -B "$work/on" "${hide[@]}" -DGLINT_BUILD_TESTS=ON -DGLINT_BUILD_BENCH=ON 2>&1); then
  echo "$out" >&2; fail "configure asked for tests and benchmarks succeeded without their packages"
fi
grep -q 'GLINT_BUILD_TESTS is ON but the test suite needs GoogleTest' <<<"$out" || { echo "$out" >&2; fail "no error for the tests"; }
grep -q 'GLINT_BUILD_BENCH is ON but the benchmark kit needs SDL2' <<<"$out" || { echo "$out" >&2; fail "no error for the benchmarks"; }
echo "without GoogleTest and SDL2 the library configures alone; asked for explicitly, tests and benchmarks fail loudly"
