# The RPM packages for Oracle Linux, Red Hat Enterprise Linux and Fedora:
# keyturn-<version>-<release>.<arch>.rpm and zel-<version>-<release>.<arch>.rpm.
# rpmbuild finds their dependencies from the binaries, as the sonames that
# those systems' Qt and C library packages provide.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE ${KEYTURN_RPM_RELEASE})
set(CPACK_RPM_PACKAGE_LICENSE LicenseRef-proprietary)
set(CPACK_RPM_PACKAGE_GROUP Applications/Databases)
set(CPACK_RPM_PACKAGE_URL ${KEYTURN_HOME_PAGE})
set(CPACK_RPM_PACKAGE_AUTOREQ yes)
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm_changelog)
# Installed where the file system layout puts programs, not wherever a user likes.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# A package owns its files and its documentation folder, never the shared
# folders it puts them in: those belong to the filesystem, bash-completion and
# hicolor-icon-theme packages.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/applications /usr/share/metainfo /usr/share/man /usr/share/man/man1
    /usr/share/bash-completion /usr/share/bash-completion/completions
    /usr/share/icons /usr/share/icons/hicolor)
foreach(size ${KEYTURN_ICON_SIZES} scalable)
    set(folder /usr/share/icons/hicolor/${size})
    if(NOT size STREQUAL scalable)
        set(folder ${folder}x${size})
    endif()
    list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION ${folder} ${folder}/apps)
endforeach()
foreach(package keyturn zel)
    string(TOUPPER ${package} component)
    set(CPACK_RPM_${component}_PACKAGE_NAME ${package})
    set(CPACK_RPM_${component}_FILE_NAME RPM-DEFAULT)
    set(CPACK_RPM_${component}_PACKAGE_SUMMARY "${KEYTURN_SUMMARY_${package}}")
    keyturn_package_description(CPACK_RPM_${component}_PACKAGE_DESCRIPTION ${package}
        "install Oracle\nInstant Client's RPM oracle-instantclient-basic (or a full Oracle client)\nseparately.")
    set(doc ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/${package})
    set(CPACK_RPM_${component}_USER_FILELIST "%doc ${doc}/changelog.gz" "%license ${doc}/copyright")
endforeach()
# zel's files were the single keyturn package's: an upgrade from it installs
# zel in its place beside the new keyturn, and never both zel and it.
set(CPACK_RPM_ZEL_PACKAGE_OBSOLETES "keyturn < ${KEYTURN_FIRST_SPLIT_VERSION}")
set(CPACK_RPM_ZEL_PACKAGE_CONFLICTS "keyturn < ${KEYTURN_FIRST_SPLIT_VERSION}")
# The build-id links under /usr/lib/.build-id belong with debug information,
# which these packages do not ship; without them each holds what the install holds.
# The packager is the vendor, as the Debian packages' maintainer is.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define _build_id_links none\n%define packager Tarnwick <${KEYTURN_SUPPORT_MAILBOX}>")
