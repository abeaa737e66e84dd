# The test fixtures' asset folder, a library of its own for the tests and the
# compositor's fuzz target. Included from tests/app and from fuzz/, since a
# libFuzzer build has no test suite; the first to include it defines it.
include_guard(GLOBAL)

dollwick_add_library(app_test_fixtures PICTURES ${CMAKE_CURRENT_LIST_DIR}/fixture_assets.cpp)
target_include_directories(app_test_fixtures PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(app_test_fixtures PUBLIC dollwick_composition Qt6::Gui)
