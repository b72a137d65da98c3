#include "maintainer/diff_plan.h"

#include <algorithm>

std::vector<PlannedLine> planPatchLines(const std::vector<std::uint32_t>& changed,
                                        std::uint32_t maxBytes) {
    const std::size_t count = changed.size();
    const auto reach = [&changed, maxBytes](std::size_t i) {
        return std::uint64_t(changed[i]) + maxBytes;  // the first offset past a line from i
    };
    // lines[i]: the fewest lines that cover the changes from the i-th on. Taking as much as
    // fits is optimal, so it is one more than from the first change out of a line's reach.
    std::vector<std::uint32_t> lines(count + 1, 0);
    for (std::size_t i = count, next = count; i-- > 0;) {
        while (next - 1 > i && changed[next - 1] >= reach(i))
            --next;
        lines[i] = 1 + lines[next];
    }
    // Where each run of consecutive changes ends, as an index.
    std::vector<std::size_t> runEnds;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 1 == count || changed[i + 1] != changed[i] + 1) runEnds.push_back(i);
    }

    std::vector<PlannedLine> plan;
    for (std::size_t i = 0, far = 0; i < count;) {
        far = std::max(far, i);
        while (far + 1 < count && changed[far + 1] < reach(i))
            ++far;
        // Any end from `shortest` to `far` leaves the fewest lines; the first run end among
        // them keeps out the gap after it.
        const std::uint32_t fewest = lines[far + 1];
        const std::size_t shortest = static_cast<std::size_t>(
            std::partition_point(lines.begin() + i + 1, lines.begin() + far + 2,
                                 [fewest](std::uint32_t n) { return n > fewest; }) -
            lines.begin() - 1);
        const std::size_t runEnd = *std::lower_bound(runEnds.begin(), runEnds.end(), shortest);
        const std::size_t end = std::min(runEnd, far);
        plan.push_back(PlannedLine{changed[i], changed[end] - changed[i] + 1});
        i = end + 1;
    }
    return plan;
}
