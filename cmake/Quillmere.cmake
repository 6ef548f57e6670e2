# quillmere_test(NAME SOURCES ... LIBS ...)
# One GoogleTest program per source folder. Test suites whose name ends in
# "Display" need an X display (Xvfb); the sanitizer run leaves them out.
# Tests run with their source folder as the working directory.
function(quillmere_test name)
  cmake_parse_arguments(QT "" "" "SOURCES;LIBS" ${ARGN})
  # The per-test resets of each layer the program links (tests/support/ProcessReset.h).
  set(resets)
  if("QuillmereEngine" IN_LIST QT_LIBS)
    list(APPEND resets ${CMAKE_SOURCE_DIR}/tests/support/EngineStateReset.cpp)
  endif()
  if("QuillmereGame" IN_LIST QT_LIBS OR "QuillmereGameCheats" IN_LIST QT_LIBS)
    list(APPEND resets ${CMAKE_SOURCE_DIR}/tests/support/GameStateReset.cpp)
  endif()
  add_executable(${name} ${QT_SOURCES} ${resets} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${QT_LIBS} GTest::gtest GTest::gmock)
  # tests/support/TestMain.cpp sets the test environment (headless message boxes, dummy audio, these folders).
  target_compile_definitions(${name} PRIVATE
    QUILLMERE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUILLMERE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Labelled with the program's name, so that a pass can pick whole programs (ctest -L).
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()

# Source lists of a folder: every .cpp in it (helpers add files without editing lists).
# A listed folder without sources is a broken checkout, never a part to leave out.
function(quillmere_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "No sources in ${dir}: the checkout is incomplete.")
  endif()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()
