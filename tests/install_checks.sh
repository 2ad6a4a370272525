#!/usr/bin/env bash
# Checks of the installed program, run by ctest (tests/install.cmake):
#   install_checks.sh CHECK BUILD PREFIX APP_ID VERSION
# install      cmake --install BUILD into PREFIX (the others look at it)
# layout       every file a desktop needs lies in its place; the manual
#              pages are troff and vkt410-cli's names every verb
# validators   desktop-file-validate, appstreamcli and update-mime-database
#              accept the desktop entry, the software-centre entry and the
#              file types
# programs     the installed programs run, and none leans on the build tree
# completion   the bash completion completes verbs, options and files
# deb          cpack -G DEB (in a scratch folder) makes a package of exactly
#              the installed files that depends on Qt 6's packages
set -uo pipefail
check=$1 build=$2 prefix=$3 id=$4 version=$5

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$check: $failures check(s) failed" >&2
    exit 1
  fi
  echo "$check: all checks passed"
  exit 0
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vkt410-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cli="$prefix/bin/vkt410-cli"
verbs() { "$build/bin/vkt410-cli" help --verbs; }

# The files of the install, relative to the prefix.
installed_files=(
  bin/vkt410
  bin/vkt410-cli
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/vkt410.1
  share/man/man1/vkt410-cli.1
  share/bash-completion/completions/vkt410-cli
)

case "$check" in
install)
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" || fail "cmake --install"
  ;;

layout)
  for f in "${installed_files[@]}"; do
    [ -s "$prefix/$f" ] || fail "$f is missing or empty"
  done
  for f in bin/vkt410 bin/vkt410-cli; do
    [ -x "$prefix/$f" ] || fail "$f is not executable"
  done
  # Nothing else: no test, benchmark, static library or header.
  extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort |
    comm -23 - <(printf '%s\n' "${installed_files[@]}" | sort))
  [ -z "$extra" ] || fail "files installed that are not the program's: $extra"
  for page in vkt410 vkt410-cli; do
    man="$prefix/share/man/man1/$page.1"
    th=".TH $(echo "$page" | tr a-z A-Z | sed 's/-/\\-/') 1 "
    first=$(head -n1 "$man")
    [[ $first == "$th"*"vkt410 $version"* ]] || fail "$page.1 starts with '$first', not its .TH line of version $version"
    for section in NAME SYNOPSIS DESCRIPTION 'SEE ALSO'; do
      grep -q "^\.SH $section\$" "$man" || fail "$page.1 has no section $section"
    done
  done
  grep -qF -- '\-\-simulate' "$prefix/share/man/man1/vkt410.1" || fail "vkt410.1 does not name --simulate"
  for verb in $(verbs); do
    troff=${verb//-/\\-}
    grep -qF ".SS $troff" "$prefix/share/man/man1/vkt410-cli.1" || fail "vkt410-cli.1 has no section for $verb"
    grep -qF "usage: vkt410\\-cli $troff" "$prefix/share/man/man1/vkt410-cli.1" ||
      fail "vkt410-cli.1 lacks the usage of $verb"
  done
  grep -q '^Exec=vkt410 %f$' "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not run vkt410 %f"
  grep -q "^Icon=$id\$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry's icon is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo does not launch $id.desktop"
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo has no release $version"
  ;;

validators)
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
  # Hints are allowed: HamRadio under Utility draws one (it suggests Network
  # or Audio, neither of which a radio programmer is).
  out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1 | grep -v ': hint: ')
  [ -z "$out" ] || fail "desktop-file-validate warns: $out"
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
  # The file types: update-mime-database builds its database from them
  # (and refuses XML that is not well-formed); the two types and their
  # file-name patterns must be in it.
  mkdir -p "$scratch/mime/packages"
  cp "$prefix/share/mime/packages/$id.xml" "$scratch/mime/packages/"
  out=$(XDG_DATA_HOME="$scratch" update-mime-database "$scratch/mime" 2>&1)
  [ -z "$out" ] || fail "update-mime-database: $out"
  grep -qx 'application/x-vkt410-project:\*\.dvf' "$scratch/mime/globs" || fail "no *.dvf in the MIME globs"
  grep -qx 'application/x-vkt410-adjustment:\*\.dvfa' "$scratch/mime/globs" || fail "no *.dvfa in the MIME globs"
  grep -qx 'application/x-vkt410-project' "$scratch/mime/types" || fail "the project type is not in the database"
  grep -qx 'application/x-vkt410-adjustment' "$scratch/mime/types" || fail "the adjustment type is not in the database"
  # The window opens projects only: an adjustment file given to it would be
  # taken as a project of the wrong size.
  grep -qx 'MimeType=application/x-vkt410-project;' "$prefix/share/applications/$id.desktop" ||
    fail "the desktop entry must open projects only"
  ;;

