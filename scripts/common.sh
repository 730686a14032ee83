# Shared by start.sh and test.sh: installs the Debian packages the build
# needs (only those missing) and builds everything into build/.

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libglpk-dev python3 clang-format poppler-utils
  qt6-base-dev qt6-qpa-plugins libgl1-mesa-dev fonts-dejavu-core
  clang libclang-rt-14-dev llvm
)

install_missing_packages() {
  local missing=()
  for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Warnings of the project's own code are errors (TILVAR_WARNINGS_AS_ERRORS).
build_all() {
  cmake -S . -B build -G Ninja -DTILVAR_WARNINGS_AS_ERRORS=ON
  cmake --build build --parallel "$(nproc)"
}
