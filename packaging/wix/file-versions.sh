#!/bin/sh
# file-versions.sh PACKAGE.msi: run after wixl on a package that holds the NormDialog fragment.
# wixl leaves the File.Version of each Vostrel.ocx empty and gives it a hash, as to an unversioned
# file: Windows Installer would then let an older copy replace a newer one that another product
# installed. This gives each file the version of its record in this release (candle and light
# read it themselves), and marks it to be removed with its component, so that the last product
# to go takes the file whatever version it brought. It needs msiinfo and msibuild, which come
# with wixl (msitools). Running it again changes nothing more.
set -eu
package=$1
# The files of this release and their versions, written in when the release was made.
versions="@FILE_VERSIONS@"
export LC_ALL=C
query() { msibuild "$package" -q "$1"; }
found=0
for row in $versions; do
  file=${row%%:*}
  version=${row#*:}
  component=$(msiinfo export "$package" File | awk -F '\t' -v file="$file" 'NR > 3 && $1 == file { print $2 }')
  [ -n "$component" ] || continue
  folder=$(msiinfo export "$package" Component | awk -F '\t' -v component="$component" 'NR > 3 && $1 == component { print $3 }')
  query "UPDATE \`File\` SET \`Version\` = '$version', \`Language\` = '1033' WHERE \`File\` = '$file'"
  query "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = '$file'"
  if ! msiinfo tables "$package" | grep -qx RemoveFile; then
    query "CREATE TABLE \`RemoveFile\` (\`FileKey\` CHAR(72) NOT NULL, \`Component_\` CHAR(72) NOT NULL, \`FileName\` CHAR(255) LOCALIZABLE, \`DirProperty\` CHAR(72) NOT NULL, \`InstallMode\` INT NOT NULL PRIMARY KEY \`FileKey\`)"
  fi
  query "DELETE FROM \`RemoveFile\` WHERE \`FileKey\` = 'Remove$file'"
  # 2: when the component is removed.
  query "INSERT INTO \`RemoveFile\` (\`FileKey\`, \`Component_\`, \`FileName\`, \`DirProperty\`, \`InstallMode\`) VALUES ('Remove$file', '$component', 'Vostrel.ocx', '$folder', 2)"
  found=$((found + 1))
done
[ "$found" -gt 0 ] || { echo "file-versions.sh: $package holds no Vostrel.ocx of NormDialog" >&2; exit 1; }
