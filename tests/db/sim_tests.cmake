# The tests that run otl_connect over the stand-in database, libocisim.so.
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

set(db_over_sim ZEL_OCI_LIBRARY=$<TARGET_FILE:ocisim>)

foreach(suite session alter_user)
    set(source_session otl_connect_test.cpp)
    set(source_alter_user alter_user_over_sim_test.cpp)
    add_keyturn_test(db_${suite}_tests
        SOURCES ${source_${suite}}
        LIBRARIES test_support GTest::gtest_main GTest::gmock
        ENVIRONMENT "${db_over_sim}")
    add_dependencies(db_${suite}_tests ocisim)
endforeach()

add_executable(db_soak_test soak_test.cpp)
target_link_libraries(db_soak_test PRIVATE test_support GTest::gtest_main)
add_dependencies(db_soak_test ocisim)
add_test(NAME db_soak COMMAND db_soak_test)
set_tests_properties(db_soak PROPERTIES ENVIRONMENT "${db_over_sim}" TIMEOUT 120)

# Uses whatever client library the loader finds; skips itself unless told
# which database to use, and is then reported as skipped.
add_executable(db_real_oracle_test real_oracle_test.cpp)
target_link_libraries(db_real_oracle_test PRIVATE db test_helpers OpenSSL::Crypto GTest::gtest_main)
add_test(NAME db_real_oracle COMMAND db_real_oracle_test)
set_tests_properties(db_real_oracle PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

# Clients of two other generations, handing what they offer to the stand-in:
# a current one without the deprecated entry points, and one from before
# OCIEnvNlsCreate.
foreach(generation current before_nls)
    add_library(oci_shim_${generation} SHARED stub/client_shim.cpp)
    string(TOUPPER ${generation} macro)
    target_compile_definitions(oci_shim_${generation} PRIVATE
        SHIM_${macro} OCISIM_LIBRARY="$<TARGET_FILE:ocisim>")
    target_link_libraries(oci_shim_${generation} PRIVATE keyturn_headers ${CMAKE_DL_LIBS})
    set_target_properties(oci_shim_${generation} PROPERTIES CXX_VISIBILITY_PRESET hidden
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/stubs)
    add_dependencies(oci_shim_${generation} ocisim)
endforeach()

add_keyturn_test(db_successor_tests
    SOURCES successor_entry_points_test.cpp
    LIBRARIES test_support GTest::gtest_main GTest::gmock
    ENVIRONMENT "ZEL_OCI_LIBRARY=$<TARGET_FILE:oci_shim_current>")
add_dependencies(db_successor_tests oci_shim_current)

add_keyturn_test(db_before_nls_tests
    SOURCES before_nls_client_test.cpp
    LIBRARIES test_support GTest::gtest_main GTest::gmock
    ENVIRONMENT "ZEL_OCI_LIBRARY=$<TARGET_FILE:oci_shim_before_nls>")
add_dependencies(db_before_nls_tests oci_shim_before_nls)
