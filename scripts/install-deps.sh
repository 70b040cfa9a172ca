#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zarvelle need, and only the missing ones.
set -euo pipefail

packages=(
  cmake g++ make pkg-config          # the build
  qt6-base-dev                       # Qt 6 Widgets, its ICO and offscreen plugins
  libfontconfig-dev                  # the labels' choice of a stand-in face
  libxcb1-dev                        # the window's placement, asked of the X11 window manager
  libgtest-dev                       # the tests
  fonts-lato                         # Lato Black, the labels' heavy face where Arial Black is not installed
  xvfb xauth xdotool x11-utils x11-apps imagemagick  # tests of the real window in a private X server
  libx11-dev libxtst-dev             # the end-to-end driver: real pointer and keys, screen read back
  openbox                            # a window manager to frame the window in those tests
  desktop-file-utils appstream       # validation of the desktop entry and metainfo
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
# With the recommended packages too (fonts for Xvfb among them): the set the suite is tested with.
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
