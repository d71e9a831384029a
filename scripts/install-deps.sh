#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine lacks. Safe to run again: it does nothing when all is there.
#
# The product is a 32-bit exe, so Wine's 32-bit side is installed too, but only
# where this machine can run a 32-bit program at all: a tiny 32-bit ELF that
# exits with 42 is the probe. Where it cannot, one line says that the
# product's own runtime tests cannot run (scripts/test.sh then fails with the skip
# no-32-bit unless it is allowed), and scripts/wine-env.sh reports
# the same to every test that needs it.
set -euo pipefail

packages=(
  cmake ninja-build g++ doctest-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools
  wine64 xvfb xdotool x11-utils locales fonts-wqy-microhei fonts-wine
  imagemagick python3 zip
  pulseaudio pulseaudio-utils
)

# Runs a 45-byte statically built i386 ELF (sys_exit(42)); true when it ran.
can_run_32bit() {
  local probe rc=0
  probe=$(mktemp)
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || rc=$?
  rm -f "$probe"
  [ "$rc" -eq 42 ]
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

need_update=no
if can_run_32bit; then
  packages+=(wine32:i386)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "adding the i386 architecture for Wine's 32-bit side (the product is a 32-bit exe)"
    dpkg --add-architecture i386
    need_update=yes
  fi
else
  echo "this machine cannot run 32-bit programs (a 32-bit probe did not run): the 32-bit product's runtime tests cannot run (scripts/test.sh fails with the skip no-32-bit unless VORNIK_ALLOW_SKIPS names it); the 64-bit build's run"
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ $need_update = yes ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
