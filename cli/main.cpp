/*
 * Runs the command: parses the arguments, answers --help or --version, refuses an unavailable
 * --isa or a terminal stream, then cleans a stream or writes a preview sheet. Failures that end
 * the run arrive as exceptions, and main turns each into one stderr line and an exit status; a
 * RunError marked setting gets the usage status and the --help hint, and a quiet one exits with no
 * message.
 */
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "input_file.h"
#include "output_file.h"
#include "foreign_formats.h"
#include "frame_reader.h"
#include "interrupts.h"
#include "message_text.h"
#include "options.h"
#include "parallel_cleaning.h"
#include "preview_command.h"
#include "progress.h"
#include "terminals.h"

using namespace quillane;
using namespace quillane::cli;

namespace {

// An explicit --threads wins; otherwise one worker per core, and since hardware_concurrency may
// return 0 when it cannot tell, that case falls back to a single worker.
unsigned workerCount(const Options& o) {
    if (o.threads != 0) return o.threads;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

void runClean(const Options& o, const FilterSettings& settings, const RowFunctions& rowFunctions) {
    InputFile input(o.input);
    std::optional<RawGeometry> raw;
    // Only rawWidth is tested: the parser sets rawWidth and rawHeight together, so one present
    // means both are.
    if (o.rawWidth) raw = RawGeometry{*o.rawWidth, *o.rawHeight};
    FrameReader reader(input, raw);
    if (o.frames) reader.restrictTo(o.frames->start, o.frames->count);
    if (const std::string warning = containerOutputWarning(o.output, raw.has_value()); !warning.empty() && !o.quiet)
        std::fprintf(stderr, "quillane: %s\n", printable(warning).c_str());
    OutputFile output(o.output, o.replacing);
    // Built after the reader, from which it takes the expected frame count and the frame rate.
    Progress progress({.quiet = o.quiet, .stats = o.stats}, reader.expectedFrames(), reader.format().frameRate);
    cleanStream(reader, output, settings, rowFunctions, o.fields, workerCount(o), progress);
    // Reached only when cleanStream returns; any exception it throws skips both commit and finish.
    output.commit();
    progress.finish();
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "quillane: %s (see quillane --help)\n", printable(message).c_str());
    return kExitUsage;
}

int run(const Options& o) {
    if (o.isa && !isaAvailable(*o.isa))
        return usageError("this processor cannot run the " + std::string(isaName(*o.isa)) + " path; use --isa auto");
    if (const std::string refusal = terminalRefusal(o); !refusal.empty()) {
        // The refusal is one of two fixed sentences, so it is printed as is, without printable.
        std::fprintf(stderr, "quillane: %s\n", refusal.c_str());
        return kExitUsage;
    }
    const FilterSettings settings = makeFilterSettings(o.strength, thresholdToSingle(o.threshold), o.type, o.debug);
    const RowFunctions& rowFunctions = rowFunctionsFor(o.isa ? *o.isa : bestIsa());
    if (o.command == Command::Preview) runPreview(o, settings, rowFunctions);
    else runClean(o, settings, rowFunctions);
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    // With SIGPIPE ignored, writing to a reader that has gone fails with EPIPE instead of ending
    // the process, so the run can report it or exit quietly.
    std::signal(SIGPIPE, SIG_IGN);
    installInterruptHandlers();
    const ParseResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) return usageError(parsed.error);
    const Options& o = *parsed.options;
    // Help is checked before version, so given both, only the help text is printed.
    if (o.help) {
        std::fputs(usageText().c_str(), stdout);
        return kExitOk;
    }
    if (o.version) {
        std::printf("%s\n", kVersionText);
        return kExitOk;
    }
    try {
        return run(o);
    } catch (const RunError& e) {
        if (e.setting) return usageError(e.message);
        if (!e.quiet) std::fprintf(stderr, "quillane: %s\n", printable(e.message).c_str());
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "quillane: out of memory\n");
        return kExitFailure;
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "quillane: cannot start worker threads: %s\n", e.what());
        return kExitFailure;
    }
}
