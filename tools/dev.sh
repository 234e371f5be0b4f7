#!/usr/bin/env bash
# Installs what is missing, builds, then starts the program (run) or runs every test (test).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-run}
packages=(g++ cmake ninja-build ccache pkg-config qt6-base-dev libgl-dev unixodbc unixodbc-dev odbcinst
          libsqliteodbc libgtest-dev libgmock-dev libbenchmark-dev qtkeychain-qt6-dev fonts-nanum time
          postgresql odbc-postgresql locales)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The database tests run a PostgreSQL server whose messages are Korean, which needs the ko_KR.UTF-8 locale.
if ! locale -a 2>/dev/null | grep -ix 'ko_KR\.utf-\?8' >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if grep -qE '^[#[:space:]]*ko_KR\.UTF-8[[:space:]]+UTF-8' /etc/locale.gen 2>/dev/null; then
        $sudo sed -i -E 's/^[#[:space:]]*(ko_KR\.UTF-8[[:space:]]+UTF-8)/\1/' /etc/locale.gen
    else
        echo 'ko_KR.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    fi
    # Keeps the locales made before; only the missing ones are made.
    $sudo locale-gen --keep-existing
fi

build=${ZV_BUILD_DIR:-build}
# ZV_WERROR=ON (as CI sets it) makes every compiler warning an error.
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_WERROR="${ZV_WERROR:-OFF}"
elif [ -n "${ZV_WERROR:-}" ]; then
    cmake -S . -B "$build" -DZV_WERROR="$ZV_WERROR" >/dev/null
fi
cmake --build "$build" --parallel

case "$mode" in
    run)
        exec "$build/zelvarinth" ;;
    test)
        cd "$build"
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600 ;;
    *)
        echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
