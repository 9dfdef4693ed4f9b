#!/bin/sh
# Makes the two PDF manuals from their groff -ms sources beside this script.
# The PDFs are kept in the repository, so building the program needs no groff;
# run this after changing a source (Debian package groff).
set -eu
cd "$(dirname "$0")"
for doc in Vortel_Pro_Arranger_User_Guide Vortel_PRO_MANUAL; do
  groff -ms -t -Tpdf -dpaper=a4 -P-pa4 "$doc.ms" > "$doc.pdf.new"
  mv "$doc.pdf.new" "$doc.pdf"
  echo "$PWD/$doc.pdf"
done
