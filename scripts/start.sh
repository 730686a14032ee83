#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Tilvar3.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_missing_packages
build_all

if [ -x build/bin/Tilvar3 ]; then
  exec build/bin/Tilvar3
fi
echo "The build is complete. Tilvar3's main window is not part of this build yet, so there is nothing to start."
