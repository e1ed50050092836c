#!/usr/bin/env bash
# The Debian package's control fields, its file list, and the one version everything in it
# carries; its manual pages and its desktop metadata as a user's system reads
# them:
#   check_contents.sh DEB UNPACKED_ROOT VERSION SOURCE_DIR
set -euo pipefail
deb=$1 root=$2 version=$3 source=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Control fields: the name, the project's version, this machine's architecture, and the
# dependencies dpkg-shlibdeps computed from the binaries beside the ones named by hand.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tovenka ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', the project's is $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture is '$(field Architecture)'"
[[ $(basename "$deb") == "tovenka_${version}_$(dpkg --print-architecture).deb" ]] || fail "file name $(basename "$deb")"
depends=$(field Depends)
for dependency in libqt6core6 libqt6gui6 libqt6widgets6 libqt6webenginewidgets6 libqt6network6 \
                  libturbojpeg0 libgdal32 libstdc++6 libc6 libqt6webenginecore6-bin fonts-ipafont-gothic; do
  [[ ", $depends," == *", $dependency "* || ", $depends," == *", $dependency,"* ]] ||
    fail "Depends lacks $dependency: $depends"
done
[[ -n $(field Maintainer) && -n $(field Description) ]] || fail "no Maintainer or Description"

# The files, owned by root, all under /usr.
listing=$(dpkg-deb -c "$deb")
while read -r expected; do
  grep -qE " \./$expected( |$)" <<<"$listing" || fail "not in the package: $expected"
done <<'EOF'
usr/lib/tovenka/tovenka
usr/lib/tovenka/tovenka-cli
usr/lib/tovenka/installed
usr/lib/tovenka/leaflet/leaflet\.js
usr/lib/tovenka/leaflet/leaflet\.css
usr/lib/tovenka/leaflet/images/marker-icon\.png
usr/lib/tovenka/tovenka_help/tovenka\.html
usr/lib/tovenka/terrain/fuji_region_1s\.tif
usr/bin/tovenka -> \.\./lib/tovenka/tovenka
usr/bin/tovenka-cli -> \.\./lib/tovenka/tovenka-cli
usr/share/applications/jp\.quessa\.Tovenka\.desktop
usr/share/icons/hicolor/scalable/apps/tovenka\.svg
usr/share/metainfo/jp\.quessa\.Tovenka\.metainfo\.xml
usr/share/man/man1/tovenka\.1\.gz
usr/share/man/man1/tovenka-cli\.1\.gz
usr/share/doc/tovenka/copyright
usr/share/doc/tovenka/changelog\.gz
EOF
awk '$2 != "root/root"' <<<"$listing" | grep . && fail "entries not owned by root/root"
awk '{ print $6 }' <<<"$listing" | grep -vE '^\./(usr(/.*)?)?$' && fail "entries outside /usr"

# One version: the tool, the help page, the manual pages, the metadata, the changelog.
[[ $("$root/usr/lib/tovenka/tovenka-cli" --version) == "tovenka-cli $version" ]] ||
  fail "tovenka-cli --version prints '$("$root/usr/lib/tovenka/tovenka-cli" --version)'"
grep -q "<p>バージョン $version</p>" "$root/usr/lib/tovenka/tovenka_help/tovenka.html" || fail "help page without version $version"
for page in tovenka tovenka-cli; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | head -1 | grep -qF "\"Tovenka $version\"" || fail "$page(1) not of version $version"
done
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/jp.quessa.Tovenka.metainfo.xml" || fail "metainfo without release $version"
zcat "$root/usr/share/doc/tovenka/changelog.gz" | head -1 | grep -qF "tovenka ($version)" || fail "changelog not of version $version"

# The manual pages: groff reads them without a warning, and tovenka-cli(1) has a subsection
# for every command the tool lists (the commands of a group too).
for page in tovenka tovenka-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page(1): $warnings"
done
cli=$root/usr/lib/tovenka/tovenka-cli
subcommands() { "$cli" "$@" --help | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [^ ]/ { print $1 }'; }
sections=$(zcat "$root/usr/share/man/man1/tovenka-cli.1.gz" | grep '^\.SS ' | sed 's/\\f[BIR]//g')
leaves() {
  local subs sub
  subs=$(subcommands "$@")
  if [[ -z $subs ]]; then echo "$*"; else for sub in $subs; do leaves "$@" "$sub"; done; fi
}
commands=0
while read -r leaf; do
  commands=$((commands + 1))
  grep -q "^\.SS $leaf\( \|$\)" <<<"$sections" || fail "tovenka-cli(1) has no section for '$leaf'"
done < <(for command in $(subcommands); do leaves "$command"; done)
(( commands >= 9 )) || fail "tovenka-cli --help listed only $commands commands"
zcat "$root/usr/share/man/man1/tovenka.1.gz" | grep -q 'ダイヤモンド富士を表示' || fail "tovenka(1) lacks the window's captions"

# The desktop entry and the metadata name each other, the program and the icon the package holds,
# and the screenshots are the project's own.
metainfo=$root/usr/share/metainfo/jp.quessa.Tovenka.metainfo.xml
desktop=$root/usr/share/applications/jp.quessa.Tovenka.desktop
grep -qF '<id>jp.quessa.Tovenka</id>' "$metainfo" || fail "metainfo id"
grep -qF '<launchable type="desktop-id">jp.quessa.Tovenka.desktop</launchable>' "$metainfo" || fail "metainfo launchable"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -L $root/usr/bin/$exec_program ]] || fail "Exec=$exec_program is not in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "Icon=$icon is not in the package"
shots=$(grep -o '<image[^>]*>[^<]*' "$metainfo" | sed 's/.*\///')
[[ -n $shots ]] || fail "metainfo names no screenshot"
for shot in $shots; do
  [[ -f $source/docs/screenshots/$shot ]] || fail "screenshot $shot is not in docs/screenshots"
done

(( failures == 0 )) || exit 1
echo "package contents checked"
