#include "job/parsed_sections.h"

#include <gtest/gtest.h>

#include <string>

#include "job/job_files.h"
#include "job/patch_job.h"
#include "job/target/detection.h"
#include "job/target/target_identity.h"
#include "support/game_folder.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

// The records of section `name` as `files` keep them.
const PatchList* listOf(JobFiles& files, const std::string& name) {
    return files.sections().get(files.patchFile(), name).list.get();
}

// The job, the check of every section and the explanation's sections take one parse of each
// section: the very same records.
TEST(ParsedSectionsTest, EveryReaderOfOneJobsFilesSharesOneParse) {
    const testing_support::GameFolder folder;
    folder.startOver(0);
    PatchJobInputs inputs;
    inputs.selections = Selections{2, 0, false, 0};
    inputs.report = &testing_support::recordMessage;
    JobFiles files = jobFilesFor(inputs);

    const JobRead read = readJob(inputs, files, testing_support::recordMessage);
    ASSERT_FALSE(read.stopped);
    EXPECT_EQ(read.data.mainPatch.list.get(), listOf(files, "US 1.02D"));

    const EditionDetection detection = detectEdition(inputs, files);
    ASSERT_EQ(detection.checks.size(), 5u);
    const std::vector<KnownSection> known = readKnownSections(files);
    ASSERT_EQ(known.size(), 5u);
    for (std::size_t i = 0; i < known.size(); ++i) {
        SCOPED_TRACE(known[i].name);
        EXPECT_EQ(detection.checks[i].data.section, known[i].name);
        EXPECT_EQ(detection.checks[i].data.mainPatch.list.get(), known[i].list.get());
        EXPECT_EQ(known[i].list.get(), listOf(files, known[i].name));
    }
}

// Sections kept from one JobFiles to the next stand while the patch file's text is the same,
// and go when it changes, even to a text of the same length.
TEST(ParsedSectionsTest, KeptSectionsStandOnlyForTheSameText) {
    const testing_support::TempDir dir;
    const std::string path = dir.file("patchData.ini");
    const std::string none = dir.file("none");
    const auto offsetOf = [&](ParsedSections& kept) {
        JobFiles files(none.c_str(), path.c_str(), none.c_str(), &kept);
        const ParsedSections::Section& section = files.sections().get(files.patchFile(), "S");
        EXPECT_EQ(&files.sections(), &kept);
        return section.lines.count > 0 ? section.list->patches[0].offset : 0u;
    };
    ParsedSections kept;
    testing_support::writeFile(path, "[S]\n10 1 00 01\n");
    EXPECT_EQ(offsetOf(kept), 0x10u);
    const PatchList* first;
    {
        JobFiles files(none.c_str(), path.c_str(), none.c_str(), &kept);
        first = listOf(files, "S");
    }
    {
        JobFiles files(none.c_str(), path.c_str(), none.c_str(), &kept);
        EXPECT_EQ(listOf(files, "S"), first) << "the same text is not parsed again";
    }
    testing_support::writeFile(path, "[S]\n20 1 00 01\n");
    EXPECT_EQ(offsetOf(kept), 0x20u);
    std::filesystem::remove(path);
    EXPECT_EQ(offsetOf(kept), 0u);
}

}  // namespace
