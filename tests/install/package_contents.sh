#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` from a built tree into a temporary folder, then its control
# fields, its file list (the program, the readme, the desktop entry, the icons, the AppStream
# metadata and nothing else) and its dependencies: runtime packages only, never a -dev one, the
# GStreamer plug-ins, the opener and the fonts the jukebox needs at run time, each known to apt,
# and an install that apt can carry out (simulated: nothing is installed).
#     tests/install/package_contents.sh [BUILD_DIR]    (default build/; KEEP=1 keeps the package)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-${INSTALL_BUILD_DIR:-$root/build}}")
out=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-package.XXXXXX")
if [ -n "${KEEP:-}" ]; then
    trap 'echo "package kept in $out" >&2' EXIT
else
    trap 'rm -rf "$out"' EXIT
fi
fail() {
    echo "package_contents: $*" >&2
    exit 1
}

# -B keeps cpack's work and its package out of the build tree.
(cd "$build" && cpack -G DEB -B "$out") >"$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$out/cpack.log")"
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no project version in CPackConfig.cmake"
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "tavoro-jukebox_${version}-1_$arch.deb" ] || fail "named $(basename "$deb")"
[ "$(field Package)" = tavoro-jukebox ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version), project $version"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"
[[ $(field Maintainer) == *"<"*@*">" ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"

# The files: exactly these, plus tavoro-player and its registry seed once the build makes it.
id=com.quorvel.TavoroJukebox
expected=(
    usr/bin/tavoro-jukebox
    usr/share/doc/tavoro-jukebox/readme.txt
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
    expected+=("usr/share/icons/hicolor/${size}x$size@2/apps/$id.png")
done
if [ -n "$(find "$build" -name tavoro-player -type f -perm -u+x -print -quit)" ]; then
    # with the GStreamer registry its own begins from
    libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
    expected+=(usr/bin/tavoro-player "usr/${libdir:-lib}/tavoro-jukebox/gstreamer-registry.bin")
fi
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$out/files"
printf '%s\n' "${expected[@]}" | sort >"$out/expected"
diff -u "$out/expected" "$out/files" >"$out/files.diff" ||
    fail "the file list differs from the expected one (- missing, + unexpected):
$(tail -n +3 "$out/files.diff")"

# The programs are stripped: the build's debugging information stays out of the package.
mkdir "$out/tree"
dpkg-deb -x "$deb" "$out/tree"
for program in "$out"/tree/usr/bin/*; do
    file -b "$program" | grep -q ', stripped' || fail "$(basename "$program") is not stripped"
done

# The dependencies: one package name per alternative, without version constraints.
field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | sort -u \
    >"$out/depends"
if grep -E -- '-dev(:|$)' "$out/depends" >"$out/dev"; then
    fail "depends on development packages: $(tr '\n' ' ' <"$out/dev")"
fi
# libseccomp2: the player's sandbox.
for needed in gstreamer1.0-plugins-base gstreamer1.0-plugins-good xdg-utils file \
    fonts-comic-neue fonts-droid-fallback libgstreamer1.0-0 libqt6widgets6 libqt6dbus6 \
    libseccomp2; do
    grep -qx -- "$needed" "$out/depends" || fail "does not depend on $needed: $(field Depends)"
done
# Qt's Wayland platform is only recommended: the jukebox runs through Xwayland without it.
if grep -qx qt6-wayland "$out/depends"; then
    fail "depends on qt6-wayland, which it only recommends"
fi
[ "$(field Recommends)" = qt6-wayland ] || fail "does not recommend qt6-wayland: $(field Recommends)"
while read -r name; do
    apt-cache show "$name" >/dev/null 2>&1 || fail "apt knows no package $name"
done <"$out/depends"
apt-get install --simulate --no-install-recommends "$deb" >"$out/apt.log" 2>&1 ||
    fail "apt would not install it: $(tail -n 20 "$out/apt.log")"
grep -q '^Inst tavoro-jukebox ' "$out/apt.log" || fail "apt would not install it: $(cat "$out/apt.log")"
echo "PASS: $(basename "$deb"), $(wc -l <"$out/files") files, depends on $(field Depends)"
