// Each row function the product ships, alone, per path, on one row of a
// 1080p frame (1920 samples, in L1). Before timing, each is run beside its
// portable twin on the same random rows of any 16-bit values: a path whose
// output differs is reported as an error instead of a time.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_frame.h"
#include "instruction_sets.h"
#include "isa_choice.h"
#include "scratch_row.h"

namespace {

using namespace quillane;

constexpr std::size_t kSamples = 1920;

// The rows a row function reads (three neighbours, a luma or smoothed row,
// frame bytes) and writes.
struct Rows {
    test::ScratchRow up{kSamples}, centre{kSamples}, down{kSamples}, luma{kSamples}, outA{kSamples}, outB{kSamples};
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(2 * kSamples + 1);
    std::vector<std::uint8_t> nextFrameRow = std::vector<std::uint8_t>(2 * kSamples);  // what loading ahead reads

    // Samples from -range to range - 1.
    Rows(std::uint32_t seed, int range) {
        std::mt19937 rng(seed);
        for (test::ScratchRow* row : {&up, &centre, &down, &luma})
            for (std::int16_t* s = row->begin(); s != row->end(); ++s)
                *s = static_cast<std::int16_t>(static_cast<int>(rng() % (2u * range)) - range);
        for (auto& b : frame) b = static_cast<std::uint8_t>(rng());
        for (auto& b : nextFrameRow) b = static_cast<std::uint8_t>(rng());
    }
    bool sameOutputs(const Rows& other) const {
        return outA == other.outA && outB == other.outB && frame == other.frame;
    }
    std::uint8_t* frameRow() { return frame.data() + 1; }
};

using RowCall = std::function<void(const RowFunctions&, Rows&)>;

struct NamedRow {
    std::string name;
    RowCall call;
};

std::vector<NamedRow> shippedRows() {
    const char* const kinds[] = {"binomial", "box", "cross"};
    const char* const shown[] = {"smoothed", "detail", "refined", "cored", "scaled", "output"};
    std::vector<NamedRow> rows;
    for (bool planar : {false, true}) {
        const std::string layout = planar ? "planar" : "packed";
        auto frameRows = [planar](const RowFunctions& k) -> const RowFunctions::FrameRows& {
            return planar ? k.planar : k.packed;
        };
        rows.push_back({"loadLuma/" + layout, [=](const RowFunctions& k, Rows& r) {
                            frameRows(k).loadLuma(r.frameRow(), r.outA.data(), kSamples);
                        }});
        // Every stage past the detail keeps both rows: one function serves them all.
        for (int kind = 0; kind < 3; ++kind)
            for (int end : {0, 1, RowFunctions::kShownStages - 1})
                rows.push_back({std::string("smoothToDetail/") + kinds[kind] + "/" + (end < 2 ? shown[end] : "kept") +
                                    "/" + layout,
                                [=](const RowFunctions& k, Rows& r) {
                                    frameRows(k).smoothToDetail[kind][end](r.up.data(), r.centre.data(), r.down.data(),
                                                                           r.outA.data(), r.outB.data(), r.frameRow(),
                                                                           kSamples);
                                }});
        for (int end = 2; end < RowFunctions::kShownStages; ++end)
            rows.push_back({std::string("detailToFrame/") + shown[end] + "/" + layout,
                            [=](const RowFunctions& k, Rows& r) {
                                frameRows(k).detailToFrame[end](r.up.data(), r.centre.data(), r.down.data(),
                                                                r.luma.data(), r.frameRow(), LumaAhead{}, r.frameRow(),
                                                                kSamples, 4, 11);
                            }});
        // The output row as the row pass runs it where the path loads ahead.
        rows.push_back({"detailToFrame/output/loadingAhead/" + layout, [=](const RowFunctions& k, Rows& r) {
                            const int output = RowFunctions::kShownStages - 1;
                            const LumaAhead ahead{r.nextFrameRow.data(), r.outA.data()};
                            frameRows(k).detailToFrame[output](r.up.data(), r.centre.data(), r.down.data(),
                                                               r.luma.data(), r.frameRow(), ahead,
                                                               r.nextFrameRow.data(), kSamples, 4, 11);
                        }});
    }
    return rows;
}

void rowBench(benchmark::State& state, const RowCall& call, Isa isa) {
    const RowFunctions& rowFunctions = rowFunctionsFor(isa);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Rows mine(seed, 32768), twin(seed, 32768);
        call(rowFunctions, mine);
        call(rowFunctionsFor(Isa::Scalar), twin);
        if (!mine.sameOutputs(twin)) return state.SkipWithError("differs from its portable twin");
    }
    // Timed on the range of the detail, which every input row of the pass stays within or near.
    Rows rows(7, 256);
    for (auto _ : state) {
        call(rowFunctions, rows);
        benchmark::ClobberMemory();
    }
    quillane::bench::setRates(state, kSamples);
}

const bool registered = [] {
    for (const NamedRow& row : shippedRows())
        for (Isa isa : availableIsas()) {
            const std::string name = "row/" + row.name + "/" + std::string(isaName(isa));
            benchmark::RegisterBenchmark(name.c_str(), rowBench, row.call, isa)->Unit(benchmark::kNanosecond);
        }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
