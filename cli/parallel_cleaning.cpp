#include "parallel_cleaning.h"

#include <sys/uio.h>

#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "frame_batch.h"
#include "frame_cleaner.h"

namespace quillane::cli {
namespace {

std::string mebibytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; }

// A batch on its way from input to output.
struct BatchSlot {
    explicit BatchSlot(const StreamFormat& format) : batch(format) {}

    FrameBatch batch;
    std::span<iovec> output;  // its pieces, once cleaned
    std::uint64_t number = 0;
    bool waiting = false;  // cleaned, and not yet written
};

// A worker's buffers, made on its first batch: a cleaner and one or two
// slots. With two, a worker whose batch is done before its turn goes on with
// the next instead of idling while a slower one finishes.
struct WorkerBuffers {
    WorkerBuffers(const StreamFormat& format, const FilterSettings& settings, const RowFunctions& rowFunctions, bool spare)
        : cleaner(format, settings, rowFunctions) {
        slots[0].emplace(format);
        if (!spare) return;
        try {
            slots[1].emplace(format);
        } catch (const std::bad_alloc&) {
            // one slot still does the work
        }
    }

    FrameCleaner cleaner;
    std::optional<BatchSlot> slots[2];
};

// Reads take turns under one lock, which numbers the batches. A cleaned batch
// is handed in and written in number order by whichever worker hands in the
// one next due; the others go on meanwhile. A batch stays in one core's
// caches from input to output.
class OrderedWorkers {
public:
    OrderedWorkers(FrameReader& reader, OutputFile& output, const FilterSettings& settings, const RowFunctions& rowFunctions,
                   Progress& progress, unsigned workers, bool spares)
        : reader_(reader),
          output_(output),
          settings_(settings),
          rowFunctions_(rowFunctions),
          progress_(progress),
          spares_(spares),
          due_(2 * std::size_t{workers}, nullptr) {}

    void work() {
        std::optional<WorkerBuffers> buffers;
        try {
            std::exception_ptr readFailure;
            for (BatchSlot* slot; (slot = take(buffers, readFailure)) != nullptr;) {
                FrameBatch& batch = slot->batch;
                batch.clean(buffers->cleaner, reader_);
                slot->output = batch.gatherOutput();
                handIn(*slot);
                if (readFailure) {
                    awaitAllWritten(*buffers);  // the frames before the failure go out first
                    std::rethrow_exception(readFailure);
                }
            }
        } catch (...) {
            fail(std::current_exception());
        }
        if (buffers) awaitAllWritten(*buffers);
    }

    // The first failure of any worker, rethrown once all have stopped.
    void rethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    // A slot with the next batch read into it, the buffers made first if need
    // be; null when there is no more work for this worker. After a read
    // failure the batch holds the frames before it, perhaps none.
    BatchSlot* take(std::optional<WorkerBuffers>& buffers, std::exception_ptr& readFailure) {
        BatchSlot* slot = buffers ? freeSlot(*buffers) : nullptr;
        if (buffers && slot == nullptr) return nullptr;
        std::lock_guard lock(readMutex_);
        if (ended_ || stopped()) return nullptr;
        if (!buffers) {
            if (!makeBuffers(buffers)) return nullptr;
            slot = &*buffers->slots[0];
        }
        if (!slot->batch.fill(reader_, readFailure) || readFailure) ended_ = true;
        // A failure takes its turn too, even with no frame before it, so
        // that every frame read before it goes out first.
        if (slot->batch.size() == 0 && !readFailure) return nullptr;
        slot->number = nextRead_++;
        return slot;
    }

    // One of the worker's slots that holds nothing waiting, once there is
    // one; null after a failure.
    BatchSlot* freeSlot(WorkerBuffers& buffers) {
        std::unique_lock lock(writeMutex_);
        for (;;) {
            if (failure_) return nullptr;
            for (auto& slot : buffers.slots)
                if (slot && !slot->waiting) return &*slot;
            turn_.wait(lock);
        }
    }

