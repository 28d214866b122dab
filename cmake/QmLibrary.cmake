# qm_library(NAME DIR LINKS...): a static library of every .cpp in DIR (not recursive);
# an interface library while DIR has no .cpp yet. New source files are picked up at the
# next build without editing any CMakeLists.
function(qm_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# qm_add_test(NAME DIR MAIN LINKS...): one GoogleTest executable of every *.cpp in DIR with
# the shared main MAIN; nothing when DIR has no sources.
function(qm_add_test name dir main)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${main})
  target_link_libraries(${name} PRIVATE ${ARGN} qm_testing GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QM_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                             QM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# qm_test(NAME DIR LINKS...): a test program with the shared main that sets up an offscreen
# QApplication and the Qt desktop hooks, for forms, fonts and canvases.
function(qm_test name dir)
  qm_add_test(${name} ${dir} ${CMAKE_SOURCE_DIR}/tests/test_main.cpp ${ARGN} qm_platform_drawing
              Qt6::Widgets)
  if(TARGET ${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# qm_core_test(NAME DIR LINKS...): a test program with the shared main that sets up a
# QCoreApplication, for code that links no GUI library.
function(qm_core_test name dir)
  qm_add_test(${name} ${dir} ${CMAKE_SOURCE_DIR}/tests/test_core_main.cpp ${ARGN})
  if(TARGET ${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
