#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build qt6-base-dev libx11-dev libgif-dev libchm-dev
          fonts-liberation fonts-liberation2 fonts-dejavu-core xvfb xauth xdotool xclip x11-apps x11-utils openbox wmctrl imagemagick poppler-utils
          libbenchmark-dev clang libclang-rt-14-dev cups printer-driver-cups-pdf
          python3 clang-format-14 desktop-file-utils appstream shared-mime-info)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
