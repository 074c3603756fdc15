#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the game need,
# asking apt only when something is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev libgl-dev
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtqml-workerscript
    qml6-module-qtquick-layouts qml6-module-qttest
    libxcb1-dev libxcb-render0-dev libxcb-xtest0-dev xvfb openbox
    portaudio19-dev libvorbis-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-cantarell
    zlib1g-dev
    freecell-solver-bin  # fc-solve, which judges the solitaire tests
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
