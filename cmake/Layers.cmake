# Precompiled Qt headers (cmake/pch/), made once each by a target of their
# own and reused by every layer built on Qt Widgets and by every test:
# parsing the same few dozen Qt headers (all of Qt Core, in a test) again
# for each of several hundred files was most of a build's time on two cores.
option(QVX_PCH "Precompile the Qt headers the program's files include" ON)
if(QVX_PCH)
  add_library(qvx_pch_widgets OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(qvx_pch_widgets PRIVATE Qt6::Widgets)
  target_precompile_headers(qvx_pch_widgets PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/widgets.h)
  add_library(qvx_pch_test OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(qvx_pch_test PRIVATE Qt6::Widgets Qt6::Test)
  target_precompile_headers(qvx_pch_test PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/test.h)
  # Qt Test defines each target's own folders for QFINDTESTDATA, which no
  # test uses; left defined they would make the one header fit no test.
  set(QVX_TEST_PCH_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  target_compile_options(qvx_pch_test PRIVATE ${QVX_TEST_PCH_OPTIONS})
endif()

# A target's collected moc output is small, or empty where its files
# include their own: loading the large precompiled header for it would cost
# more than it saves.
function(qvx_moc_without_pch target)
  get_target_property(dir ${target} BINARY_DIR)
  set_source_files_properties(${dir}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# qvx_layer(<target> DIR <folder> [LINKS <targets...>])
# One library per folder; every .cpp/.h below the folder belongs to it.
# Static, but shared in the sanitizer build (see the top CMakeLists.txt).
function(qvx_layer target)
  cmake_parse_arguments(L "" "DIR" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${L_DIR}/*.cpp ${L_DIR}/*.h ${L_DIR}/*.qrc)
  if(NOT srcs)
    # An empty layer still exists so that the layers above can link it.
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} ${QVX_LAYER_TYPE} ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # A layer on Qt Widgets, directly or through a layer below, shares the
  # widgets' precompiled headers; one on Qt Core alone has no use for them.
  set(on_widgets FALSE)
  foreach(link ${L_LINKS})
    if(link STREQUAL "Qt6::Widgets")
      set(on_widgets TRUE)
    elseif(TARGET ${link})
      get_target_property(below ${link} QVX_ON_WIDGETS)
      if(below)
        set(on_widgets TRUE)
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES QVX_ON_WIDGETS ${on_widgets})
  if(on_widgets AND QVX_PCH)
    target_precompile_headers(${target} REUSE_FROM qvx_pch_widgets)
    qvx_moc_without_pch(${target})
  endif()
endfunction()

# qvx_test(<name> [PACED] SOURCES <files...> LINKS <targets...>)
# PACED: a test whose time goes on waiting for a typist's pace, a printer or
# another program (window managers, input methods, LibreOffice), not on the
# program's code. The sanitizer build neither builds nor runs it: the normal
# build runs it, and the sanitizers' time goes to the tests of memory and
# threads.
function(qvx_test name)
  cmake_parse_arguments(T "PACED" "" "SOURCES;LINKS;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # The tests' one notation of typed keys (tests/support/KeyNotation.h), and
  # the process-wide choices TestMain.h makes as the program's main does.
  target_link_libraries(${name} PRIVATE Qt6::Test qvx_keynotation qvx_platform_process ${T_LINKS})
  # TestMain.h, the main of every test with windows.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    QVX_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QVX_SCHEMA_SQL="${CMAKE_SOURCE_DIR}/tools/schema.sql")
  if(QVX_PCH)
    target_precompile_headers(${name} REUSE_FROM qvx_pch_test)
    target_compile_options(${name} PRIVATE ${QVX_TEST_PCH_OPTIONS})
    qvx_moc_without_pch(${name})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 300)
  if(T_PACED AND QVX_SANITIZE)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    set_tests_properties(${name} PROPERTIES DISABLED TRUE)
  endif()
endfunction()

# A test whose windows are placed larger than the offscreen platform's own
# 800x800 screen runs on a desktop-sized one: a window is kept on its screen.
function(qvx_test_on_desktop_screen name)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/fixtures/screens/desktop.json;LC_ALL=C.UTF-8")
endfunction()

# qvx_typist_test(<name>...): tests that type through a private X server (or
# a Wayland desktop) at a typist's pace, or wait for a window manager to
# place windows and give them the keyboard. One of them at a time, so that no two typists load the machine
# each is paced against; beside them the other tests run on the other cores,
# which is no more load than the busy loops the typists are tested beside.
# They start first (the highest cost): their waits, not the processor, make
# up most of a run's time on a machine of few cores.
function(qvx_typist_test)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK typist COST 1000)
endfunction()
