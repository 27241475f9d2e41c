#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the demo and the tests need and is missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-translations-l10n
  libsqlite3-dev
  libgtest-dev
  fonts-liberation2 fontconfig
  poppler-utils
  libxlsxwriter-dev
  unzip
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
