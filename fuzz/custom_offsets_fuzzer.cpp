// readCustomOffsets on a fuzzed file, for several section names and two record counts. Checks
// that it succeeds silently or fails with one message and no record changed, writes no field
// but an offset and nothing past the records, and reads ASCII text as UTF-16 with a mark alike.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/text_stream.h"
#include "fuzz/fuzz_support.h"
#include "job/custom_offsets.h"
#include "job/message_capture.h"

namespace {

// The patch job's eight records, and a count that even a short section exceeds.
const std::int32_t kRecordCounts[] = {8, 2};
const unsigned char kBytes[] = {0x55, 0x66, 0x77, 0x88};

constexpr std::uint32_t builtInOffset(std::int32_t k) {
    return 0xA5A50000u + static_cast<std::uint32_t>(k);
}

// One read's result, the records' offsets and the messages.
struct Outcome {
    bool read;
    std::vector<std::uint32_t> offsets;
    std::vector<std::string> messages;
    bool operator==(const Outcome& other) const {
        return read == other.read && offsets == other.offsets && messages == other.messages;
    }
};

Outcome runOne(const std::string& path, const char* section, std::int32_t count) {
    std::unique_ptr<Patch[]> records(new Patch[static_cast<std::size_t>(count)]);
    for (std::int32_t k = 0; k < count; ++k) {
        records[k] = Patch{builtInOffset(k), kBytes, kBytes + 1, 4};
    }
    MessageCapture capture;
    TextStream file;
    file.open(path.c_str());
    const bool read = readCustomOffsets(records.get(), file, section, count, capture);
    require(capture.messages().size() == (read ? 0u : 1u));
    Outcome outcome{read, {}, capture.messages()};
    for (std::int32_t k = 0; k < count; ++k) {
        const Patch& record = records[k];
        require(record.oldBytes == kBytes && record.newBytes == kBytes + 1 && record.size == 4);
        require(read || record.offset == builtInOffset(k));
        outcome.offsets.push_back(record.offset);
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzPath("customOffsets.ini");
    writeWhole(path, data, size);
    const std::vector<std::string> sections = sectionsToTry(path);
    std::vector<Outcome> outcomes;
    for (const std::string& section : sections) {
        for (std::int32_t count : kRecordCounts) {
            outcomes.push_back(runOne(path, section.c_str(), count));
        }
    }
    // The same text as UTF-16 with a byte-order mark must read exactly alike.
    const std::string utf16 = asUtf16WithMark(data, size);
    if (utf16.empty()) return 0;
    writeWhole(path, reinterpret_cast<const std::uint8_t*>(utf16.data()), utf16.size());
    std::size_t k = 0;
    for (const std::string& section : sections) {
        for (std::int32_t count : kRecordCounts) {
            require(runOne(path, section.c_str(), count) == outcomes[k++]);
        }
    }
    return 0;
}
