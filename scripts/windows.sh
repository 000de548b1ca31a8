#!/usr/bin/env bash
# Cross-builds both programs for 64-bit Windows and their installer (Debian 12, as root):
# installs MinGW-w64, Wine, NSIS and Xvfb, builds the libraries the programs link from
# Debian's source packages into build-windows/prefix, then the programs and the installer.
# Usage: scripts/windows.sh [--test]
# Incremental: each library is built once (a stamp file says so), the programs through CMake.
# Progress goes to standard error; each step's output to a log under build-windows/logs/.
# With --test, the Windows build's tests then run under Wine (scripts/windows-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
exec 3>&1 1>&2

test_after=0
while [ $# -gt 0 ]; do
    case "$1" in
        --test) test_after=1 ;;
        -h | --help)
            sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "scripts/windows.sh: unknown option $1 (try --help)"
            exit 2
            ;;
    esac
    shift
done

packages=(
    build-essential cmake ninja-build pkg-config dpkg-dev perl python3
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    wine wine64 nsis xvfb xdotool imagemagick
    juce-modules-source libcurl4-openssl-dev libsimdjson-dev libgtest-dev fonts-dejavu-core ca-certificates
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs source entries for the archive the binaries come from.
sources=/etc/apt/sources.list.d/debian.sources
need_update=0
if ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f "$sources" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$sources" > /etc/apt/sources.list.d/veltro-deb-src.sources
    else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/veltro-deb-src.list
    fi
    need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
    export DEBIAN_FRONTEND=noninteractive
    echo "Installing: ${missing[*]}"
    flock /tmp/apt.lock apt-get update -qq
    if [ ${#missing[@]} -gt 0 ]; then
        flock /tmp/apt.lock apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
fi

out=$root/build-windows
prefix=$out/prefix
third=$out/third-party
logs=$out/logs
mkdir -p "$prefix" "$third" "$logs"
jobs=$(nproc)
host=x86_64-w64-mingw32
toolchain=$root/cmake/windows-toolchain.cmake
export VELTRO_WINDOWS_PREFIX=$prefix

# run LOG COMMAND...: the command's output goes to the log; a failure shows its end.
run() {
    local log=$logs/$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        echo "failed: $* (the end of $log follows)"
        tail -n 30 "$log"
        exit 1
    fi
}

# source PACKAGE: the folder holding Debian's source of PACKAGE, with Debian's patches applied.
source_of() {
    local dir
    dir=$(find "$third/src/$1" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1)
    if [ -z "$dir" ]; then
        rm -rf "$third/src/$1"
        mkdir -p "$third/src/$1"
        (cd "$third/src/$1" && run "$1.log" apt-get source -qq "$1")
        dir=$(find "$third/src/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    fi
    echo "$dir"
}

cmake_library() { # NAME SOURCE-DIR [CMAKE OPTIONS...]
    local name=$1 src=$2
    shift 2
    rm -rf "$third/build/$name"
    run "$name.log" cmake -S "$src" -B "$third/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
        -DBUILD_SHARED_LIBS=OFF "$@"
    run "$name.log" cmake --build "$third/build/$name" --parallel "$jobs"
    run "$name.log" cmake --install "$third/build/$name"
}

# library NAME: builds NAME once; its stamp holds the version built.
library() {
    local name=$1 stamp=$third/$1.stamp
    [ -f "$stamp" ] && return 0
    echo "Building $name for Windows"
    : >"$logs/$name.log"
    "build_$name"
    date -u +%FT%TZ >"$stamp"
}

build_simdjson() {
    cmake_library simdjson "$(source_of simdjson)" -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=ON
}

build_libpng() {
    cmake_library libpng "$(source_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

build_libjpeg() {
    local src
    src=$(source_of libjpeg-turbo)
    # No SIMD: it needs nasm, and the editor decodes no photograph.
    # Its own install rules take a relative library folder as one below the working folder.
    cmake_library libjpeg "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
    # JUCE's loader defines JPEG_INTERNALS, which wants the internal header.
    cp "$src/jpegint.h" "$prefix/include/"
    # JUCE includes jpeglib.h inside a namespace after windows.h, whose boolean is then not
    # the one it sees: jconfig.h declares its own there too.
    sed -i 's|^#ifndef __RPCNDR_H__ .*|#if 1 /* declared inside the namespace JUCE includes it in */|' \
        "$prefix/include/jconfig.h"
}

build_expat() {
    local src
    src=$(source_of expat)
    [ -f "$src/CMakeLists.txt" ] || src=$src/expat
    # Debian's security fixes test "#if XML_DTD == 1", where upstream defines the two empty.
    sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/; s/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
        "$src/expat_config.h.cmake"
    cmake_library expat "$src" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
}

build_freetype() {
    cmake_library freetype "$(source_of freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    # zlib is MinGW's own static one, which pkg-config would name as the DLL's import library.
    sed -i '/^Requires\(\.private\)\{0,1\}:.*zlib/d' "$prefix/lib/pkgconfig/freetype2.pc"
}

build_openssl() {
    local src
    src=$(source_of openssl)
    rm -rf "$third/build/openssl"
    cp -a "$src" "$third/build/openssl"
    cd "$third/build/openssl"
    # No module or engine can be loaded, so no configuration file can bring code in.
    run openssl.log ./Configure mingw64 --cross-compile-prefix=$host- --prefix="$prefix" --libdir=lib \
        no-shared no-module no-tests no-engine no-legacy no-dso no-ui-console
    # Its folders as Windows builds have them, which only an administrator can write, rather
    # than paths of this machine, which anyone could make there.
    local windir='C:/Program Files/Common Files/SSL'
    sed -i "s|^OPENSSLDIR=.*|OPENSSLDIR=$windir|; s|^ENGINESDIR=.*|ENGINESDIR=$windir/engines-3|" Makefile
    sed -i "s|^MODULESDIR=.*|MODULESDIR=$windir/ossl-modules|" Makefile
    run openssl.log make -j"$jobs" build_libs
    run openssl.log make install_dev
    cd "$root"
}

build_curl() {
    # A DLL of its own, which the programs open when a download needs it; OpenSSL and zlib
    # are inside it. No CA path of this machine is kept in it (the programs name the bundle),
    # and it reads no OpenSSL configuration file.
    cmake_library curl "$(source_of curl)" -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
        -DHTTP_ONLY=ON -DCURL_USE_OPENSSL=ON -DOPENSSL_ROOT_DIR="$prefix" -DOPENSSL_USE_STATIC_LIBS=ON \
        -DCURL_ZLIB=ON -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF \
        -DENABLE_MANUAL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none -DCURL_DISABLE_LDAP=ON \
        -DCURL_DISABLE_OPENSSL_AUTO_LOAD_CONFIG=ON \
        -DCMAKE_SHARED_LINKER_FLAGS="-static -static-libgcc" -DZLIB_LIBRARY=/usr/$host/lib/libz.a
}

for name in libpng libjpeg expat freetype simdjson openssl curl; do
    library "$name"
done

# googletest for the tests, built as the tests' compiler sees it.
if [ ! -f "$third/googletest.stamp" ]; then
    echo "Building googletest for Windows"
    : >"$logs/googletest.log"
    cmake_library googletest /usr/src/googletest -Dgtest_disable_pthreads=OFF
    date -u +%FT%TZ >"$third/googletest.stamp"
fi

echo "Building the programs for Windows"
if [ ! -f "$out/build.ninja" ]; then
    run build.log cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
fi
run build.log cmake --build "$out" --parallel "$jobs" --target tevrak-x-veltro veltro-cli
echo "Building the installer"
run build.log cmake --build "$out" --target windows-installer

ls "$out"/TevrakXVeltro-*-setup.exe >&3
# --test: the tests under Wine, which scripts/windows-test.sh runs and describes.
if [ $test_after = 1 ]; then
    exec scripts/windows-test.sh >&3
fi
