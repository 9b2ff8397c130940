# `cpack -G DEB` in the build folder makes keyturn_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME keyturn)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarnwick <${KEYTURN_SUPPORT_MAILBOX}>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KEYTURN_HOME_PAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Oracle database password and account tool")
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack
# escapes for XML ("user's" would reach the control file as "user&apos;s").
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/package_description.txt CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/package_description.txt)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};keyturn;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarnwick <${KEYTURN_SUPPORT_MAILBOX}>")
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SVG icons are drawn by Qt plugins that are loaded, not linked, so
# dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)

include(CPack)