    // Called under the read lock, so the workers that have buffers are counted exactly.
    bool makeBuffers(std::optional<WorkerBuffers>& buffers) {
        if (reader_.atEnd()) {
            ended_ = true;  // no frame came: nothing to allocate for
            return false;
        }
        const StreamFormat& format = reader_.format();
        try {
            buffers.emplace(format, settings_, rowFunctions_, spares_);
        } catch (const std::bad_alloc&) {
            buffers.reset();
        } catch (const RunError&) {
            buffers.reset();
        }
        if (buffers) {
            ++equipped_;
            return true;
        }
        if (equipped_ > 0) return false;  // the others carry on without this one
        throw RunError{"not enough memory for the " + mebibytes(bytesPerWorker(format)) + " of buffers that cleaning " +
                       std::to_string(format.width) + "x" + std::to_string(format.height) + " frames needs"};
    }

    // Leaves the slot to be written in turn, and writes it and every batch
    // due after it if no other worker is writing. At most two slots a worker
    // wait, so the numbers waiting fit due_ without two sharing a place.
    void handIn(BatchSlot& slot) {
        std::unique_lock lock(writeMutex_);
        slot.waiting = true;
        due_[slot.number % due_.size()] = &slot;
        if (writing_) return;  // the worker writing takes it in turn
        writing_ = true;
        std::exception_ptr error;
        for (BatchSlot* next; !failure_ && (next = due_[nextWrite_ % due_.size()]) != nullptr;) {
            lock.unlock();
            // Only the writing worker writes, so the output needs no lock of its own.
            try {
                output_.write(next->output.data(), next->output.size());
                next->batch.release(reader_);
                for (std::size_t i = 0; i < next->batch.size(); ++i) progress_.frameDone();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error) {
                if (!failure_) failure_ = error;
                break;
            }
            due_[nextWrite_ % due_.size()] = nullptr;
            next->waiting = false;
            ++nextWrite_;
            turn_.notify_all();  // a slot is free
        }
        writing_ = false;
        lock.unlock();
        turn_.notify_all();
    }

    // A worker's slots must outlive the writes of their batches, which
    // another worker may be doing; after a failure no more are written once
    // the one under way is done.
    void awaitAllWritten(const WorkerBuffers& buffers) {
        std::unique_lock lock(writeMutex_);
        turn_.wait(lock, [&] {
            if (failure_) return !writing_;
            for (const auto& slot : buffers.slots)
                if (slot && slot->waiting) return false;
            return true;
        });
    }

    void fail(std::exception_ptr error) {
        {
            std::lock_guard lock(writeMutex_);
            if (!failure_) failure_ = error;
        }
        turn_.notify_all();
    }

    bool stopped() {
        std::lock_guard lock(writeMutex_);
        return static_cast<bool>(failure_);
    }

    FrameReader& reader_;
    OutputFile& output_;
    const FilterSettings& settings_;
    const RowFunctions& rowFunctions_;
    Progress& progress_;
    const bool spares_;
    std::mutex readMutex_, writeMutex_;
    std::condition_variable turn_;
    std::vector<BatchSlot*> due_;  // the slots waiting to be written, by number
    std::uint64_t nextRead_ = 0, nextWrite_ = 0;
    unsigned equipped_ = 0;
    bool ended_ = false, writing_ = false;
    std::exception_ptr failure_;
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
    const std::uint64_t each = bytesPerWorker(format), spare = batchBytes(format);
    if (workers < 2 || each > std::numeric_limits<std::uint64_t>::max() - spare) return false;
    return each + spare <= kWorkerMemoryBudget / workers;
}

void cleanStream(FrameReader& reader, OutputFile& output, const FilterSettings& settings, const RowFunctions& rowFunctions,
                 unsigned threads, Progress& progress) {
    output.write(reader.format().header.data(), reader.format().header.size());
    const unsigned count = affordableWorkers(reader.format(), threads);
    OrderedWorkers workers(reader, output, settings, rowFunctions, progress, count, sparesAffordable(reader.format(), count));
    {
        // The calling thread is the last worker; jthreads join on the way out.
        std::vector<std::jthread> others;
        for (unsigned i = 1; i < count; ++i) others.emplace_back([&] { workers.work(); });
        workers.work();
    }
    workers.rethrowFailure();
}

}  // namespace quillane::cli
