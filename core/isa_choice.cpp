/*
 * Maps names to Isa values and lists the usable paths by scanning the four Isa values in enum
 * order, scalar first.
 */
#include "isa_choice.h"

namespace quillane {

std::optional<Isa> parseIsa(std::string_view name) {
    for (Isa isa : {Isa::Scalar, Isa::Sse41, Isa::Avx2, Isa::Avx512})
        if (name == isaName(isa)) return isa;
    return std::nullopt;
}

std::vector<Isa> availableIsas() {
    std::vector<Isa> isas;
    for (Isa isa : {Isa::Scalar, Isa::Sse41, Isa::Avx2, Isa::Avx512})
        if (isaAvailable(isa)) isas.push_back(isa);
    return isas;
}

}  // namespace quillane
