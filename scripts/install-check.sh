#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a user gets from a build, checked from the outside:
#  1. the man pages are clean for mandoc and groff (every warning counts);
#  2. `cmake --install` into a temporary prefix gives bin/eprog, bin/eprog-setup, the man pages,
#     README and licence, nothing set-uid, and the installed programs run from there;
#  3. `cpack -G DEB` makes eprog_<version>_<arch>.deb holding those files, with the library
#     dependencies dpkg-shlibdeps found and hexedit recommended; lintian finds no error or
#     warning in it, and dpkg installs and removes it cleanly.
#
#   scripts/install-check.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install-check: $*" >&2
  exit 1
}
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

echo "== man pages"
# The pages as installed: with the project's version put into their title lines.
for page in "$build"/man/*.1; do
  # mandoc prints nothing for a clean page; groff -ww turns on every warning.
  out="$(mandoc -Tlint "$page" 2>&1; groff -man -ww -z "$page" 2>&1)"
  [ -z "$out" ] || fail "$(basename "$page"):"$'\n'"$out"
  sed -n 2p "$page" | grep -qF "\"eprog $version\"" || fail "$(basename "$page") does not carry version $version"
  echo "$(basename "$page"): clean"
done

echo "== cmake --install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/eprog bin/eprog-setup share/man/man1/eprog.1.gz share/man/man1/eprog-setup.1.gz \
         share/doc/eprog/README.md share/doc/eprog/docs/card.md share/doc/eprog/docs/screenshots/main-menu.png \
         share/doc/eprog/LICENSE share/doc/eprog/copyright share/doc/eprog/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin/setup" ] || fail "the setup utility is installed as bin/setup"
suid="$(find "$prefix" -perm /6000 -print)"
[ -z "$suid" ] || fail "installed set-uid or set-gid: $suid"
# The installed pages are what man shows: they must still be clean after compression.
for page in "$prefix"/share/man/man1/*.gz; do
  out="$(gzip -dc "$page" | groff -man -ww -z 2>&1)"
  [ -z "$out" ] || fail "$page:"$'\n'"$out"
done

sim="$work/sim"
mkdir -p "$sim"
run_installed() {
  (cd "$work" && EPROG_SIM_DIR="$sim" timeout 60 "$@" </dev/null)
}
# Both programs without arguments are menu programs: each starts from the prefix in an 80x25
# terminal, shows its first prompt and ends with status 0 at its leave key.
for program in eprog:"SELECT WHICH NUMBER ?":Q eprog-setup:"WHICH ONE ?":Escape; do
  IFS=: read -r name ready leave <<<"$program"
  socket="install-check-$$"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
    "env LC_ALL=C.UTF-8 EPROG_SIM_DIR=$sim $prefix/bin/$name; echo \$? > $work/$name.status"
  seen=0
  for _ in $(seq 600); do
    if tmux -L "$socket" capture-pane -p -t 0 2>/dev/null | grep -qF "$ready"; then seen=1; break; fi
    sleep 0.1
  done
  [ "$seen" -eq 1 ] || { tmux -L "$socket" kill-server 2>/dev/null || true; fail "installed $name did not show '$ready'"; }
  tmux -L "$socket" send-keys -t 0 "$leave"
  for _ in $(seq 600); do [ -s "$work/$name.status" ] && break; sleep 0.1; done
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ "$(cat "$work/$name.status" 2>/dev/null)" = 0 ] || fail "installed $name did not end with status 0"
  echo "installed $name: starts and ends"
done

# What the command line prints from the prefix: both versions, and the catalogue.
check_command_line() {
  local out type
  out="$(run_installed "$prefix/bin/eprog" --version)" || fail "eprog --version failed"
  grep -qF "$version" <<<"$out" || fail "eprog --version printed '$out', not $version"
  echo "eprog --version: $out"
  out="$(run_installed "$prefix/bin/eprog-setup" --version)" || fail "eprog-setup --version failed"
  grep -qF "$version" <<<"$out" || fail "eprog-setup --version printed '$out', not $version"
  out="$(run_installed "$prefix/bin/eprog" list)" || fail "eprog list failed"
  for type in 2716 27010 2864A; do
    grep -qi "$type" <<<"$out" || fail "eprog list does not name the $type"
  done
  echo "eprog list: $(wc -l <<<"$out") lines"
}
# The command line (cli/) brings --version and list; a tree without it has only the menus.
if [ -d "$here/cli" ]; then
  check_command_line
else
  echo "no command line in this tree: --version and list not checked"
fi

echo "== cpack -G DEB"
arch="$(dpkg --print-architecture)"
deb="$work/eprog_${version}_${arch}.deb"
out="$(cd "$build" && cpack -G DEB -B "$work/cpack" 2>&1)" || fail "cpack failed:"$'\n'"$out"
mv "$work/cpack/eprog_${version}_${arch}.deb" "$deb" 2>/dev/null || fail "cpack made no eprog_${version}_${arch}.deb"
contents="$(dpkg-deb -c "$deb")"
echo "$contents" | awk '{print $1, $6}'
for f in ./usr/bin/eprog ./usr/bin/eprog-setup ./usr/share/man/man1/eprog.1.gz \
         ./usr/share/man/man1/eprog-setup.1.gz ./usr/share/doc/eprog/copyright; do
  grep -qE "[[:space:]]$f\$" <<<"$contents" || fail "the package lacks $f"
done
grep -qE '^-..[sS]|^-.....[sS]' <<<"$contents" && fail "the package holds a set-uid file"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q 'libncursesw6' <<<"$depends" || fail "Depends lacks ncursesw: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = hexedit ] || fail "hexedit is not recommended"
echo "Depends: $depends"
# Every package named must be one this machine has: a misspelt or foreign name would make the
# package uninstallable.
for dep in $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends"); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q "ok installed" || fail "Depends names $dep, not installed here"
done

echo "== lintian"
# Errors and warnings fail; the notes (the full LICENSE beside copyright, hardening flags) do not.
out="$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1)" ||
  fail "lintian found errors or warnings in the package:"$'\n'"$out"
grep -v '^running with root privileges' <<<"$out" || true

echo "== dpkg -i and dpkg -r in a root of its own"
# An empty dpkg database beside the system's: the package goes in and comes out again as dpkg does
# it, without touching this machine's /usr. The libraries are the host's, hence --force-depends.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --force-not-root --force-script-chrootless "$@" >/dev/null 2>&1; }
dpkg_root --force-depends -i "$deb" || fail "dpkg -i failed"
for f in usr/bin/eprog usr/bin/eprog-setup; do [ -x "$root/$f" ] || fail "dpkg -i did not install $f"; done
dpkg_root -r eprog || fail "dpkg -r failed"
left="$(find "$root" -not -type d -not -path "$root/var/lib/dpkg/*")"
[ -z "$left" ] || fail "dpkg -r left files behind: $left"
echo "dpkg: installs and removes cleanly"
echo "install-check: ok"