programs)
  out=$("$cli" --version) || fail "installed vkt410-cli --version fails"
  [ "$out" = "vkt410-cli $version" ] || fail "installed vkt410-cli --version prints '$out'"
  # The window program answers --version and --help without a display.
  nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  out=$("${nodisplay[@]}" "$prefix/bin/vkt410" --version) || fail "installed vkt410 --version fails"
  [ "$out" = "vkt410 $version" ] || fail "installed vkt410 --version prints '$out'"
  out=$("${nodisplay[@]}" "$prefix/bin/vkt410" --help) || fail "installed vkt410 --help fails"
  grep -q -- '--simulate' <<<"$out" || fail "installed vkt410 --help prints '$out'"
  # No run path into the build tree (nor any at all: Qt lies in the
  # system's library folders).
  for f in vkt410 vkt410-cli; do
    rpath=$(readelf -d "$prefix/bin/$f" | grep -E 'R(UN)?PATH')
    [ -z "$rpath" ] || fail "installed $f keeps a run path: $rpath"
  done
  # The installed tool works on its own, away from the build tree, with a
  # configuration folder of its own.
  export VKT410_CONFIG_DIR="$scratch/config" HOME="$scratch/home"
  "$cli" new -o "$scratch/new.Dvf" >/dev/null || fail "installed vkt410-cli new"
  [ "$(stat -c %s "$scratch/new.Dvf" 2>/dev/null)" = 19815 ] || fail "installed vkt410-cli new wrote no project"
  "$cli" info "$scratch/new.Dvf" | grep -q 'Channels in use: 0 of 240' || fail "installed vkt410-cli info"
  # An installed program keeps its settings in the user's configuration
  # folder, even when the folder of the programs could be written.
  env -u VKT410_CONFIG_DIR -u XDG_CONFIG_HOME HOME="$scratch/home" "$cli" limits --set U_Tx_min=401 >/dev/null ||
    fail "installed vkt410-cli limits --set"
  [ -f "$scratch/home/.config/vkt410/_config.ini" ] || fail "installed settings are not in ~/.config/vkt410"
  [ ! -e "$prefix/bin/_config.ini" ] || fail "installed settings were written beside the program"
  ;;

completion)
  completion="$prefix/share/bash-completion/completions/vkt410-cli"
  touch "$scratch/a.Dvf" "$scratch/a.Dvfa"
  mkdir "$scratch/backups"
  # The words on the line (the last one being completed) and what bash
  # offers for it.
  complete_line() {
    bash --norc --noprofile -c '
      source "$1" || exit 1
      read -ra COMP_WORDS <<<"$2"
      [[ $2 == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      _vkt410_cli
      printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " " | sed "s/ $//"
    ' _ "$completion" "$1"
  }
  while IFS='|' read -r line expected; do
    line=${line//@/$scratch}
    expected=${expected//@/$scratch}
    got=$(complete_line "$line")
    [ "$got" = "$expected" ] || fail "'$line' completes to '$got', not '$expected'"
  done <<'EOF'
vkt410-cli wr|write
vkt410-cli write --ve|--verify
vkt410-cli write --dr|--dry-run
vkt410-cli adjust-w|adjust-write adjust-write-all
vkt410-cli read --port 3 --ima|--image-out
vkt410-cli read --port |
vkt410-cli --ver|--version
vkt410-cli help se|set set-password
vkt410-cli get @/a.Dvf --language |0 1 2
vkt410-cli info @/a.D|@/a.Dvf @/a.Dvfa
vkt410-cli read --auto -o @/a.Dvf|@/a.Dvf @/a.Dvfa
vkt410-cli read --backup-dir @/b|@/backups
vkt410-cli nosuchverb --|
EOF
  # Every verb the tool lists, and nothing more.
  expected=$( (echo help; verbs) | sort | tr '\n' ' ' | sed 's/ $//')
  got=$(complete_line "vkt410-cli ")
  [ "$got" = "$expected" ] || fail "the verbs complete to '$got', not '$expected'"
  # Every option of a verb, as the tool lists them.
  for verb in $(verbs); do
    expected=$("$build/bin/vkt410-cli" help --options "$verb" | cut -d' ' -f1 | sort | tr '\n' ' ' | sed 's/ $//')
    got=$(complete_line "vkt410-cli $verb -")
    [ "$got" = "$expected" ] || fail "$verb's options complete to '$got', not '$expected'"
  done
  ;;

deb)
  command -v cpack >/dev/null || { fail "cpack is missing"; finish; }
  config="$build/CPackConfig.cmake"
  [ -f "$config" ] || { fail "$config is missing"; finish; }
  start=$(date +%s%N)
  cpack -G DEB --config "$config" -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    fail "cpack -G DEB"
    finish
  }
  ms=$((($(date +%s%N) - start) / 1000000))
  deb=$(ls "$scratch"/vkt410_"$version"_*.deb 2>/dev/null)
  [ -f "$deb" ] || { fail "no vkt410_${version}_<arch>.deb made"; finish; }
  echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, cpack took $((ms / 1000)).$(printf %03d $((ms % 1000))) s"
  [ "$(dpkg-deb -f "$deb" Package)" = vkt410 ] || fail "the package is not named vkt410"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
  [ "$(dpkg-deb -f "$deb" Section)" = hamradio ] || fail "the package's section is not hamradio"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
  for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libc6 libstdc++6; do
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$p" || fail "Depends does not name $p"
  done
  # The window needs Qt's X11 platform plugin, which no binary links: the
  # package that holds it must be among the dependencies.
  xcb_owner=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | head -n1 | cut -d: -f1)
  if [ -n "$xcb_owner" ]; then
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$xcb_owner" ||
      fail "Depends does not name $xcb_owner, the package of Qt's xcb platform plugin"
  fi
  grep -q 'fonts-wqy-microhei | fonts-noto-cjk' <<<"$(dpkg-deb -f "$deb" Recommends)" ||
    fail "the package does not recommend a Chinese font"
  listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||' | sort)
  expected=$(printf 'usr/%s\n' "${installed_files[@]}" | sort)
  [ "$listed" = "$expected" ] || fail "the package holds: $listed"
  # The binaries are stripped.
  dpkg-deb -x "$deb" "$scratch/root"
  for f in vkt410 vkt410-cli; do
    file "$scratch/root/usr/bin/$f" | grep -q 'not stripped' && fail "usr/bin/$f is not stripped"
  done
  ;;

*)
  echo "usage: install_checks.sh install|layout|validators|programs|completion|deb BUILD PREFIX APP_ID VERSION" >&2
  exit 64
  ;;
esac
finish
