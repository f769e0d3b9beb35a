#!/usr/bin/env bash
# Installs the Debian packages the game needs, when any is missing. As root it runs apt-get;
# otherwise it prints the exact command to run and stops. The browser build's packages
# (emscripten, Chromium, and Debian's source lists for tools/web-deps.sh) are optional for a
# user who is not root: the browser test then says it is skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev
  nlohmann-json3-dev libfmt-dev libmd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mono-mcs mono-runtime
  fonts-dejavu-core xvfb xauth
  gnuplot-nox python3
  dpkg-dev file help2man desktop-file-utils appstream lintian
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev postgresql-15 wrk
)
web_packages=(emscripten chromium ccache fonttools brotli)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t web_missing < <(missing_of "${web_packages[@]}")

# tools/web-deps.sh builds SDL2 and Box2D for the browser from Debian's source packages.
source_lists=/etc/apt/sources.list.d/debian.sources
sources_missing=false
if [ -f "$source_lists" ] && ! grep -q '^Types:.*deb-src' "$source_lists"; then
  sources_missing=true
fi

if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]} ${web_missing[*]}" >&2
    exit 1
  fi
  if [ ${#web_missing[@]} -gt 0 ] || $sources_missing; then
    echo "The browser build needs ${web_missing[*]:-the deb-src lines of the apt sources}; run tools/setup.sh as root." >&2
  fi
  exit 0
fi

[ ${#missing[@]} -eq 0 ] && [ ${#web_missing[@]} -eq 0 ] && ! $sources_missing && exit 0
export DEBIAN_FRONTEND=noninteractive
if $sources_missing; then
  sed -i 's/^Types: deb$/Types: deb deb-src/' "$source_lists"
fi
apt-get update -qq
all=("${missing[@]}" "${web_missing[@]}")
[ ${#all[@]} -eq 0 ] || apt-get install -y --no-install-recommends "${all[@]}"
