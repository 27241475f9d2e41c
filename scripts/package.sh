#!/usr/bin/env bash
# Builds the Debian packages into build-pkg/: the plug-in (its debug information in a -dbgsym .ddeb),
# its -dev files and the demo host. A Release build of only what the packages hold, with the
# compiler flags of scripts/build.sh, so that a shared compiler cache serves both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g -DNDEBUG" \
  -DCMAKE_INSTALL_PREFIX=/usr -DTALVO_BUILD_TESTS=OFF \
  -DCMAKE_SHARED_LINKER_FLAGS="-Wl,-z,relro,-z,now" -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >/dev/null
cmake --build build-pkg -j"$(nproc)"
rm -f build-pkg/*.deb build-pkg/*.ddeb
(cd build-pkg && cpack -G DEB >/dev/null)
ls -1 build-pkg/*.deb build-pkg/*.ddeb
