# Shared by ./run and ./check: installs Debian packages and keeps a build folder up to date.

BUILD_PACKAGES=(g++ cmake ninja-build libexpat1-dev zlib1g-dev)

# install_packages NAME...: installs those that are missing; needs root only then.
install_packages() {
  local name missing=() as_root=()
  command -v dpkg-query >/dev/null || return 0
  for name; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null) == installed* ]] ||
      missing+=("$name")
  done
  ((${#missing[@]})) || return 0
  echo "Installing ${missing[*]}"
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure FOLDER [CMAKE-OPTION...]
configure() {
  cmake -S "$ROOT" -B "$1" -G Ninja --log-level=WARNING "${@:2}" >/dev/null
}
