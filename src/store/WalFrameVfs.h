#pragma once

// Makes SQLite's file system, from the first call on, one with a single change: the frames
// that a commit adds to the write-ahead log, which SQLite writes as two writes each (a
// 24-byte header, then the page), go to the file together in one write (up to 128 KiB at
// once). A commit with the lighter sync is nothing but these writes, and a system call costs
// more than the copy of a few pages.
void useWalFrameVfs();
