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

// A worker's buffers, made on its first batch.
struct WorkerBuffers {
    WorkerBuffers(const StreamFormat& format, const FilterSettings& settings, const Kernels& kernels)
        : batch(FrameBatch::framesFor(format.frameBytes), format.frameBytes, cleanedBytes(format)),
          cleaner(format, settings, kernels),
          output(3 * FrameBatch::framesFor(format.frameBytes)) {}

    FrameBatch batch;
    FrameCleaner cleaner;
    std::vector<iovec> output;  // a batch's pieces in order, for one gathering write
};

// Reads take turns under one lock, which numbers the batches; writes wait
// for their number, which keeps input order. A batch stays in one core's
// caches from input to output.
class OrderedWorkers {
public:
    OrderedWorkers(FrameReader& reader, OutputFile& output, const FilterSettings& settings, const Kernels& kernels,
                   Progress& progress)
        : reader_(reader), output_(output), settings_(settings), kernels_(kernels), progress_(progress) {}

    void work() {
        std::optional<WorkerBuffers> buffers;
        try {
            std::exception_ptr readFailure;
            for (std::uint64_t number; take(buffers, number, readFailure);) {
                FrameBatch& batch = buffers->batch;
                batch.fetch(reader_);
                std::size_t pieces = 0;
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    buffers->cleaner.clean(batch.picture(i));
                    pieces += batch.frameOutput(i, buffers->output.data() + pieces);
                }
                write(batch, buffers->output.data(), pieces, number);
                if (readFailure) std::rethrow_exception(readFailure);
            }
        } catch (...) {
            fail(std::current_exception());
        }
    }

    // The first failure of any worker, rethrown once all have stopped.
    void rethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    // The next batch, read into this worker's buffers, which are made first
    // if need be; false when there is no more work for this worker.
    bool take(std::optional<WorkerBuffers>& buffers, std::uint64_t& number, std::exception_ptr& readFailure) {
        std::lock_guard lock(readMutex_);
        if (ended_ || stopped()) return false;
        if (!buffers && !makeBuffers(buffers)) return false;
        if (!buffers->batch.fill(reader_, readFailure) || readFailure) ended_ = true;
        if (buffers->batch.size() == 0) {
            if (readFailure) std::rethrow_exception(readFailure);
            return false;
        }
        number = nextRead_++;
        return true;
    }

    // Called under the read lock, so the workers that have buffers are counted exactly.
    bool makeBuffers(std::optional<WorkerBuffers>& buffers) {
        if (reader_.atEnd()) {
            ended_ = true;  // no frame came: nothing to allocate for
            return false;
        }
        const StreamFormat& format = reader_.format();
        try {
            buffers.emplace(format, settings_, kernels_);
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

    void write(const FrameBatch& batch, const iovec* pieces, std::size_t count, std::uint64_t number) {
        {
            std::unique_lock lock(writeMutex_);
            turn_.wait(lock, [&] { return nextWrite_ == number || failure_; });
            if (failure_) return;
        }
        // Only the holder of the turn writes, so the output needs no lock of its own.
        output_.write(pieces, count);
        batch.release(reader_);
        for (std::size_t i = 0; i < batch.size(); ++i) progress_.frameDone();
        {
            std::lock_guard lock(writeMutex_);
            ++nextWrite_;
        }
        turn_.notify_all();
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
    const Kernels& kernels_;
    Progress& progress_;
    std::mutex readMutex_, writeMutex_;
    std::condition_variable turn_;
    std::uint64_t nextRead_ = 0, nextWrite_ = 0;
    unsigned equipped_ = 0;
    bool ended_ = false;
    std::exception_ptr failure_;
};

}  // namespace

std::uint64_t bytesPerWorker(const StreamFormat& format) {
    const std::uint64_t pictures = std::uint64_t{FrameBatch::framesFor(format.frameBytes)} * format.frameBytes;
    const std::uint64_t scratch = FrameCleaner::workingBytes(format);
    return scratch > std::numeric_limits<std::uint64_t>::max() - pictures ? std::numeric_limits<std::uint64_t>::max()
                                                                         : pictures + scratch;
}

unsigned affordableWorkers(const StreamFormat& format, unsigned threads) {
    const std::uint64_t each = std::max<std::uint64_t>(1, bytesPerWorker(format));
    const std::uint64_t affordable = std::max<std::uint64_t>(1, kWorkerMemoryBudget / each);
    return static_cast<unsigned>(std::min<std::uint64_t>(threads, affordable));
}

void cleanStream(FrameReader& reader, OutputFile& output, const FilterSettings& settings, const Kernels& kernels,
                 unsigned threads, Progress& progress) {
    output.write(reader.format().header.data(), reader.format().header.size());
    OrderedWorkers workers(reader, output, settings, kernels, progress);
    {
        // The calling thread is the last worker; jthreads join on the way out.
        std::vector<std::jthread> others;
        const unsigned count = affordableWorkers(reader.format(), threads);
        for (unsigned i = 1; i < count; ++i) others.emplace_back([&] { workers.work(); });
        workers.work();
    }
    workers.rethrowFailure();
}

}  // namespace quillane::cli
