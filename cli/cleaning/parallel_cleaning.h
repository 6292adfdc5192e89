#pragma once

#include <cstddef>
#include <cstdint>

#include "fields.h"
#include "output_file.h"
#include "filter_settings.h"
#include "frame_reader.h"
#include "instruction_sets.h"
#include "progress.h"

namespace quillane::cli {

// What the batches in flight may hold together: pictures and working rows.
inline constexpr std::uint64_t kWorkerMemoryBudget = std::uint64_t{1} << 30;

// The bytes one batch in flight holds for this format: its pictures and its cleaner's scratch.
std::uint64_t bytesPerWorker(const StreamFormat& format);

// How many of `threads` workers the budget allows for this format: at least one.
unsigned affordableWorkers(const StreamFormat& format, unsigned threads);

// Whether a batch more than `workers` may be in flight, so that the workers
// go on while a finished batch waits for its turn: not for one worker alone.
bool sparesAffordable(const StreamFormat& format, unsigned workers);

// Cleans every frame of the stream on up to `threads` workers (no more than
// the processors), and writes the stream to output in input order, header
// and FRAME lines unchanged: batches are read in turn, cleaned side by side
// and written in turn. A batch and its cleaner are made when the first frame
// for them arrives; when one cannot be had the batches already made go on
// alone, unless there are none. The output is the same for every thread
// count. Throws RunError; a read failure once the frames before it are out.
void cleanStream(FrameReader& reader, OutputFile& output, const FilterSettings& settings, const RowFunctions& rowFunctions,
                 FieldsChoice fields, unsigned threads, Progress& progress);

}  // namespace quillane::cli
