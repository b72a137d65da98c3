// Micro-benchmarks of the patch file reader (lines per second) and the custom offsets reader.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/patch_line.h"
#include "engine/patch_list.h"
#include "engine/section_scanner.h"
#include "files/text_stream.h"
#include "job/custom_offsets.h"
#include "job/message_capture.h"

namespace {

namespace fs = std::filesystem;

// A file in the temporary folder, removed at exit.
class BenchFile {
public:
    BenchFile(const std::string& name, const std::string& text)
        : path_((fs::temp_directory_path() / ("kesmora-bench-" + name)).string()) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~BenchFile() { fs::remove(path_); }
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

// A few other sections, as in a real file, then `lines` patch lines of 4 bytes each.
std::string patchFileText(int lines) {
    std::string text = "[UK 1.02E]\n00001000 1 00 01\n[GR 1.02D]\n00001000 1 00 01\n[US 1.02D]\n";
    const unsigned char oldBytes[] = {0x8B, 0x45, 0xFC, 0x3D};
    const unsigned char newBytes[] = {0xB8, 0xE0, 0x01, 0x0A};
    for (int i = 0; i < lines; ++i) {
        appendPatchLine(text, Patch{static_cast<std::uint32_t>(i * 8), oldBytes, newBytes, 4});
    }
    return text;
}

// Times the job's reading of a section: find it, then read its patch lines.
void patchFileReader(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const BenchFile file("patchData-" + std::to_string(lines) + ".ini", patchFileText(lines));
    for (auto _ : state) {
        TextStream stream;
        stream.open(file.path());
        findSection(stream, "US 1.02D");
        PatchList list;
        const SectionLines read = readSectionLines(stream, list);
        if (read.count != lines || read.failedLine != 0) state.SkipWithError("not read");
        benchmark::DoNotOptimize(list.patches.data());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(patchFileReader)->Arg(10)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void customOffsetsReader(benchmark::State& state) {
    // The wanted section comes last, after many others.
    std::string text;
    const int sections = static_cast<int>(state.range(0));
    for (int s = 0; s < sections; ++s)
        text += "[OTHER" + std::to_string(s) + "]\n000BB108\n";
    text +=
        "[US "
        "1.02D]\n000BB108\n000BB14C\n000BB151\n000BB15C\n000BB164\n000BB16C\n000BB1D1\n000B025D\n";
    const BenchFile file("customOffsets-" + std::to_string(sections) + ".ini", text);
    for (auto _ : state) {
        Patch records[8] = {};
        TextStream stream;
        stream.open(file.path());
        MessageCapture quiet;
        if (!readCustomOffsets(records, stream, "US 1.02D", 8, quiet)) {
            state.SkipWithError("section not read");
        }
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(customOffsetsReader)->Arg(5)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
