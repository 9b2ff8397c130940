# The application icon in the hicolor theme: the SVG itself, and PNGs rendered
# from it for desktops and software centres that do not scale SVG.
set(KEYTURN_ICON_SVG ${CMAKE_SOURCE_DIR}/res/icons/keyturn.svg CACHE FILEPATH
    "The application icon that the installed theme icons are made from")
set(KEYTURN_ICON_SIZES 16 32 48 64 128 256)

add_executable(render_icon render_icon.cpp)
target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)

if(NOT EXISTS ${KEYTURN_ICON_SVG})
    message(FATAL_ERROR "No application icon at ${KEYTURN_ICON_SVG}")
endif()

set(icon_theme_dir ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
set(rendered_icons)
foreach(size ${KEYTURN_ICON_SIZES})
    set(png ${icon_theme_dir}/${size}x${size}/apps/${KEYTURN_APP_ID}.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_theme_dir}/${size}x${size}/apps
        COMMAND render_icon ${KEYTURN_ICON_SVG} ${png} ${size}
        DEPENDS render_icon ${KEYTURN_ICON_SVG}
        COMMENT "Rendering the application icon at ${size} px"
        VERBATIM)
    list(APPEND rendered_icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT zel)
endforeach()
add_custom_target(application_icons ALL DEPENDS ${rendered_icons})

install(FILES ${KEYTURN_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KEYTURN_APP_ID}.svg COMPONENT zel)
