#pragma once
// How the programs ask the C library's allocator to behave, called once at
// start before any thread is made (glibc; elsewhere it does nothing).
//
// - Pictures of a frame's size are made and freed for every frame: freed
//   memory is kept for the next one rather than handed back to the system
//   and faulted in fresh each time. The frame cache's budget still bounds
//   what is held.
// - Two arenas for the whole process: with one per thread, what a worker
//   frees stays in its own arena, and a build on several threads held about
//   as much again as it used (a 100 000-frame GIF: 276 MB against 163 MB).

namespace pelko {

void tuneAllocator();

}  // namespace pelko
