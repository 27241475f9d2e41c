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
  # The tests run under the users' locale, pt_BR.UTF-8, and the file-writing ones under C.UTF-8 too.
  packages+=(locales)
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
# The locales the tests run under, generated when missing (C.UTF-8 comes with the C library).
if [ "${1:-}" = "tests" ]; then
  for wanted in pt_BR.UTF-8 C.UTF-8; do
    if ! locale -a | grep -qix "${wanted/UTF-8/utf8}"; then
      line="$wanted UTF-8"
      if grep -q "^# *$line" /etc/locale.gen; then
        sed -i "s/^# *$line/$line/" /etc/locale.gen
      elif ! grep -q "^$line" /etc/locale.gen; then
        echo "$line" >>/etc/locale.gen
      fi
      generate=1
    fi
  done
  if [ -n "${generate:-}" ]; then
    echo "Generating locales: pt_BR.UTF-8 C.UTF-8"
    locale-gen >/dev/null
  fi
fi
