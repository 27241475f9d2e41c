#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the demo need and is missing; with the
# argument "package", also what building Debian packages needs; with "tests", what the tests need
# (the packages' test among them).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  ccache
  qt6-base-dev qt6-base-dev-tools
  qt6-translations-l10n
  libsqlite3-dev
  libpq-dev
  libgtest-dev
  fonts-liberation2 fontconfig
  poppler-utils
  libxlsxwriter-dev
  unzip
)
# dpkg-shlibdeps computes the packages' dependencies; CPack finds their binaries with file.
if [ "${1:-}" = "package" ] || [ "${1:-}" = "tests" ]; then
  packages+=(dpkg-dev file)
fi
# The tests also build with clang's sanitizers and fuzz the parsers with libFuzzer.
if [ "${1:-}" = "tests" ]; then
  packages+=(clang libclang-rt-14-dev)
  # The PostgreSQL half of the tests runs on a throwaway cluster of the server started by the script.
  packages+=(postgresql)
  # The packages' test reads the plug-in's symbol table and lints the packages.
  packages+=(binutils lintian)
  # A host in Python (ctypes) probes the C contract from another language.
  packages+=(python3)
fi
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
