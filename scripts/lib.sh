# Shared steps of scripts/run and scripts/test. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
    g++ cmake ninja-build ccache mold pkg-config git
    qt6-base-dev qt6-base-dev-tools libqt6sql6-psql qt6-serialport-dev libgl-dev qt6-translations-l10n
    libpq-dev postgresql-15 postgresql-contrib
    libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev libzint-dev poppler-utils
    xvfb xauth fonts-dejavu-core
    clang-format python3
    libquazip1-qt6-dev
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    # Nothing was installed or removed since the last check of this same list: no need to ask dpkg again.
    local stamp_dir="${XDG_CACHE_HOME:-$HOME/.cache}/kalvero"
    local stamp="$stamp_dir/packages-checked"
    local want
    want="$(printf '%s\n' "${PACKAGES[@]}" | sha256sum | cut -d' ' -f1)"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && [ ! /var/lib/dpkg/status -nt "$stamp" ]; then
        return 0
    fi
    # One query for the whole list; a package dpkg does not know is simply not installed.
    local installed
    installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
        awk '$2 == "install" && $4 == "installed" {print $1}' || true)"
    local missing=()
    for p in "${PACKAGES[@]}"; do
        if ! grep -qxF "$p" <<<"$installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Instalowanie pakietów: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    # Debian starts a system-wide cluster with the server package; the program needs none of it.
    mkdir -p "$stamp_dir" && printf '%s\n' "$want" >"$stamp" || true
}

# When run as root, the private database server runs as this unprivileged system user.
ensure_service_user() {
    local user="${KALVERO_DB_SERVICE_USER:-kalvero-db}"
    if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    fi
}

# build <folder> <build type>
build() {
    local dir="$1" type="$2"
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kalvero-ccache}"
    # Paths inside the clone are hashed relative to it, so a fresh clone elsewhere reuses the cache.
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
