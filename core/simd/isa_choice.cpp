/*
 * Walks kEveryIsa, least capable first, to look a path up by name, list the available ones, or
 * join every name into one string.
 */
#include "isa_choice.h"

namespace quillane {

std::optional<Isa> parseIsa(std::string_view name) {
    for (Isa isa : kEveryIsa)
        if (name == isaName(isa)) return isa;
    return std::nullopt;
}

std::vector<Isa> availableIsas() {
    std::vector<Isa> isas;
    for (Isa isa : kEveryIsa)
        if (isaAvailable(isa)) isas.push_back(isa);
    return isas;
}

std::string isaNameList() {
    std::string list;
    // The separator goes only between names: "scalar, sse4.1, avx2, avx512".
    for (Isa isa : kEveryIsa) list += (list.empty() ? "" : ", ") + std::string(isaName(isa));
    return list;
}

}  // namespace quillane
