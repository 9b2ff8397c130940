# The link control, the Oracle error dialog and the about box, with the icons.

configure_file(${CMAKE_CURRENT_LIST_DIR}/keyturn_config.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/ui/keyturn_config.h @ONLY)

# The icons. A resource object in a static archive is never pulled in by the
# linker, as nothing refers to it, so its objects also go onto every link line
# that uses ui_links: the resources register themselves without Q_INIT_RESOURCE.
qt_add_resources(keyturn_resource_sources ${CMAKE_SOURCE_DIR}/res/keyturn.qrc)
add_library(keyturn_resources OBJECT ${keyturn_resource_sources})
target_link_libraries(keyturn_resources PUBLIC Qt6::Core)

add_library(ui_links STATIC
    ${CMAKE_CURRENT_LIST_DIR}/about_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/error_code_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hyperlink.cpp
    ${CMAKE_CURRENT_LIST_DIR}/link_addresses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/link_opener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/template_dialog.cpp
    ${CMAKE_SOURCE_DIR}/res/forms/about.ui
    ${CMAKE_SOURCE_DIR}/res/forms/oracle_error.ui
)
set_target_properties(ui_links PROPERTIES
    AUTOMOC ON
    AUTOUIC ON
    AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/res/forms
)
target_include_directories(ui_links PUBLIC
    ${CMAKE_SOURCE_DIR}/src
    ${CMAKE_CURRENT_BINARY_DIR}/generated
)
# Qt6::Svg brings the SVG image and icon engine plugins' library along.
target_link_libraries(ui_links
    PUBLIC Qt6::Widgets Qt6::Svg keyturn_resources
    INTERFACE $<TARGET_OBJECTS:keyturn_resources>
)
