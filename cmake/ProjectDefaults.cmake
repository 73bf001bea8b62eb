# One place for the standard, warnings, visibility and sanitizers of every target.
include_guard(GLOBAL)

option(LABLOOKUP_WERROR "Treat compiler warnings as errors" OFF)
option(LABLOOKUP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LABLOOKUP_COVERAGE "Build with gcc branch coverage (--coverage, -O0); see scripts/coverage" OFF)

# The compiler as reviewer: narrowing, sign changes, shadowed names,
# extensions and C casts are faults here, in every target of our own.
# -Wold-style-cast is C++'s alone; the C sources take the rest.
set(LABLOOKUP_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
set(LABLOOKUP_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Applies the project's defaults to one target.
function(lablookup_defaults target)
  target_compile_features(${target} PRIVATE cxx_std_20)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 20
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE ${LABLOOKUP_WARNING_FLAGS})
  # GCC 12 at -O3 (Release) warns falsely (-Wrestrict) on std::string
  # concatenations inside libstdc++'s own headers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # A program or library names only the shared libraries it calls: each
  # further one is searched for, mapped and relocated at every start.
  if(NOT WIN32 AND NOT APPLE)
    target_link_options(${target} PRIVATE LINKER:--as-needed)
  endif()
  if(LABLOOKUP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Unused sections dropped, relocations packed (cmake/ProgramLinking.cmake).
  lablookup_lean_sections(${target})
  if(LABLOOKUP_SANITIZE)
    target_compile_options(${target} PRIVATE ${LABLOOKUP_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE ${LABLOOKUP_SANITIZER_FLAGS})
  endif()
  if(LABLOOKUP_COVERAGE)
    # -O0 so every branch gcov counts is one the source wrote.
    target_compile_options(${target} PRIVATE --coverage -O0)
    target_link_options(${target} PRIVATE --coverage)
  endif()
endfunction()

# The store's backends a suite registered with EVERY_BACKEND runs on: SQLite,
# the default, under the cases' own names, and each further backend
# registered by the tests that can give it a store of its own (tests/pgtest
# registers postgresql) before the suites are added:
#   lablookup_add_test_backend(NAME name PREFIX prefix [PROPERTIES name value ...])
# Its run names each case PREFIX and the case, sets LABLOOKUP_TEST_BACKEND to
# its name (tests/host/store/test_backend.h) and gives every case those test
# properties (the fixture that starts its server, the variables that find it).
set_property(GLOBAL PROPERTY LABLOOKUP_TEST_BACKENDS sqlite)
function(lablookup_add_test_backend)
  cmake_parse_arguments(ARG "" "NAME;PREFIX" "PROPERTIES" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_PREFIX)
    message(FATAL_ERROR "lablookup_add_test_backend needs a NAME and a PREFIX")
  endif()
  set_property(GLOBAL APPEND PROPERTY LABLOOKUP_TEST_BACKENDS ${ARG_NAME})
  set_property(GLOBAL PROPERTY LABLOOKUP_TEST_BACKEND_PREFIX_${ARG_NAME} "${ARG_PREFIX}")
  set_property(GLOBAL PROPERTY LABLOOKUP_TEST_BACKEND_PROPERTIES_${ARG_NAME} ${ARG_PROPERTIES})
endfunction()

# A GoogleTest executable registered with CTest, one test per case.
#   lablookup_add_gtest(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2
#                       [POSTGRESQL] [EVERY_BACKEND [SQLITE_ONLY pattern...]]
#                       [PROPERTIES name value ...])
# POSTGRESQL: its cases share the run's throwaway PostgreSQL cluster
# (tests/pgtest), whose URI they find in LABLOOKUP_TEST_PG.
# EVERY_BACKEND: its cases run on SQLite, and once more on each further
# backend registered with lablookup_add_test_backend (PostgreSQL: named
# "pg." and the case, on that cluster), less the cases of the SQLITE_ONLY
# patterns (gtest filters: Suite.Case, Suite.*): those about SQLite itself.
# PROPERTIES: test properties every case gets, on every backend.
function(lablookup_add_gtest)
  cmake_parse_arguments(ARG "POSTGRESQL;EVERY_BACKEND" "NAME" "SOURCES;LIBS;SQLITE_ONLY;PROPERTIES"
                        ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  lablookup_defaults(${ARG_NAME})
  # Tests build their table rows with designated initializers; GCC 12 warns
  # about every member left to its default initializer there.
  target_compile_options(${ARG_NAME} PRIVATE -Wno-missing-field-initializers)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Under wine the first program run also makes the wine prefix: seconds.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(discovery_timeout DISCOVERY_TIMEOUT 120)
  endif()
  set(case_properties "")
  if(ARG_PROPERTIES)
    set(case_properties PROPERTIES ${ARG_PROPERTIES})
  endif()
  if(ARG_POSTGRESQL)
    if(NOT LABLOOKUP_TEST_PG_URI)
      message(FATAL_ERROR "${ARG_NAME} needs the PostgreSQL test cluster, which "
                          "tests/pgtest sets up first, where libpq is found")
    endif()
    set(case_properties PROPERTIES ${ARG_PROPERTIES} FIXTURES_REQUIRED postgresql
      ENVIRONMENT "LABLOOKUP_TEST_PG=${LABLOOKUP_TEST_PG_URI}")
  endif()
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST ${discovery_timeout}
    ${case_properties})
  if(ARG_EVERY_BACKEND)
    set(sqlite_only "")
    if(ARG_SQLITE_ONLY)
      string(JOIN ":" sqlite_only ${ARG_SQLITE_ONLY})
      set(sqlite_only TEST_FILTER "-${sqlite_only}")
    endif()
    get_property(backends GLOBAL PROPERTY LABLOOKUP_TEST_BACKENDS)
    list(REMOVE_ITEM backends sqlite)  # the run above
    foreach(backend IN LISTS backends)
      get_property(prefix GLOBAL PROPERTY LABLOOKUP_TEST_BACKEND_PREFIX_${backend})
      get_property(backend_properties GLOBAL PROPERTY LABLOOKUP_TEST_BACKEND_PROPERTIES_${backend})
      gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST ${discovery_timeout}
        TEST_PREFIX "${prefix}" TEST_LIST ${ARG_NAME}_${backend}_TESTS ${sqlite_only}
        PROPERTIES ${ARG_PROPERTIES} ${backend_properties}
          ENVIRONMENT_MODIFICATION "LABLOOKUP_TEST_BACKEND=set:${backend}")
    endforeach()
  endif()
endfunction()

# One module of the library (a folder): an object library whose objects go
# into the lablookup_core archive.
function(lablookup_module name)
  add_library(${name} OBJECT ${ARGN})
  lablookup_defaults(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_compile_definitions(${name} PRIVATE LABLOOKUP_BUILDING)
endfunction()
