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
# zel takes its files over from the single keyturn package: Replaces lets
# them move, and Breaks keeps zel from being installed beside that package,
# which would lose the files on its removal; apt upgrades keyturn with it.
set(CPACK_DEBIAN_ZEL_PACKAGE_BREAKS "keyturn (<< ${KEYTURN_FIRST_SPLIT_VERSION})")
set(CPACK_DEBIAN_ZEL_PACKAGE_REPLACES "keyturn (<< ${KEYTURN_FIRST_SPLIT_VERSION})")
