#!/usr/bin/env bash
# The Debian packages themselves: builds them, lints them, unpacks them into a temporary root (no
# change to the system) and has the unpacked demo host write January's report with the unpacked
# plug-in while the package build folder is renamed, so that nothing can come from the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/package.sh >/dev/null

fail() { echo "Pacotes: $*" >&2; exit 1; }

# Errors fail the test; the one warning that remains is the one the README explains.
lint=$(lintian --tag-display-limit 0 build-pkg/*.deb 2>&1 | grep -E '^[EW]:' || true)
[ -z "$lint" ] || echo "$lint"
if grep -q '^E:' <<<"$lint"; then fail "lintian encontrou erros"; fi

root=$(mktemp -d)
moved=build-pkg.movido-$$
cleanup() {
  [ -d "$moved" ] && mv "$moved" build-pkg
  rm -rf "$root"
}
trap cleanup EXIT
for deb in build-pkg/*.deb build-pkg/*.ddeb; do dpkg-deb -x "$deb" "$root"; done

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
plugin=$root/usr/lib/$multiarch/rconsumoobjetocusto/librconsumoobjetocusto.so
host=$root/usr/bin/rconsumoobjetocusto-demo
[ -x "$host" ] || fail "falta o ERP de demonstração"
[ -f "$plugin" ] || fail "falta o plug-in"
# Stripped, its debug information in the -dbgsym package under its build id.
# binutils speaks the user's language (pt_BR: "ID da compilação"); its output is read in English.
LC_ALL=C readelf -S "$plugin" | grep -q '\.debug_info' && fail "o plug-in não foi despojado"
build_id=$(LC_ALL=C readelf -n "$plugin" | sed -n 's/.*Build ID: *//p')
[ -f "$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ] || fail "faltam os símbolos de depuração"

mv build-pkg "$moved"
export QT_QPA_PLATFORM=offscreen
"$host" --version | tee "$root/versao.txt"
grep -q "($plugin)" "$root/versao.txt" || fail "o ERP instalado não achou o plug-in instalado"
"$host" --demo-db "$root/demo-db" >/dev/null
"$host" --db "$root/demo-db" --usuario ANA.SILVA --data-inicial 01/01/2026 --data-final 31/01/2026 \
  --ad-materiais 1 --ad-servico 1 --relatorio-pdf "$root/janeiro.pdf" --relatorio-xlsx "$root/janeiro.xlsx"
pages=$(pdfinfo "$root/janeiro.pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 1 ] || fail "o PDF não tem páginas"
grep -qx 'xl/worksheets/sheet1.xml' <<<"$(unzip -Z1 "$root/janeiro.xlsx")" || fail "a planilha não tem folha"

# A host integrator's view: the CMake package, relocated into the root, gives the header (valid C)
# and the plug-in, which answers with the project's version.
cat >"$root/integrador.c" <<'C'
#include <rconsumoobjetocusto/PluginExports.h>
#include <dlfcn.h>
#include <stdio.h>
int main(void)
{
    void *plugin = dlopen(PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!plugin) { fprintf(stderr, "%s\n", dlerror()); return 1; }
    LibVersaoFn version = (LibVersaoFn)dlsym(plugin, "LibVersao");
    printf("%s\n", version ? version() : "?");
    return 0;
}
C
cat >"$root/CMakeLists.txt" <<'CM'
cmake_minimum_required(VERSION 3.25)
project(integrador C)
find_package(RConsumoObjetoCusto 0.1 REQUIRED CONFIG)
add_executable(integrador integrador.c)
target_link_libraries(integrador PRIVATE RConsumoObjetoCusto::headers)
target_compile_definitions(integrador PRIVATE PLUGIN="$<TARGET_FILE:RConsumoObjetoCusto::plugin>")
CM
cmake -S "$root" -B "$root/integrador" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$root/integrador" >/dev/null
version=$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$("$root/integrador/integrador")" = "$version" ] || fail "o plug-in não informa a versão $version"
# The pkg-config file, relocated with the root, names the root's header and libraries; the README's
# SQLite host, built with it alone, writes January's report through the unpacked demo server.
pc="$root/usr/lib/$multiarch/pkgconfig"
[ "$(PKG_CONFIG_PATH=$pc pkg-config --variable=plugin rconsumoobjetocusto)" -ef "$plugin" ] ||
  fail "o pkg-config não é relocável"
servidor=$(PKG_CONFIG_PATH=$pc pkg-config --variable=servidor rconsumoobjetocusto)
[ -f "$servidor" ] || fail "falta a biblioteca do servidor de demonstração"
awk '/<!-- host-sqlite.c -->/ { found = 1; next } found && /^```c$/ { inside = 1; next }
     inside && /^```$/ { exit } inside { print }' README.md >"$root/host-sqlite.c"
# shellcheck disable=SC2046
cc -o "$root/host-sqlite" "$root/host-sqlite.c" $(PKG_CONFIG_PATH=$pc pkg-config --cflags rconsumoobjetocusto sqlite3) \
  $(pkg-config --libs sqlite3) -ldl
"$root/host-sqlite" "$plugin" "$servidor" "$root/demo-db" "$root/readme.pdf" | grep -qx 'status=0 ' ||
  fail "o exemplo do README não gravou o relatório"
# Installed-Size as dpkg counts it: each file in KiB rounded up, 1 for each link.
for deb in build-pkg.movido-$$/*.deb; do
  declared=$(dpkg-deb -f "$deb" Installed-Size)
  counted=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { kib += int(($3 + 1023) / 1024) } $1 ~ /^l/ { kib += 1 } END { print kib }')
  [ "$declared" = "$counted" ] || fail "Installed-Size de $(basename "$deb") é $declared, o conteúdo soma $counted"
done
echo "Pacotes verificados em $((SECONDS - started)) s."
