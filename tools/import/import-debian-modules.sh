#!/bin/sh
# Fills an empty translations folder with the Bibles that Debian ships as SWORD
# modules, so the reader starts on real texts:
#     translation.1  KJV      (sword-text-kjv,   module engKJV2006eb)
#     translation.2  WEB      (sword-text-web,   module engWEB2015eb)
#     translation.3  RV 1909  (sword-text-sparv, module spaRV1909eb)
#
#     import-debian-modules.sh DIR IMPORTER
#
# DIR is the translations folder (made when missing), IMPORTER the path of the
# built lumaris-import. A folder that already holds any translation.* file is
# left alone. Installs nothing: the packages must be installed already. Every
# module is tried; the exit status is 2 when any of them could not be imported.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 DIR IMPORTER" >&2
    exit 2
fi
dir=$1
importer=$2

for existing in "$dir"/translation.*; do
    if [ -e "$existing" ]; then
        exit 0
    fi
done
mkdir -p "$dir"

status=0
import_module() { # number module name
    if ! "$importer" --name "$3" "$2" "$dir/translation.$1"; then
        echo "import-debian-modules.sh: $2 was not imported as translation.$1" >&2
        status=2
    fi
}
import_module 1 engKJV2006eb "KJV"
import_module 2 engWEB2015eb "WEB"
import_module 3 spaRV1909eb "RV 1909"
exit $status
