# The form designer: 300 selected items dragged by the mouse, each move
# until the canvas has repainted, beside the same moves and painting written
# directly on the layout and the page painter.
qvx_bench(bench_designer SOURCES bench_designer.cpp bench_support.cpp bench_support.h
          LINKS qvx_platform_report)
