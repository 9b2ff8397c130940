#!/usr/bin/env bash
# Installs the build into a scratch root, the way a distribution packager would.
set -euo pipefail
build=$1
stage=$2
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
