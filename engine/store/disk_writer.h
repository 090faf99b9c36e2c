// The disk writer: one thread that does every durable write of the game (the player store's
// saves, the event log's batches), so no frame waits on the disk. The main thread hands a job
// over and goes on; jobs run one after another in the order they were handed over.
//
// Jobs must not write to the debug log, which belongs to the main thread: they hand their
// lines to Report, and the main thread prints them at the end of the next frame (or in Drain).
#pragma once
#include <functional>
#include <string>

#include "engine/core/log.h"

namespace eng::DiskWriter {

// Main thread: runs `job` on the writer thread after every job handed over before it.
void Post(std::function<void()> job);
// Main thread: waits until every job handed over so far has run, then prints their lines.
void Drain();
// Writer thread: a line for the main thread's debug log.
void Report(log::Level level, std::string line);
// Main thread: prints the lines reported so far (also done at the end of every frame).
void DeliverReports();

}  // namespace eng::DiskWriter
