# The form designer: 300 selected items dragged by the mouse, each move
# until the canvas has repainted, and the 266 items of a list form pasted
# ten times, each paste until the canvas has repainted; each beside the same
# work written directly on the layout and the page painter.
qvx_bench(bench_designer SOURCES bench_designer.cpp bench_support.cpp bench_support.h
          LINKS qvx_platform_report)
