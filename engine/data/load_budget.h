// What one load has made so far, held against the per-load limits of data_limits.h. A scene load
// and every template it reads for the first time share one budget, so that templates that copy
// each other many times over (each instancing the next twice) are refused long before memory
// runs out.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class LoadBudget {
public:
    struct Cost {
        size_t nodes = 0;
        size_t components = 0;
        // Authored bytes: the files read, and what the copies of a template stand for.
        size_t bytes = 0;

        Cost& operator+=(const Cost& other);
    };

    // Adds `cost`. False with `fault` naming the limit it would pass; then nothing is added.
    bool Charge(const Cost& cost, std::string& fault);
    const Cost& Spent() const { return _spent; }

private:
    Cost _spent;
};

}  // namespace engine
