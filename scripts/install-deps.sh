#!/bin/sh
# Installs what the game, its asset build and its tests need on Debian 12.
# Idempotent: packages already present are left alone; nothing is asked.
set -e

PACKAGES="cmake g++ clang-14 libclang-rt-14-dev pkg-config make
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-nanum fonts-nanum-extra fonts-ipafont-gothic fonts-wqy-microhei fonts-arphic-uming
  xvfb xauth librsvg2-bin imagemagick
  sox libsox-fmt-base libsox-fmt-mp3 lame
  default-jdk-headless libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpugixml-dev libstb-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

echo "install-deps: installing:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then
  SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
