# Installs the Debian packages the build needs, only when some are missing.
# Sourced by scripts/run and scripts/test.
TESSIMOR_PAQUETS=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
  qt6-translations-l10n
  libqt6sql6-sqlite libsqlite3-dev zlib1g-dev libgl-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-liberation2)

tessimor_instal_lar_dependencies() {
  local falten=()
  for p in "${TESSIMOR_PAQUETS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || falten+=("$p")
  done
  [ ${#falten[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Instal·lant: ${falten[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${falten[@]}"
}
