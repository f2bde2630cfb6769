/*
 * Chooses parts by average gain. Choose only reads the records and Learn fills them, so a part
 * counts as untried until its gain is reported.
 */
#include "app/part_chooser.h"

#include <vector>

namespace app {

int PartChooser::Choose(int station, int partCount) {
    if (partCount <= 0) {
        return 0;
    }
    std::vector<int> untried;
    std::vector<int> best;
    double bestAverage = 0.0;
    for (int part = 0; part < partCount; ++part) {
        const auto found = _records.find({station, part});
        if (found == _records.end()) {
            untried.push_back(part);
            continue;
        }
        const double average = found->second.Average();
        // A better average restarts the list and an equal one joins it: gains of 10 and 30 tie
        // with a single 20.
        if (best.empty() || average > bestAverage) {
            best.assign(1, part);
            bestAverage = average;
        } else if (average == bestAverage) {
            best.push_back(part);
        }
    }
    // A positive partCount leaves at least one list filled.
    const std::vector<int>& from = untried.empty() ? best : untried;
    return from[static_cast<size_t>(_random.Range(0, static_cast<int>(from.size())))];
}

void PartChooser::Learn(int station, int part, int64_t gain) {
    Record& record = _records[{station, part}];
    record.total += gain;
    ++record.count;
}

}  // namespace app
