#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/job_outcome.h"
#include "engine/patch.h"
#include "job/patch_job.h"
#include "sample/sample_game.h"
#include "support/recorder.h"
#include "support/test_files.h"
#include "text/hex_number.h"

namespace testing_support {

// Upper-case hexadecimal digits of `bytes`, two per byte.
inline std::string hexOf(const std::string& bytes) {
    return hexText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A line of a patch file: `offset` and the count in hexadecimal and decimal, then the old and
// the new bytes in hexadecimal.
std::string patchLine(std::uint32_t offset, const std::string& oldBytes,
                      const std::string& newBytes);

// What a job that succeeds says, for a new file of that name.
std::string successMessageFor(const std::string& newExeName);

// Runs the engine on the target `exe`, the main patch of `section` in the patch file
// `patchFile` and `edits`, reading both files as the dialog's job does when its steps come,
// with the job's messages to the recorder.
JobOutcome runPatcher(const char* exe, const char* patchFile, const char* section,
                      const Patch* edits = nullptr, std::int32_t editCount = 0);

// Runs the whole job of `inputs` as the dialog does, on files of its own.
JobOutcome runJob(const PatchJobInputs& inputs);

// Runs the whole job of `selections` (and `customSection`, for a section typed by hand) on
// Kesmora.exe, patchData.ini and customOffsets.ini of the working folder, as the dialog does.
// The recorder holds the job's messages alone.
JobOutcome runJobHere(const Selections& selections,
                      const std::string& customSection = std::string());

// A folder holding "Kesmora.exe" (4 KiB of every byte value) and room for a patch file.
// Messages go to the recorder, which starts empty.
class PatcherFixture : public ::testing::Test {
protected:
    PatcherFixture();

    std::string exe() const { return dir.file("Kesmora.exe"); }
    // "<folder>/Kesmora.exe.NNN.exe"
    std::string newExe(int serial) const;
    // Writes the patch file and returns its path.
    std::string patchFile(const std::string& text);
    // A patch line for `replacement` at `offset`, whose old bytes are the target's.
    std::string lineAt(std::uint32_t offset, const std::string& replacement) const;
    // The target with `replacement` written at `offset`.
    std::string patched(std::uint32_t offset, const std::string& replacement) const;
    std::string successMessage(int serial) const;
    const std::vector<std::string>& messages() const { return recordedMessages(); }

    TempDir dir;
    std::string target;
};

}  // namespace testing_support
