#!/usr/bin/env bash
# Installs every Debian package the program needs to build, run and test,
# with a virtual X display (xvfb-run) for a machine without a desktop, and
# LLVM's linker, which links the test programs faster.
# With --package also what building the Debian package needs (dpkg-dev's
# dpkg-shlibdeps and file, which find the libraries it depends on).
# With --bench also what the benchmarks need beyond that: a fixed clock for
# the real program's first window, and the print system with its PDF printer
# driver, to which list printing is timed.
# With --test also LibreOffice Calc without its desktop front end, which a
# test uses to read the exported CSV files back, and a window manager and the
# XTEST client library, with which a test presses keys through the virtual X
# server, and xdpyinfo, with which a test waits for a display to answer, and
# xprop, which reads the frames the window manager reports, with GNOME's
# window manager mutter, under which message boxes are placed too, and
# XFCE's xfwm4 and KDE's kwin_x11 (with its Breeze frames), under which with
# mutter slips are typed while every core is busy, and setxkbmap, with which
# a test switches the keyboard's layout while keys are typed;
# the Japanese input methods the program is typed at through (ibus and
# fcitx5, each with mozc, on a session bus of their own); a Wayland
# compositor with XWayland (sway) with Qt's Wayland plugin, and the Wayland
# client and keyboard layout libraries a test's keyboard on it is made of;
# the accessibility registry and the Python client an assistive program is
# made of, which a test has listen while it types (at-spi2-core, pyatspi);
# and the print system (scheduler, PDF printer driver, command-line tools)
# that the printing tests start a private scheduler of, with the printers an
# office has: an IPP Everywhere printer (ippeveprinter, which needs an mDNS
# responder, avahi-daemon, that the tests run privately), an HP LaserJet
# PostScript driver and a Gutenprint inkjet driver, and Ghostscript, which
# reads the PostScript printed back; and what the package test builds and
# checks the Debian package with (what --package installs, lintian,
# desktop-file-validate, appstreamcli).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl1-mesa-dev libxcb1-dev
  libxkbcommon-dev libxkbcommon-x11-dev libxcb-xkb-dev
  libsqlite3-dev sqlite3
  libcups2-dev
  libbenchmark-dev
  fonts-noto-cjk adwaita-icon-theme
  poppler-utils
  qt6-translations-l10n
  xvfb xauth
)
case "${1:-}" in
  --package | --test) packages+=(dpkg-dev file) ;;
esac
case "${1:-}" in
  --bench) packages+=(faketime cups cups-filters cups-client) ;;
  --test) packages+=(libreoffice-calc-nogui openbox mutter xfwm4 kwin-x11 kwin-style-breeze x11-xkb-utils
                     libxtst6 x11-utils
                     dbus-daemon dbus-bin ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6
                     sway xwayland qt6-wayland libwayland-client0 libxkbcommon0 xkb-data
                     at-spi2-core python3-pyatspi
                     cups cups-filters cups-client cups-ipp-utils avahi-daemon
                     printer-driver-postscript-hp printer-driver-gutenprint ghostscript
                     lintian desktop-file-utils appstream) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # The downloaded packages are not needed once installed.
  apt-get clean
fi
