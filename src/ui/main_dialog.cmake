# The main dialog, CZelDlg, with its two modes.

add_library(ui_main STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/dialog_units.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/star_password_style.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/typing_limit.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/zel_dialog.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/zel_dialog.h
    ${CMAKE_CURRENT_SOURCE_DIR}/zel_dialog_modes.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/zel_dialog_template.cpp
)
set_target_properties(ui_main PROPERTIES AUTOMOC ON)
target_include_directories(ui_main PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(ui_main PUBLIC ui_links account db app_support Qt6::Widgets)
