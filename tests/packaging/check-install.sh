#!/usr/bin/env bash
# Installs the built game the way a player gets it and checks that it works from there:
#   install BUILD APP_ID SOURCE   `cmake --install` into a fresh prefix (not the configured one)
#   deb BUILD APP_ID SOURCE       the Debian package CPack makes, unpacked into a fresh root (no dpkg -i)
# Either way the layout is checked, the desktop entry and metainfo are validated, and the
# installed game plays headless from there, finding its assets and publishing library beside
# itself rather than in the build or source tree.
set -euo pipefail
mode=$1 build=$2 id=$3 source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

case $mode in
  install)
    root=$work/prefix
    cmake --install "$build" --prefix "$root" >/dev/null
    ;;
  deb)
    cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >/dev/null 2>"$work/cpack.log" ||
      { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    deb=$(ls "$work"/cpack/hexfall_*_amd64.deb) || fail "no hexfall_<version>_amd64.deb was made"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d2 libfmt9 libc6 \
                  fonts-dejavu-core; do
      [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed"
    done
    dpkg-deb -x "$deb" "$work/root"
    root=$work/root/usr
    # Debian keeps games in /usr/games; a build installing to bin/ makes a package only for
    # this check, so that one finding is expected there.
    suppress=()
    [ -x "$root/bin/hexfall" ] && suppress=(--suppress-tags package-section-games-but-contains-no-game)
    status=0
    lintian --fail-on error "${suppress[@]}" "$deb" >"$work/lintian.txt" 2>&1 || status=$?
    grep -v "root privileges" "$work/lintian.txt" || true
    [ $status -eq 0 ] || fail "lintian found errors"
    ;;
  *) fail "unknown mode $mode" ;;
esac

game=
for candidate in "$root"/bin/hexfall "$root"/games/hexfall; do
  [ -x "$candidate" ] && game=$candidate
done
[ -n "$game" ] || fail "no game in $root/bin or $root/games"
[ -f "$root/lib/hexfall/libDizedavedaVEV.so" ] || fail "no publishing library in lib/hexfall"
[ -f "$root/share/hexfall/assets/Tuning/balance.json" ] || fail "no assets in share/hexfall"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a ${size}x${size} PNG"
done
zcat "$root/share/man/man6/hexfall.6.gz" | grep -qF '\-\-headless' ||
  fail "the man page does not describe --headless"
desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/$id.metainfo.xml" ||
  fail "metainfo invalid"

version=$("$game" --version)
[[ $version == "hexfall "[0-9]* ]] || fail "--version printed '$version'"
# Each screenshot is a picture of docs/screenshots under the published folder, at its own size.
shots=$(grep -o '<image[^>]*>[^<]*</image>' "$root/share/metainfo/$id.metainfo.xml") ||
  fail "the metainfo has no screenshots"
while read -r image; do
  url=${image#*>}; url=${url%<*}
  picture=$source/docs/screenshots/${url##*/}
  [[ $url == https://*/screenshots/${version#hexfall }/* ]] || fail "screenshot $url is not under the version's folder"
  [ -f "$picture" ] || fail "screenshot $url is not one of docs/screenshots"
  size=$(grep -o 'width="[0-9]*" height="[0-9]*"' <<<"$image" | tr -dc '0-9 ' | sed 's/ / x /')
  file "$picture" | grep -q "PNG image data, $size," || fail "$picture is not $size as the metainfo says"
done <<<"$shots"
SDL_AUDIODRIVER=dummy "$game" --headless --frames 300 --data-dir "$work/data" >"$work/out.txt" 2>&1 ||
  { cat "$work/out.txt" >&2; fail "the installed game did not run"; }
log=$work/data/log.txt
head -1 "$log" | grep -q "${version/hexfall/Hexfall}" || fail "the log does not start with the version"
grep -q "assets from $root/share/hexfall/assets" "$log" ||
  fail "the game did not take its installed assets: $(grep 'assets from' "$log")"
grep -q "loaded library $root/lib/hexfall/libDizedavedaVEV.so" "$log" ||
  fail "the game did not load its installed library: $(grep 'library' "$log")"
echo "ok: $mode into $root runs $version"
