# quillmere_test(NAME SOURCES ... LIBS ...)
# One GoogleTest program per source folder. Test suites whose name ends in
# "Display" need an X display (Xvfb); the sanitizer run leaves them out.
function(quillmere_test name)
  cmake_parse_arguments(QT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${QT_SOURCES})
  target_link_libraries(${name} PRIVATE ${QT_LIBS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "CKEM_HEADLESS=1;SDL_AUDIODRIVER=dummy;QUILLMERE_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUILLMERE_BINARY_DIR=${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# Source lists of a folder: every .cpp in it (helpers add files without editing lists).
function(quillmere_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# Links each target that exists; lets a folder build before all of its neighbours have landed.
function(quillmere_link_existing target scope)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      target_link_libraries(${target} ${scope} ${lib})
    endif()
  endforeach()
endfunction()
