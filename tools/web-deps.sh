#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, FreeType, SDL2_ttf, SDL2_image, Box2D, fmt,
# nlohmann-json, libmd) for WebAssembly from Debian's source packages, into a cache folder
# outside the clone that later builds reuse. Prints nothing but progress; the install prefix is
# $HEXFALL_WEB_CACHE/prefix (default ~/.cache/hexfall-web/prefix). Runs that share the cache
# take turns (a lock on it), and each library is built and installed in a folder of its own
# before it is copied into the prefix and stamped, so an interrupted build is redone next time.
# Usage: tools/web-deps.sh        (HEXFALL_JOBS sets the parallel jobs)
set -euo pipefail

cache=${HEXFALL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hexfall-web}
prefix=$cache/prefix
jobs=${HEXFALL_JOBS:-$(nproc)}
# Bumped whenever a recipe below changes, so that stale builds are redone.
recipes=1

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
mkdir -p "$cache/src" "$cache/build" "$prefix"

exec 9>"$cache/lock"
if ! flock -n 9; then
    echo "web-deps: waiting for another build using $cache"
    flock 9
fi
# Leftovers of a run that was stopped half-way; no other run is using them now.
rm -rf "$cache"/src/.unpack-* "$cache"/build/.staged-*

# Unpacks Debian's source package $1 once; prints its folder.
source_of() {
    local package=$1 dir
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | sort | tail -1)
    if [ -z "$dir" ]; then
        local unpack
        unpack=$(mktemp -d "$cache/src/.unpack-XXXXXX")
        (cd "$unpack" && apt-get source -qq "$package" >/dev/null 2>"$cache/src/$package.log") || {
            rm -rf "$unpack"
            echo "web-deps: cannot get the source of $package (see $cache/src/$package.log;" \
                "tools/setup.sh web enables Debian's source lists)" >&2
            exit 1
        }
        dir=$(find "$unpack" -maxdepth 1 -type d -name "$package-[0-9]*" | sort | tail -1)
        mv "$dir" "$cache/src/"
        rm -rf "$unpack"
        dir=$cache/src/$(basename "$dir")
    fi
    echo "$dir"
}

# Copies a library installed under staging folder $1 into the prefix and stamps it as $2.
publish() {
    local staged=$1 stamp=$2
    cp -a "$staged$prefix/." "$prefix/"
    touch "$stamp"
    rm -rf "$staged"
}

# Shows the end of build log $1 and stops.
failed() {
    tail -30 "$1" >&2
    exit 1
}

# Builds source package $1 with CMake and the options after it, unless already built.
cmake_package() {
    local package=$1; shift
    local src stamp build staged log=$cache/build/$package.log
    src=$(source_of "$package")
    # The options are part of the stamp: a library built otherwise is built again.
    stamp=$prefix/.built-$(basename "$src")-$recipes-$(printf '%s\n' "$@" | md5sum | cut -c1-8)
    [ -f "$stamp" ] && return 0
    echo "web-deps: building $(basename "$src")"
    rm -rf "$cache/build/$package"
    build=$cache/build/$package
    staged=$(mktemp -d "$cache/build/.staged-$package-XXXXXX")
    emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$log" 2>&1 || failed "$log"
    cmake --build "$build" -j "$jobs" >>"$log" 2>&1 || failed "$log"
    DESTDIR=$staged cmake --install "$build" >>"$log" 2>&1 || failed "$log"
    publish "$staged" "$stamp"
}

# The C libraries are built for size: none of them decides anything in the game, so the same
# seed plays the same. SDL leaves out its software renderer and its surface blitters and
# converters (SDL_LEAN_AND_MEAN): the page draws with WebGL, and the text and pictures it uploads
# are in formats WebGL takes as they are.
small=-DCMAKE_BUILD_TYPE=MinSizeRel
cmake_package libsdl2 "$small" -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1 -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
# FreeType with only what a TrueType font needs (tools/web-deps/freetype-config.h).
# The headers are copied beside the builds, and their digest is one of the options: a changed
# header builds FreeType again, whichever clone runs this.
config=$cache/build/freetype-config
mkdir -p "$config"
cp "$(dirname "$0")"/web-deps/freetype-*.h "$config/"
digest=$(cat "$config"/freetype-*.h | md5sum | cut -c1-8)
cmake_package freetype "$small" "-DCMAKE_C_FLAGS=-I$config -include freetype-config.h" \
    -DHEXFALL_CONFIG_DIGEST="$digest" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_package libsdl2-ttf "$small" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
# PNG through the bundled stb_image (reading) and miniz (writing): no libpng or zlib needed.
cmake_package libsdl2-image "$small" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON
# The game catches exceptions with WebAssembly's own (-fwasm-exceptions), and the C++ libraries
# are built the same way: the two kinds do not link together.
cmake_package box2d -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_package fmtlib -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake_package nlohmann-json3 -DJSON_BuildTests=OFF

src=$(source_of libmd)
stamp=$prefix/.built-$(basename "$src")-$recipes
if [ ! -f "$stamp" ]; then
    echo "web-deps: building $(basename "$src")"
    rm -rf "$cache/build/libmd" && mkdir -p "$cache/build/libmd"
    staged=$(mktemp -d "$cache/build/.staged-libmd-XXXXXX")
    (cd "$cache/build/libmd" &&
        # The old config.sub knows no wasm; any 32-bit cross target keeps configure from running
        # the programs it builds.
        emconfigure "$src/configure" --host=i686-pc-linux-gnu --prefix="$prefix" \
            --disable-shared --enable-static &&
        emmake make -j "$jobs" && emmake make install DESTDIR="$staged") \
        >"$cache/build/libmd.log" 2>&1 || failed "$cache/build/libmd.log"
    publish "$staged" "$stamp"
fi
