#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, SDL2_ttf with FreeType, SDL2_image, SDL2_mixer,
# SQLite) with emscripten from Debian's source packages, into a prefix outside the clone, and
# prints that prefix as its only line on stdout. Emscripten's ports would download their sources
# from the web; these come from the same archive as every other package we use.
#
# SDL2's configure step alone takes minutes under emcc, so the prefix is named after a stamp of
# this script (its flags and options are in it), the source versions and emcc's version: while
# it holds that stamp (written last, once everything is in), nothing is rebuilt.
#
# Everything is built for size: -Oz, and LLVM bitcode (-flto) so that the game's link also drops
# what it never calls across the libraries' borders.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${WEB_PACKAGES[@]}" >&2

# emcc needs acorn and friends from Debian's node modules at -O1 and above.
export NODE_PATH=/usr/share/nodejs
cache="${XDG_CACHE_HOME:-$HOME/.cache}/stillframe-web"
sources=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3)
jobs=$(nproc)
cflags="-Oz -flto -DNDEBUG"

say() { echo "build-libs: $*" >&2; }

# The suite's entries as the machine has them, with deb-src in place of deb, so the archive and
# its keys stay whatever apt already trusts: deb822 stanzas, then one-line entries.
deb822_source_entries() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file && $file != */stillframe-src.sources ]] || continue
        awk -v suite="$1" '
            BEGIN { RS = ""; ORS = "\n\n" }
            $0 ~ ("Suites:[^\n]*[[:space:]]" suite "(-[a-z]+)?([[:space:]]|$)") &&
            $0 ~ /Types:[^\n]*deb([[:space:]]|$)/ {
                sub(/Types:[^\n]*/, "Types: deb-src"); print
            }' "$file"
    done
}

one_line_source_entries() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file && $file != */stillframe-src.list ]] || continue
        sed -n -E "s/^deb (\[[^]]*\] )?([^ ]+ $1(-[a-z]+)?( |\$).*)/deb-src \1\2/p" "$file"
    done
}

ensure_deb_src() {
    apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources && return
    local suite stanzas lines
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    stanzas=$(deb822_source_entries "$suite")
    lines=$(one_line_source_entries "$suite")
    if [[ -z $stanzas$lines ]]; then
        say "no apt entry for $suite to copy as deb-src; add one by hand"
        exit 1
    fi
    if [[ $(id -u) -ne 0 ]]; then
        say "apt has no deb-src entries. As root, add these and run apt-get update:"
        if [[ -n $stanzas ]]; then
            say "in /etc/apt/sources.list.d/stillframe-src.sources:"
            echo "$stanzas" >&2
        fi
        if [[ -n $lines ]]; then
            say "in /etc/apt/sources.list.d/stillframe-src.list:"
            echo "$lines" >&2
        fi
        exit 1
    fi
    say "adding deb-src entries for $suite"
    [[ -z $stanzas ]] || echo "$stanzas" >/etc/apt/sources.list.d/stillframe-src.sources
    [[ -z $lines ]] || echo "$lines" >/etc/apt/sources.list.d/stillframe-src.list
    apt-get update -q >&2
}

ensure_deb_src
# The .dsc files apt-get source would fetch name the exact versions.
versions=$(apt-get source --print-uris --only-source "${sources[@]}" 2>&1 |
    grep -o "[^/' ]*\.dsc'" | tr -d "'") || true
