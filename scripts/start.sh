#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Tilvar3.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

install_missing_packages
build_all

exec build/bin/Tilvar3
