#!/bin/sh
# Checks that the Debian packages a make target needs are present. As root on
# Debian it installs the missing ones with apt-get; otherwise it names them.
# Usage: tools/deps.sh run|test|bench|deb|lintian|fuzz|cppcheck|tidy
set -eu

need=""
missing() { need="$need $1"; }
have_header() { [ -f "/usr/include/$1" ]; }

command -v g++ >/dev/null 2>&1 || missing g++
command -v cmake >/dev/null 2>&1 || missing cmake
have_header curses.h || missing libncurses-dev
case "${1:-run}" in
  test)
    have_header gtest/gtest.h || missing libgtest-dev
    # The tests read the JSON back with nlohmann-json.
    have_header nlohmann/json.hpp || missing nlohmann-json3-dev
    command -v tmux >/dev/null 2>&1 || missing tmux
    [ -f /usr/share/bash-completion/bash_completion ] || missing bash-completion
    # The logbook tests read the XML back and validate it against its schema.
    have_header libxml2/libxml/parser.h || missing libxml2-dev
    # The pictures' tests: the brief in a real browser, its PDF's pages and
    # text, the SVG checked and rendered, both read back by the test program.
    command -v chromium >/dev/null 2>&1 || missing chromium
    command -v pdftotext >/dev/null 2>&1 || missing poppler-utils
    command -v rsvg-convert >/dev/null 2>&1 || missing librsvg2-bin
    command -v xmllint >/dev/null 2>&1 || missing libxml2-utils
    have_header libxml2/libxml/xpath.h || missing libxml2-dev
    have_header png.h || missing libpng-dev
    ;;
  bench)
    have_header benchmark/benchmark.h || missing libbenchmark-dev
    ;;
  deb)
    command -v dpkg-shlibdeps >/dev/null 2>&1 || missing dpkg-dev
    ;;
  lintian)
    command -v dpkg-shlibdeps >/dev/null 2>&1 || missing dpkg-dev
    command -v lintian >/dev/null 2>&1 || missing lintian
    [ -f /usr/share/bash-completion/bash_completion ] || missing bash-completion
    ;;
  fuzz)
    command -v clang++ >/dev/null 2>&1 || missing clang
    # The plan-file fuzzer reads the JSON back with nlohmann-json.
    have_header nlohmann/json.hpp || missing nlohmann-json3-dev
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing libclang-rt-dev
    ;;
  cppcheck)
    command -v cppcheck >/dev/null 2>&1 || missing cppcheck
    ;;
  tidy)
    command -v clang-tidy >/dev/null 2>&1 || missing clang-tidy
    ;;
esac

[ -z "$need" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing:$need"
  apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
  exit 0
fi
echo "Missing packages; install them first: sudo apt-get install$need" >&2
exit 1