if [[ $(wc -l <<<"$versions") -ne ${#sources[@]} ]]; then
    say "apt-get does not find all of ${sources[*]} as source packages:"
    apt-get source --print-uris --only-source "${sources[@]}" >&2 || true
    exit 1
fi
stamp_input=$(
    sha256sum web/build-libs.sh web/patches/*.patch
    echo "$cflags"
    echo "$versions"
    emcc --version | head -n1
    dpkg-query -W -f='${Version}\n' nlohmann-json3-dev
)
stamp=$(sha256sum <<<"$stamp_input" | cut -c1-16)
prefix="$cache/$stamp"
if [[ -f $prefix/stamp ]]; then
    # In use: the clean-up at the end keeps it.
    touch "$prefix/stamp"
    say "libraries up to date in $prefix"
    echo "$prefix"
    exit 0
fi

work="$cache/work-$stamp"
rm -rf "$work" "$prefix"
mkdir -p "$work/logs" "$prefix"
say "building into $prefix (logs in $work/logs)"

# Runs a step with its output in a log; on failure shows the log's end.
step() {
    local name=$1
    shift
    if ! "$@" >>"$work/logs/$name.log" 2>&1; then
        say "$name failed; the end of $work/logs/$name.log:"
        tail -n 30 "$work/logs/$name.log" >&2
        return 1
    fi
}

fetch() {
    (cd "$work" && apt-get source -q --only-source "${sources[@]}" >logs/fetch.log 2>&1) || {
        tail -n 30 "$work/logs/fetch.log" >&2
        return 1
    }
}

# apt-get source unpacks each package into NAME-VERSION.
source_dir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# CMake looks for our SDL2 and FreeType only in the prefix: emscripten's sysroot holds stand-ins
# for its SDL2 port, and those download.
cmake_build() {
    local name=$1 src=$2
    shift 2
    step "$name" emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@"
    step "$name" cmake --build "$work/build-$name" -j"$jobs"
    step "$name" cmake --install "$work/build-$name"
}

# The game reads no joystick, haptics or sensors, and a browser has no use for the dummy and
# disk drivers; SDL_Init would bring them all in.
# The renderer's shaders are compiled, and the programs of fills and of the usual textures
# linked, when it is made; their status is asked for when each is first drawn with
# (web/patches). Asking at once made the page wait on the GPU process for each shader in turn,
# about 30 ms before the game could go on loading, and for each program in the first frame.
build_sdl2() {
    local src
    src=$(source_dir libsdl2)
    step sdl2 patch -d "$src" -p1 -i "$PWD/web/patches/sdl2-gles2-compile-and-link-ahead.patch"
    cmake_build sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
        -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF
}

# The game's one font is TrueType: FreeType registers only the TrueType driver, the sfnt tables
# it reads and the smooth rasteriser, so the link keeps no other driver; and no variations,
# colour layers, bitmap strikes or PostScript glyph names.
# Glyphs are drawn from their outlines, unhinted: a phone's browser draws at two or three
# pixels a point, where hinting changes nothing a player sees, and running the font's hinting
# program for every glyph was the largest part of laying out the first frame's texts.
build_freetype() {
    local src option
    src=$(source_dir freetype)
    printf 'FT_USE_MODULE( %s )\n' "FT_Driver_ClassRec, tt_driver_class" \
        "FT_Module_Class, sfnt_module_class" "FT_Renderer_Class, ft_smooth_renderer_class" \
        >"$src/include/freetype/config/ftmodule.h"
    for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB \
        FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST \
        FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS \
        TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES \
        TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF \
        TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING; do
        sed -i -E "s|^#define $option\\b.*|/* #undef $option */|" \
            "$src/include/freetype/config/ftoption.h"
    done
    cmake_build freetype "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_ttf() {
    cmake_build ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF
}

# PNG through the stb_image the source ships (the game decodes nothing else); every other
# format off.
build_image() {
    local off=() format
    for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV JPG_SAVE \
        PNG_SAVE SAMPLES; do
        off+=("-DSDL2IMAGE_$format=OFF")
    done
    cmake_build image "$(source_dir libsdl2-image)" "${off[@]}" -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON
}

# Our sounds are all WAV.
build_mixer() {
    local off=() codec
    for codec in CMD FLAC MOD MP3 MIDI OPUS SAMPLES; do
        off+=("-DSDL2MIXER_$codec=OFF")
    done
    cmake_build mixer "$(source_dir libsdl2-mixer)" "${off[@]}" -DSDL2MIXER_VORBIS= \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF
}

# What the store's SQL never asks for (engine/store: one STRICT key-value table per name, upserts
# and deletes, pragma_table_list and pragma_table_info, integrity_check, ALTER TABLE RENAME, the
# rollback journal). Some of these change the grammar, so the amalgamation's parser is generated
# with them. ATTACH and VACUUM stay: this version does not link without them; and AUTOINIT,
# as the store never calls sqlite3_initialize.
sqlite_omit=(LOAD_EXTENSION WAL DEPRECATED SHARED_CACHE PROGRESS_CALLBACK AUTHORIZATION COMPLETE
    DECLTYPE GET_TABLE TCL_VARIABLE UTF16 TRACE JSON EXPLAIN CTE WINDOWFUNC TRIGGER VIEW ANALYZE
    AUTOVACUUM INCRBLOB FOREIGN_KEY CHECK REINDEX DATETIME_FUNCS COMPOUND_SELECT AUTOMATIC_INDEX
    BLOB_LITERAL LOCALTIME GENERATED_COLUMNS XFER_OPT BETWEEN_OPTIMIZATION LIKE_OPTIMIZATION
    OR_OPTIMIZATION DESERIALIZE POPEN SCHEMA_VERSION_PRAGMAS TRUNCATE_OPTIMIZATION
    HEX_INTEGER QUICKBALANCE)
sqlite_flags="${sqlite_omit[*]/#/-DSQLITE_OMIT_} -DSQLITE_UNTESTABLE -DSQLITE_DQS=0"
# No threads in the browser.
sqlite_flags+=" -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0"

# The source package is SQLite's full tree; its amalgamation is generated by host tools (and
# tclsh), then compiled alone with emcc.
build_sqlite() {
    local build="$work/build-sqlite"
    mkdir -p "$build"
    # shellcheck disable=SC2086 # the flags are words
    (cd "$build" && step sqlite "$(source_dir sqlite3)/configure" --disable-tcl &&
        step sqlite make -j"$jobs" sqlite3.c OPT_FEATURE_FLAGS="$sqlite_flags" &&
        step sqlite emcc $cflags $sqlite_flags -c sqlite3.c -o sqlite3.o &&
        step sqlite emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
        cp sqlite3.h sqlite3ext.h "$prefix/include/")
}

# The SDL satellites install no pkg-config file when built static; the game finds them all
# through pkg-config, so they get one each.
write_pc() {
    local name=$1 version=$2 libs=$3 cflags=$4
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name built for the web
Version: $version
Libs: -L\${libdir} $libs
Cflags: -I\${includedir} $cflags
EOF
}

# Upstream version from a source directory name: libsdl2-ttf-2.20.1+dfsg -> 2.20.1.
upstream_version() { basename "$(source_dir "$1")" | sed -E "s/^$1-([0-9.]+).*/\1/"; }

start=$SECONDS
fetch
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
# SQLite and FreeType build while SDL2 configures.
build_sqlite &
sqlite_job=$!
build_freetype &
freetype_job=$!
build_sdl2
wait "$freetype_job"
build_ttf &
ttf_job=$!
build_image &
image_job=$!
build_mixer
wait "$ttf_job"
wait "$image_job"
wait "$sqlite_job"

write_pc SDL2_ttf "$(upstream_version libsdl2-ttf)" "-lSDL2_ttf -lfreetype" \
    "-I\${includedir}/SDL2 -I\${includedir}/freetype2"
write_pc SDL2_image "$(upstream_version libsdl2-image)" -lSDL2_image "-I\${includedir}/SDL2"
write_pc SDL2_mixer "$(upstream_version libsdl2-mixer)" -lSDL2_mixer "-I\${includedir}/SDL2"
write_pc sqlite3 "$(upstream_version sqlite3)" -lsqlite3 ""

# nlohmann/json is headers only: the ones the native build uses, copied so that the web build
# never looks into /usr/include.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$work"
echo "$stamp_input" >"$prefix/stamp"
# Other clones and branches may still build with earlier versions of this script: only the
# prefixes that no build has used for a week go.
find "$cache" -mindepth 2 -maxdepth 2 -name stamp -mtime +7 -printf '%h\n' | xargs -r rm -rf
say "done in $((SECONDS - start)) s"
echo "$prefix"
