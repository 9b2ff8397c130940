# What the Debian and the RPM packages share. `make package` (cpack in the
# build folder) makes two packages of each kind, one per install component:
# keyturn_<version>_<arch>.deb and zel_<version>_<arch>.deb,
# keyturn-<version>-<release>.<arch>.rpm and zel-<version>-<release>.<arch>.rpm.
set(CPACK_GENERATOR DEB RPM)
set(CPACK_PACKAGE_NAME keyturn)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarnwick <${KEYTURN_SUPPORT_MAILBOX}>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KEYTURN_HOME_PAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_COMPONENTS_ALL keyturn zel)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)

# Up to 1.0.4 Keyturn shipped as one package, keyturn, that held both
# programs; from 1.1.0 on zel's files are in a package of their own. Every
# keyturn older than that version is the single package, in either format.
set(KEYTURN_FIRST_SPLIT_VERSION 1.1.0)

# Each package's one-line summary, and the sentence that says what it holds.
# There is no summary for all packages, which CPack would put before each
# Debian package's own.
set(KEYTURN_SUMMARY_keyturn "Oracle database password and account tool for terminals")
set(KEYTURN_HOLDS_keyturn "This package holds keyturn, which needs no desktop and no\nwindow toolkit.")
set(KEYTURN_SUMMARY_zel "Oracle database password and account dialog for the desktop")
set(KEYTURN_HOLDS_zel "This package holds zel, its desktop entry, icons and metadata.")

# keyturn_package_description(<variable> <package> <how the client is installed>)
# gives a package's long description: one text for all packages, which differ
# only in the sentence that says what the package holds and the one that says
# how a user gets the Oracle client on that system.
function(keyturn_package_description variable package client_install)
    set(package_holds "${KEYTURN_HOLDS_${package}}")
    # Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack
    # escapes for XML ("user's" would reach the control file as "user&apos;s").
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/package_description.txt description)
    string(CONFIGURE "${description}" description @ONLY)
    string(STRIP "${description}" description)
    set(${variable} "${description}" PARENT_SCOPE)
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/package_description.txt)
