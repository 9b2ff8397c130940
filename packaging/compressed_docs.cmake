# Documentation is installed gzip-compressed, as both Debian and RPM-based
# systems expect, and reproducibly: -n leaves the file name and time stamp out,
# so the same source always gives the same bytes.
find_program(KEYTURN_GZIP gzip REQUIRED)

# keyturn_install_compressed(<file> <destination> <package>) compresses a file
# of the build tree at build time and installs <file>.gz into <destination> as
# part of the package (the install component) named.
function(keyturn_install_compressed file destination component)
    get_filename_component(name ${file} NAME)
    string(MAKE_C_IDENTIFIER "compress_${name}" target)
    # One file may ship in both packages (the changelog); it is compressed once.
    if(NOT TARGET ${target})
        add_custom_command(
            OUTPUT ${file}.gz
            COMMAND ${KEYTURN_GZIP} -9 -n -k -f ${file}
            DEPENDS ${file}
            COMMENT "Compressing ${name}"
            VERBATIM)
        add_custom_target(${target} ALL DEPENDS ${file}.gz)
    endif()
    install(FILES ${file}.gz DESTINATION ${destination} COMPONENT ${component})
endfunction()

# keyturn_install_man_page(<template> <package>) installs a manual page from its template
# (doc/zel.1.in): @VARIABLE@ references in it are filled in first, so that its
# header carries this release's version and date (@PROJECT_VERSION@,
# @KEYTURN_RELEASE_DATE@), into <build>/man/<page>, where the tests read it too;
# its section is the page's extension (zel.1 goes to man1). Call it from
# packaging/, where the release date is known.
function(keyturn_install_man_page template component)
    get_filename_component(template ${template} ABSOLUTE)
    get_filename_component(name ${template} NAME)
    if(NOT name MATCHES "^(.+\\.([1-9]))\\.in$")
        message(FATAL_ERROR "keyturn_install_man_page: ${name} is not named PAGE.SECTION.in")
    endif()
    set(page ${CMAKE_MATCH_1})
    set(section ${CMAKE_MATCH_2})
    set(configured ${CMAKE_BINARY_DIR}/man/${page})
    configure_file(${template} ${configured} @ONLY)
    keyturn_install_compressed(${configured} ${CMAKE_INSTALL_MANDIR}/man${section} ${component})
endfunction()
