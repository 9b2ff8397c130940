# The Debian packages keyturn_<version>_<arch>.deb and zel_<version>_<arch>.deb,
# native packages (the version has no Debian revision), so each one's history
# is usr/share/doc/<package>/changelog.gz.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarnwick <${KEYTURN_SUPPORT_MAILBOX}>")
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
foreach(package keyturn zel)
    string(TOUPPER ${package} component)
    set(CPACK_DEBIAN_${component}_PACKAGE_NAME ${package})
    set(CPACK_DEBIAN_${component}_FILE_NAME DEB-DEFAULT)
    keyturn_package_description(description ${package}
        "install Oracle\nInstant Client (or a full Oracle client) separately.")
    set(CPACK_DEBIAN_${component}_DESCRIPTION "${KEYTURN_SUMMARY_${package}}\n${description}")
endforeach()
# The SVG icons are drawn by Qt plugins that are loaded, not linked, so
# dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_ZEL_PACKAGE_DEPENDS libqt6svg6)
# zel takes its files over from the single keyturn package. That package has
# the same version as the keyturn of this split, so Breaks, which would keep
# the new keyturn from zel's side, cannot name it: Replaces lets the files
# move, and none of them is in any later keyturn.
set(CPACK_DEBIAN_ZEL_PACKAGE_REPLACES "keyturn (<= ${KEYTURN_LAST_SINGLE_DEB})")
