#pragma once

// Makes SQLite's file system, from the first call on, one with a single change: each frame
// of a write-ahead log, which SQLite writes as two adjacent writes (its 24-byte header, then
// its page), goes to the file in one write. A commit with the lighter sync is nothing but
// these writes, and a system call costs more than the copy of a page.
void useWalFrameVfs();
