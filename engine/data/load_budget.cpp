/*
 * Adds up the nodes, components and bytes a load has made, and refuses a cost that would take any
 * of the three sums past its limit.
 */
#include "engine/data/load_budget.h"

#include "engine/data/data_limits.h"

namespace engine {
namespace {

// Subtracts instead of adding, so that huge values cannot wrap around: with a limit of 100 and 70
// spent, 30 more fits and 31 does not.
bool Fits(size_t spent, size_t more, size_t limit) {
    return more <= limit && spent <= limit - more;
}

}  // namespace

LoadBudget::Cost& LoadBudget::Cost::operator+=(const Cost& other) {
    nodes += other.nodes;
    components += other.components;
    bytes += other.bytes;
    return *this;
}

bool LoadBudget::Charge(const Cost& cost, std::string& fault) {
    const char* const counted =
        " in one load (counting every template copy and every template read)";
    if (!Fits(_spent.nodes, cost.nodes, DataLimits::MAX_LOAD_NODES)) {
        fault = "more than " + std::to_string(DataLimits::MAX_LOAD_NODES) + " nodes" + counted;
        return false;
    }
    if (!Fits(_spent.components, cost.components, DataLimits::MAX_LOAD_COMPONENTS)) {
        fault = "more than " + std::to_string(DataLimits::MAX_LOAD_COMPONENTS) + " components" +
                counted;
        return false;
    }
    if (!Fits(_spent.bytes, cost.bytes, DataLimits::MAX_LOAD_BYTES)) {
        fault = "more than " + std::to_string(DataLimits::MAX_LOAD_BYTES >> 20) +
                " MB of authored data" + counted;
        return false;
    }
    // Reached only when all three sums fit, so a refused cost leaves no part behind.
    _spent += cost;
    return true;
}

}  // namespace engine
