# Helpers that keep the per-folder build files short: every module is a static
# library made of the .cpp files of its folder, every test folder one GoogleTest
# executable labelled after its top folder.
include(GoogleTest)

# charmaker_module(NAME DIR [DEPS ...]) -> static library NAME from DIR/*.cpp
function(charmaker_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

function(_charmaker_test_exe target labels)
  set(srcs ${ARGN})
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${CHARMAKER_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    CHARMAKER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CHARMAKER_BINARY_DIR="${PROJECT_BINARY_DIR}")
  list(GET labels 0 first_label)
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${first_label}
    TEST_LIST ${target}_TESTS
    DISCOVERY_TIMEOUT 120)
  # The discovered tests can carry one label through PROPERTIES; a second one is
  # set at test time, after the discovered list is known.
  list(LENGTH labels n_labels)
  if(n_labels GREATER 1)
    set(extra "${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake")
    file(WRITE "${extra}"
      "if(DEFINED ${target}_TESTS)\n  foreach(t IN LISTS ${target}_TESTS)\n    set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${labels}\")\n  endforeach()\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${extra}")
  endif()
endfunction()

# charmaker_tests(TARGET LABEL DIR [DEPS ...]) -> GoogleTest executable TARGET from
# DIR/*.cpp, its tests labelled LABEL. Files named *_tsan.cpp go into TARGET_tsan,
# labelled LABEL and tsan: the ThreadSanitizer build runs those.
function(charmaker_tests target label dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(plain)
  set(threaded)
  foreach(f ${all})
    if(f MATCHES "_tsan\\.cpp$")
      list(APPEND threaded ${f})
    else()
      list(APPEND plain ${f})
    endif()
  endforeach()
  set(CHARMAKER_TEST_DEPS ${ARGN})
  if(plain AND NOT CHARMAKER_TSAN)
    _charmaker_test_exe(${target} "${label}" ${plain})
  endif()
  if(threaded)
    _charmaker_test_exe(${target}_tsan "${label};tsan" ${threaded})
    if(NOT TARGET tsan_tests)
      add_custom_target(tsan_tests)
    endif()
    add_dependencies(tsan_tests ${target}_tsan)
  endif()
endfunction()
