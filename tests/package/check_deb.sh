#!/usr/bin/env bash
# The Debian package as Debian checks it, without installing it: lintian with
# no error and no warning (and none of its hardening notes), the files the
# package must hold, and in its unpacked tree the program's hardening, its
# version and the bash completion.
# Usage: check_deb.sh PACKAGE.deb
set -uo pipefail
deb=${1:?usage: check_deb.sh PACKAGE.deb}
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$deb" ] || { echo "FAIL: no package $deb"; exit 1; }

failures=0
fail() { echo "FAIL: $deb: $*"; failures=$((failures + 1)); }

echo "lintian $deb:"
report=$(lintian --display-info --fail-on error,warning "$deb" 2>&1)
status=$?
[ -n "$report" ] && printf '%s\n' "$report"
[ "$status" = 0 ] || fail "lintian reports an error or a warning"
! grep -q ' hardening-' <<<"$report" || fail "lintian finds the program's hardening incomplete"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
for file in usr/bin/teskplan usr/share/man/man1/teskplan.1.gz usr/share/doc/teskplan/copyright \
    usr/share/doc/teskplan/changelog.gz usr/share/bash-completion/completions/teskplan; do
    grep -qx "./$file" <<<"$contents" || fail "holds no $file"
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree" || exit 1
version=$(dpkg-deb --field "$deb" Version)
said=$("$tree/usr/bin/teskplan" --version)
[ "$said" = "teskplan $version" ] || fail "the program says '$said', the package is version $version"
bash "$here/hardening.sh" "$tree/usr/bin/teskplan" || failures=$((failures + 1))
bash "$here/completion.sh" "$tree/usr" || failures=$((failures + 1))

[ "$failures" = 0 ] && echo "package: $deb passes"
exit $((failures > 0))
