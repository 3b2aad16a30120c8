#!/usr/bin/env bash
# Builds the Debian package from an existing build (cpack; nothing is
# compiled again), checks its contents, dependencies, menu entry and
# metainfo, runs lintian, unpacks it into a scratch folder and starts the
# program it installs there as ordinary users on a virtual display
# (tests/app/tst_installedprogram). Run as root by scripts/test.sh after the
# build's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${BUILD_DIR:-build}")
out="$build/package"
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$build/package.log" 2>&1 || { cat "$build/package.log"; exit 1; }
deb=$(ls "$out"/quorvex5_*.deb)
echo "package: $deb"

fail() { echo "package test: $*" >&2; exit 1; }

# Every part of the program in its place.
contents=$(dpkg-deb -c "$deb" | awk '{print $6 ($7 == "->" ? " -> " $8 : "")}')
for path in ./usr/bin/quorvex "./usr/bin/quorvex5 -> quorvex" ./usr/bin/qvx_dbinit \
            ./usr/share/man/man1/quorvex.1.gz "./usr/share/man/man1/quorvex5.1.gz -> quorvex.1.gz" \
            ./usr/share/man/man1/qvx_dbinit.1.gz \
            ./usr/share/quorvex5/template/DATABASE/QVX.MDB \
            ./usr/share/quorvex5/template/Define/DenpyoPrintSampleForm/納品書.rpx \
            ./usr/share/quorvex5/template/Define/DenpyoPrintForm/納品書.rpx \
            ./usr/share/quorvex5/template/Quorvex5.html \
            ./usr/share/doc/quorvex5/Quorvex5.html ./usr/share/doc/quorvex5/copyright \
            ./usr/share/doc/quorvex5/changelog.gz \
            ./usr/share/applications/jp.quorvex.Quorvex5.desktop ./usr/share/metainfo/jp.quorvex.Quorvex5.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/quorvex5.svg ./usr/share/icons/hicolor/48x48/apps/quorvex5.png; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# Each sample form of the source goes into the template.
for form in samples/*/*; do
  grep -qxF "./usr/share/quorvex5/template/Define/${form#samples/}" <<<"$contents" || fail "the package lacks the sample $form"
done
# The libraries' packages from the binaries (dpkg-shlibdeps; without it
# cpack refuses), and what the program loads by name.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libsqlite3-0 libcups2 fonts-noto-cjk qt6-translations-l10n; do
  grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

stage=$(mktemp -d /tmp/qvx-package-XXXXXX)
trap 'rm -rf "$stage"' EXIT
chmod 755 "$stage"
dpkg-deb -x "$deb" "$stage/root"
# No empty folder: the program makes the ones a user's folder needs.
empty=$(find "$stage/root" -mindepth 1 -type d -empty)
[ -z "$empty" ] || fail "the package holds empty folders: $empty"
desktop-file-validate "$stage/root/usr/share/applications/jp.quorvex.Quorvex5.desktop"
appstreamcli validate --no-net "$stage/root/usr/share/metainfo/jp.quorvex.Quorvex5.metainfo.xml"
# The installed database tool carries its schema.
"$stage/root/usr/bin/qvx_dbinit" "$stage/made.MDB" >/dev/null
[ "$(sqlite3 "$stage/made.MDB" "SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = 'DatabaseVersion'")" = 5 ] ||
  fail "the installed qvx_dbinit made no database of version 5"

# Errors fail the test, and so do a command without its manual page and an
# empty folder; other warnings and the pedantic tags are shown only.
if command -v lintian >/dev/null; then
  said=$(lintian --fail-on error "$deb") || { echo "$said"; fail "lintian found errors"; }
  [ -z "$said" ] || echo "$said"
  ! grep -E "no-manual-page|package-contains-empty-directory" <<<"$said" >/dev/null ||
    fail "lintian: a command without its manual page, or an empty folder"
fi

QVX_INSTALLED_PROGRAM="$stage/root/usr/bin/quorvex5" "$build/tests/app/tst_installedprogram"
