#include "parallel_cleaning.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "frame_batch.h"
#include "frame_cleaner.h"

namespace quillane::cli {
namespace {

std::string mebibytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; }

// What one batch in flight holds: its pictures, and the rows that clean them.
struct BatchSlot {
    BatchSlot(const StreamFormat& format, const FilterSettings& settings, const RowFunctions& rowFunctions,
              FieldsChoice fields)
        : batch(format), cleaner(format, settings, rowFunctions, fields) {}

    FrameBatch batch;
    FrameCleaner cleaner;
};

// Batches are read in turn, cleaned side by side and written in turn, at
// most one in flight per slot. Batches leave in the order they came, so
// while batch n is read the one n slots before it is out and its slot free.
class OrderedCleaning {
public:
    OrderedCleaning(FrameReader& reader, OutputFile& output, const FilterSettings& settings,
                    const RowFunctions& rowFunctions, FieldsChoice fields, Progress& progress, std::size_t slots)
        : reader_(reader),
          output_(output),
          settings_(settings),
          rowFunctions_(rowFunctions),
          fields_(fields),
          progress_(progress),
          slots_(slots) {}

    void run() {
        // A slot that cannot be had ends the pass once the batches before it
        // are out; the next pass goes on with the slots there are.
        for (std::size_t inFlight = slots_.size(); inFlight > 0; inFlight = shortOfSlots_ ? made_ : 0) {
            shortOfSlots_ = false;
            const auto reading = tbb::make_filter<void, BatchSlot*>(
                tbb::filter_mode::serial_in_order, [&](tbb::flow_control& control) { return read(control, inFlight); });
            const auto cleaning = tbb::make_filter<BatchSlot*, BatchSlot*>(tbb::filter_mode::parallel, [&](BatchSlot* slot) {
                slot->batch.clean(slot->cleaner, reader_);
                return slot;
            });
            const auto writing =
                tbb::make_filter<BatchSlot*, void>(tbb::filter_mode::serial_in_order, [&](BatchSlot* slot) { write(*slot); });
            tbb::parallel_pipeline(inFlight, reading & cleaning & writing);
        }
        // Every frame read before a read failure is out by now.
        if (readFailure_) std::rethrow_exception(readFailure_);
    }

private:
    BatchSlot* read(tbb::flow_control& control, std::size_t inFlight) {
        BatchSlot* slot = readFailure_ ? nullptr : slotFor(nextRead_ % inFlight);
        if (slot == nullptr || !slot->batch.fill(reader_, readFailure_)) {
            control.stop();
            return nullptr;
        }
        ++nextRead_;
        return slot;
    }

    // The slot, made if need be once a frame is there to fill it; null when
    // there is none or the slot cannot be had.
    BatchSlot* slotFor(std::size_t index) {
        std::unique_ptr<BatchSlot>& slot = slots_[index];
        if (slot) return slot.get();
        try {
            if (reader_.atEnd()) return nullptr;
        } catch (...) {
            readFailure_ = std::current_exception();
            return nullptr;
        }
        const StreamFormat& format = reader_.format();
        try {
            slot = std::make_unique<BatchSlot>(format, settings_, rowFunctions_, fields_);
        } catch (const std::bad_alloc&) {
        } catch (const RunError&) {
        }
        if (slot) {
            ++made_;
            return slot.get();
        }
        if (made_ == 0)
            throw RunError{"not enough memory for the " + mebibytes(bytesPerWorker(format)) + " of buffers that cleaning " +
                           std::to_string(format.width) + "x" + std::to_string(format.height) + " frames needs"};
        shortOfSlots_ = true;
        return nullptr;
    }

    void write(BatchSlot& slot) {
        const std::span<iovec> pieces = slot.batch.gatherOutput();
        output_.write(pieces.data(), pieces.size());
        slot.batch.release(reader_);
        for (std::size_t i = 0; i < slot.batch.size(); ++i) progress_.frameDone();
        progress_.addFieldFrames(slot.batch.fieldFrames());
    }

    FrameReader& reader_;
    OutputFile& output_;
    const FilterSettings& settings_;
    const RowFunctions& rowFunctions_;
    const FieldsChoice fields_;
    Progress& progress_;
    std::vector<std::unique_ptr<BatchSlot>> slots_;  // made in order, as the first frames for them arrive
    std::size_t made_ = 0;
    std::uint64_t nextRead_ = 0;
    bool shortOfSlots_ = false;
    std::exception_ptr readFailure_;
};

// The pictures of one batch.
std::uint64_t batchBytes(const StreamFormat& format) {
    return std::uint64_t{FrameBatch::framesFor(format.frameBytes)} * format.frameBytes;
}

}  // namespace

std::uint64_t bytesPerWorker(const StreamFormat& format) {
    const std::uint64_t pictures = batchBytes(format);
    const std::uint64_t scratch = FrameCleaner::workingBytes(format);
    return scratch > std::numeric_limits<std::uint64_t>::max() - pictures ? std::numeric_limits<std::uint64_t>::max()
                                                                         : pictures + scratch;
}

unsigned affordableWorkers(const StreamFormat& format, unsigned threads) {
    const std::uint64_t each = std::max<std::uint64_t>(1, bytesPerWorker(format));
    const std::uint64_t affordable = std::max<std::uint64_t>(1, kWorkerMemoryBudget / each);
    return static_cast<unsigned>(std::min<std::uint64_t>(threads, affordable));
}

bool sparesAffordable(const StreamFormat& format, unsigned workers) {
    return workers >= 2 && bytesPerWorker(format) <= kWorkerMemoryBudget / (workers + 1);
}

void cleanStream(FrameReader& reader, OutputFile& output, const FilterSettings& settings, const RowFunctions& rowFunctions,
                 FieldsChoice fields, unsigned threads, Progress& progress) {
    output.write(reader.format().header.data(), reader.format().header.size());
    if (reader.atEnd()) return;  // no frame: no worker, nothing to allocate for
    // More workers than processors would only take turns.
    const auto processors = static_cast<unsigned>(std::max(1, tbb::info::default_concurrency()));
    const unsigned workers = affordableWorkers(reader.format(), std::min(threads, processors));
    OrderedCleaning cleaning(reader, output, settings, rowFunctions, fields, progress,
                             std::size_t{workers} + (sparesAffordable(reader.format(), workers) ? 1 : 0));
    // The workers end with the run, also on a failure, so that no thread outlives it.
    struct WorkersJoined {
        tbb::task_scheduler_handle scheduler{tbb::attach{}};
        ~WorkersJoined() { tbb::finalize(scheduler, std::nothrow); }
    } joined;
    tbb::task_arena(static_cast<int>(workers)).execute([&] { cleaning.run(); });
}

}  // namespace quillane::cli
