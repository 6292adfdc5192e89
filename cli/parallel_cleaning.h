#pragma once

#include <cstddef>
#include <cstdint>

#include "file_io.h"
#include "filter_settings.h"
#include "frame_reader.h"
#include "instruction_sets.h"
#include "progress.h"

namespace quillane::cli {

// What all workers may hold together: pictures and working rows.
inline constexpr std::uint64_t kWorkerMemoryBudget = std::uint64_t{1} << 30;

// The bytes one worker holds for this format: a batch of pictures and its cleaner's scratch.
std::uint64_t bytesPerWorker(const StreamFormat& format);

// How many of `threads` workers the budget allows for this format: at least one.
unsigned affordableWorkers(const StreamFormat& format, unsigned threads);

// Whether each of `workers` workers may also hold a spare batch, to go on
// with while a finished one waits for its turn: not for one worker alone.
bool sparesAffordable(const StreamFormat& format, unsigned workers);

// Cleans every frame of the stream on up to `threads` workers (the calling
// thread and more), and writes the stream to output in input order, header
// and FRAME lines unchanged. Each worker takes a batch of frames and cleans it
// with its own buffers, made when its first batch arrives; batches are
// written in turn, and a worker whose batch waits for its turn goes on with
// its spare. A worker whose buffers cannot be had sits out, unless none has
// them. The output is the same for every thread count. Throws RunError.
void cleanStream(FrameReader& reader, OutputFile& output, const FilterSettings& settings, const RowFunctions& rowFunctions,
                 unsigned threads, Progress& progress);

}  // namespace quillane::cli
