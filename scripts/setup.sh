#!/usr/bin/env bash
# Installs the Debian packages a command needs: scripts/setup.sh [PROFILE...]
#   (none)       building, running and testing the game and its server (make run, make test)
#   fuzz         plus clang and libFuzzer (make fuzz, make test-sanitize)
#   bench        plus wrk (scripts/bench-server)
#   screenshots  plus a virtual X server and ImageMagick (scripts/screenshots.sh)
# Non-interactive and idempotent: does nothing when everything is present.
set -euo pipefail

BASE=(
  cmake ninja-build g++ pkg-config make
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libsqlite3-dev libsodium-dev libcurl4-openssl-dev libboost1.81-dev
  libbenchmark-dev clang-format
  libssl3 openssl # Qt Network's TLS backend loads libssl3; the tests make certificates with openssl
  fonts-dejavu-core fonts-sjfonts fonts-liberation2
  nginx openssl
)
FUZZ=(clang-15 libfuzzer-15-dev)
BENCH=(wrk curl python3)
SCREENSHOTS=(xvfb xauth imagemagick)

packages=("${BASE[@]}")
for profile in "$@"; do
  case "$profile" in
  fuzz) packages+=("${FUZZ[@]}") ;;
  bench) packages+=("${BENCH[@]}") ;;
  screenshots) packages+=("${SCREENSHOTS[@]}") ;;
  *)
    echo "setup: unknown profile '$profile' (fuzz, bench, screenshots)" >&2
    exit 2
    ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# The tests and the bench run their own nginx in the foreground on loopback: installing the package must
# neither start nor enable the system's web server. A policy-rc.d that refuses every start stands in for the
# installation only, and a service this install brought in is disabled after.
policy=/usr/sbin/policy-rc.d
saved_policy=""
new_nginx=false
restore_policy() {
  if [ -n "$saved_policy" ]; then
    $SUDO mv -f "$saved_policy" "$policy"
  else
    $SUDO rm -f "$policy"
  fi
}
if [[ " ${missing[*]} " == *" nginx "* ]]; then
  installed nginx-common || new_nginx=true
  if [ -e "$policy" ]; then
    saved_policy="$policy.trevonia-saved"
    $SUDO cp -p "$policy" "$saved_policy"
  fi
  printf '#!/bin/sh\n# No service starts while scripts/setup.sh installs packages.\nexit 101\n' |
    $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  trap restore_policy EXIT
fi

$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

if $new_nginx; then
  command -v deb-systemd-helper >/dev/null && $SUDO deb-systemd-helper disable nginx.service || true
  command -v update-rc.d >/dev/null && $SUDO update-rc.d nginx disable >/dev/null 2>&1 || true
  # Should anything have started it all the same, port 80 is given back.
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl stop nginx.service >/dev/null 2>&1 || true
  elif [ -x /etc/init.d/nginx ]; then
    $SUDO /etc/init.d/nginx stop >/dev/null 2>&1 || true
  fi
fi
