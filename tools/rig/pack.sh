# shellcheck shell=bash
# What the release zip (dist.sh) and the test bundle (test-bundle.sh) share: the version, a stripped
# copy of a Windows program, and a zip that the same commit makes again byte for byte.

# pack_version ROOT: the project's version, from CMakeLists.txt.
pack_version() {
    local version
    version=$(sed -n 's/^project(TQCrossHair VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt")
    echo "${version:?no version in CMakeLists.txt}"
}

# pack_epoch ROOT: the time of the last commit in seconds since 1970 (a fixed date outside git), the
# one time written into what is packed.
pack_epoch() {
    git -C "$1" log -1 --format=%ct 2>/dev/null || echo 1767225600
}

# pack_strip ROOT FILE DEST: a copy of a Windows program or library without its symbols, its header
# stamped with the commit's time instead of the time of the strip.
pack_strip() {
    SOURCE_DATE_EPOCH=$(pack_epoch "$1") x86_64-w64-mingw32-strip -o "$3" "$2"
}

# pack_zip ROOT STAGE NAME OUT: zips the folder STAGE/NAME into OUT/NAME.zip, with its SHA-256 sum in
# OUT/NAME.zip.sha256. The files in a fixed order, with the commit's time and fixed modes, and nothing
# else of theirs (zip -X: no owner, no access or change time).
pack_zip() {
    local root=$1 stage=$2 name=$3 out=$4 zip
    zip=$out/$name.zip
    rm -f "$zip" "$zip.sha256"
    find "$stage/$name" -type f -exec chmod 0644 {} + -exec touch -d "@$(pack_epoch "$root")" {} +
    (cd "$stage" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q "$zip" -@)
    (cd "$out" && sha256sum "$name.zip" >"$name.zip.sha256")
}
