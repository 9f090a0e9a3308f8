# fmt as a static library of our own (pellimore_fmt, from cmake/fmt/FmtLibrary.cpp)
# instead of Debian's libfmt.so: one shared library fewer to load and bind at
# every start of `pellimore`, and unlike FMT_HEADER_ONLY fmt's implementation
# is compiled once, not in every file that includes it. Uses Debian's headers.
find_package(fmt REQUIRED)
get_target_property(PELLIMORE_FMT_INCLUDE_DIRS fmt::fmt INTERFACE_INCLUDE_DIRECTORIES)
add_library(pellimore_fmt STATIC ${CMAKE_CURRENT_LIST_DIR}/fmt/FmtLibrary.cpp)
target_include_directories(pellimore_fmt SYSTEM PUBLIC ${PELLIMORE_FMT_INCLUDE_DIRS})
target_compile_features(pellimore_fmt PUBLIC cxx_std_20)
