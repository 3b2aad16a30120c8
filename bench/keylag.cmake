# How far the boxes lag behind typing with an accessibility client listening,
# the program beside a bare Qt program (qvx_bareqt) with the same widget;
# made of the tests' typing harness, so built with the tests.
if(TARGET qvx_a11ysession)
  qvx_bench(bench_keylag SOURCES bench_keylag.cpp LINKS qvx_commands qvx_testsupport qvx_a11ysession)
  add_dependencies(bench_keylag qvx_bareqt)
  target_compile_definitions(bench_keylag PRIVATE QVX_BARE_QT="$<TARGET_FILE:qvx_bareqt>")
endif()
