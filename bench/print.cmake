# The slip-list print of 1,000 pages handed to a printer of a private CUPS
# scheduler, beside Qt's own printer painting the same pages to it.
qvx_bench(bench_print SOURCES bench_print.cpp bench_support.cpp bench_support.h
          LINKS qvx_printing qvx_testsupport qvx_privatecups Qt6::PrintSupport)
target_compile_definitions(bench_print PRIVATE QVX_SAMPLES="${CMAKE_SOURCE_DIR}/samples")
