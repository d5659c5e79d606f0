#!/usr/bin/env bash
# Installs what a fresh Debian/Ubuntu machine needs to build, test and play. Idempotent.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libbullet-dev libsdl2-dev libgl-dev libstb-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri valgrind time
          python3-matplotlib python3-distributed openssl)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
