# bench/support/conditions.sh: sourced by a benchmark's run.sh, so its figures say under which
# conditions they were measured and do not depend on the user's own settings.

# bench_load: the machine's load over the last minute and its number of processors, e.g.
# "load 3.2 on 15 processors". Other programs' work slows a benchmark down: a figure taken
# under a load near the number of processors is not one of an idle machine.
bench_load() {
    echo "load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) processors"
}

# bench_build_type BUILD: the build type the tree in BUILD was configured with.
bench_build_type() {
    sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$1/CMakeCache.txt" 2>/dev/null | grep . || echo unknown
}

# bench_private_home DIR: gives the programs run from here a home and XDG folders of their own
# under DIR, so no preference, cache or data of the user's changes a figure or is written to.
bench_private_home() {
    mkdir -p "$1/.config" "$1/.local/share" "$1/.cache" "$1/runtime"
    chmod 700 "$1/runtime"
    export HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share" XDG_CACHE_HOME="$1/.cache" \
        XDG_RUNTIME_DIR="$1/runtime"
}

# bench_png_size FILE: the width and height in pixels of the PNG in FILE, e.g. "1000x800".
bench_png_size() {
    python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"
}
