#pragma once

// The process-wide choices of the program, made once at the start of main,
// before anything else runs, where a reader sees them. Whatever stands in for
// main (the tests' QVX_TEST_MAIN and own mains, the benchmarks' mains) makes
// them alike, so that what it runs behaves and takes its time as in the
// program:
// - the C library reads the time zone once (TZ ":/etc/localtime" unless TZ is
//   set): without TZ it looks at the zone file again for every local time it
//   converts, and a slip list converts several per slip;
// - the heap serves blocks up to 32 MB itself and keeps up to 64 MB of it
//   free: the PDF writer takes buffers of several megabytes for every page it
//   finishes and frees them again, which by default the C library maps from
//   the system or, once it has adapted, hands back at the top of its heap and
//   takes again, touching fresh zeroed pages each time (three system calls a
//   page on a long list). The price is that much memory kept for the
//   program's next use.
namespace process {

void prepare();

} // namespace process
