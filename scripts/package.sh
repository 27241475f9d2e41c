#!/usr/bin/env bash
# Builds the Debian packages into build-pkg/: the plug-in (its debug information in a -dbgsym .ddeb),
# its -dev files and the demo host (with the demo server's library). A Release build of only what the
# packages hold, with Debian's build flags.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
# Debian's hardening flags (fortified functions, stack protector, full RELRO with immediate binding),
# as dpkg-buildflags gives them to every package build.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
  -DCMAKE_INSTALL_PREFIX=/usr -DTALVO_BUILD_TESTS=OFF \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-pkg -j8
rm -f build-pkg/*.deb build-pkg/*.ddeb
(cd build-pkg && cpack -G DEB >/dev/null)
# CPack counts a library's symbolic links at the size of the file they name; Installed-Size is
# counted again the way dpkg-gencontrol counts it: each file in KiB rounded up, 1 for each link.
for deb in build-pkg/*.deb; do
  unpacked=$(mktemp -d)
  chmod 755 "$unpacked"
  dpkg-deb -R "$deb" "$unpacked"
  size=$(cd "$unpacked" && find . -path ./DEBIAN -prune -o -type f -printf '%s\n' -o -type l -printf '1024\n' |
    awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
  sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$unpacked/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$unpacked" "$deb" >/dev/null
  rm -rf "$unpacked"
done
ls -1 build-pkg/*.deb build-pkg/*.ddeb
