# A long in-process session of the real browser against a local site, and its idle mode. It
# serves the site with the tests' loopback server.
add_executable(bench_soak ${CMAKE_CURRENT_LIST_DIR}/soak.cpp
               ${CMAKE_CURRENT_LIST_DIR}/process_figures.cpp
               ${PROJECT_SOURCE_DIR}/tests/support/http_server.cpp)
target_include_directories(bench_soak PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_options(bench_soak PRIVATE ${ORVELIA_WARNINGS})
target_compile_definitions(bench_soak PRIVATE
    ORVELIA_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    ORVELIA_TLS_DIR="${PROJECT_SOURCE_DIR}/tests/support/tls")
target_link_libraries(bench_soak PRIVATE orvelia_core Qt6::Core PkgConfig::GIO)
