#!/usr/bin/env bash
# Installs the Debian packages the build and the tests use, when missing.
# The stand-in host runs the 32-bit plugin under wine32, which needs the
# i386 architecture.
set -euo pipefail
packages=(cmake g++ libgtest-dev googletest libbenchmark-dev libpng-dev libtbb-dev ffmpeg gcc-multilib g++-multilib qemu-user
          clang lld llvm libclang-rt-14-dev valgrind wine wine64 wine32:i386 help2man bash-completion)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (install them as root)" >&2
    exit 1
  fi
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
