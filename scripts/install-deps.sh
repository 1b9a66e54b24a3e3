#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing qvdict need.
# Idempotent: when everything is already there it prints nothing and touches nothing.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # the dictionary source (EDICT, EUC-JP) that the build turns into edict.qvd
  edict
  # the device's text and screenshots: FreeType, fontconfig, libpng and the fonts it maps faces to
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev
  fonts-liberation fonts-dejavu-core fonts-wine fonts-ipafont-gothic
  # the desktop backend (SDL2), the X server its tests run it on, and the tools that drive and
  # inspect its window there (xdotool, xprop; ImageMagick's import and compare look at it; Openbox
  # is the window manager that honours its size hints)
  libsdl2-dev xvfb xdotool x11-utils imagemagick openbox
  # the desktop's opener of the help pages
  xdg-utils
  # the installed copy's test: the desktop entry's validator, the manual pages' formatter, the
  # Debian package's tools (cpack -G DEB finds the libraries' packages with dpkg-shlibdeps)
  desktop-file-utils man-db dpkg-dev
  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes; the formatter
  clang libclang-rt-dev clang-format
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
