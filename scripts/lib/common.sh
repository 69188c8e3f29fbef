# Shared by the scripts: where the project is, and installing missing Debian packages.

PROJECT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export PROJECT_ROOT

# What building and testing needs on a Debian machine.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config ccache git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libsodium-dev libcurl4-openssl-dev ca-certificates)

# The desktop window: GLFW, OpenGL, OpenAL, text shaping and the fonts, and what its window tests need.
DESKTOP_PACKAGES=(libglfw3-dev libgl-dev libopenal-dev libharfbuzz-dev libfreetype-dev fonts-noto-core libstb-dev)
DESKTOP_TEST_PACKAGES=(xvfb xauth xdotool libgl1-mesa-dri)

# The web build (Emscripten, offline) and its browser tests.
# Emscripten's tools and our page server run on Node; the page ships the Noto fonts of fonts-noto-core.
WEB_PACKAGES=(emscripten nodejs fonts-noto-core libstb-dev)
WEB_TEST_PACKAGES=(chromium)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: installing packages needs root or sudo: $*" >&2
    return 1
  fi
}

# Installs the named Debian packages that are not installed yet; updates the package lists once if needed.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs_count() {
  nproc 2>/dev/null || echo 2
}
