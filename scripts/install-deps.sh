#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the reader need.
# Skips apt entirely when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format lld
  qt6-base-dev
  libespeak-ng-dev espeak-ng-data
  flite1-dev libflite1
  libpulse-dev pulseaudio pulseaudio-utils
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-flite
  libopusenc-dev libogg-dev opus-tools
  libzip-dev libxml2-dev
  xvfb xauth fonts-dejavu-core
  dpkg-dev desktop-file-utils appstream qt6-svg-dev
  dbus libglib2.0-bin at-spi2-core python3-pyatspi
  speech-dispatcher speech-dispatcher-espeak-ng python3-speechd pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
