#!/usr/bin/env bash
# Installs every package needed to build, test and run Qel on Debian 12.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git python3 clang-format
  qt6-base-dev qt6-base-dev-tools
  qt6-multimedia-dev libqt6opengl6-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  espeak-ng sox
  libgl-dev libxkbcommon-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg-dev
  poppler-utils libreoffice-writer-nogui
  dbus-daemon libglib2.0-bin
  base-passwd
  xvfb xauth x11-utils openbox xdotool xclip wmctrl fonts-dejavu-core fonts-sil-ezra fonts-noto-core fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
