// Both Windows programs in game folders named in any language, under a code page that cannot
// write those names, and deeper than Windows's legacy limit of 260 characters. Run under Wine
// with the locale that sets the code page, told by KESMORA_EXPECTED_CODE_PAGE.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "patcher_driver.h"
#include "support/edit_fixture.h"
#include "support/marked_text.h"
#include "support/test_files.h"
#include "ui/control_ids.h"
#include "wine_paths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EditFixture;
using testing_support::kNameInThreeScripts;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using Messages = std::vector<std::string>;
using Args = std::vector<std::string>;

const std::string kPatchesName =
    "\xD0\x9F\xD0\xB0\xD1\x82\xD1\x87\xD0\xB8 \xE8\xA3\x9C\xE4\xB8\x81";

const std::string kPatchProgram = windowsPathOfUnix(KESMORA_PATCH_EXE);

std::string join(const std::string& folder, const std::string& name) {
    return (fs::u8path(folder) / fs::u8path(name)).u8string();
}

std::string successLines(const std::string& newExe) {
    return "Patch successfully applied!\r\n\r\nPatched file saved as: " + newExe + "\r\n\r\nMove " +
           newExe + " into your Kesmora directory and run it instead of Kesmora.exe\r\n" + newExe +
           "\r\n";
}

// kesmora-patch.exe with `args`, in `folder`.
ProgramRun runKesmoraPatch(const Args& args, const std::string& folder) {
    return runProgram(kPatchProgram, args, folder);
}

// Every name in a folder with its size: what a run must not change.
std::map<std::string, std::uintmax_t> snapshot(const std::string& folder) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder))) {
        files[entry.path().filename().u8string()] =
            entry.is_regular_file() ? entry.file_size() : static_cast<std::uintmax_t>(-1);
    }
    return files;
}

class UnicodeFoldersTest : public ::testing::Test {
protected:
    UnicodeFoldersTest() : world(folder(dir.path().u8string(), {kNameInThreeScripts})) {}

    // Makes the folders, one inside the other; their path.
    static std::string folder(const std::string& base, const std::vector<std::string>& names) {
        fs::path path = fs::u8path(base);
        for (const std::string& name : names)
            path /= fs::u8path(name);
        fs::create_directories(path);
        return path.u8string();
    }
    std::string deepFolder() const {
        std::vector<std::string> names(5, std::string(48, 'd'));
        names.push_back(kNameInThreeScripts);
        return folder(world, names);
    }

    // The target and both data files, with one section of that name (in the data files' bytes).
    void writeGame(const std::string& where, const std::string& section = "US 1.02D") const {
        writeFile(join(where, "Kesmora.exe"), fixture.target);
        writePatchFile(join(where, "patchData.ini"), section);
        writeFile(join(where, "customOffsets.ini"), "[" + section + "]\n" + fixture.offsetLines);
    }
    void writePatchFile(const std::string& path, const std::string& section = "US 1.02D") const {
        writeFile(path, "[" + section + "]\n" + fixture.mainPatchLine);
    }
    // Options that name all three files of a game folder.
    static Args filesIn(const std::string& where) {
        return {"-e", join(where, "Kesmora.exe"),      "-p", join(where, "patchData.ini"),
                "-c", join(where, "customOffsets.ini")};
    }
    static Args plus(Args args, const Args& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::string patched() const { return fixture.withDefaultEdits(); }

    std::unique_ptr<PatcherDriver> startDialog(const std::string& where,
                                               const std::string& arguments) const {
        fs::copy_file(KESMORA_PATCHER_EXE, fs::u8path(join(where, "KesmoraPatcher.exe")),
                      fs::copy_options::overwrite_existing);
        auto driver =
            std::make_unique<PatcherDriver>(join(where, "KesmoraPatcher.exe"), where, arguments);
        EXPECT_NE(driver->dialog(), nullptr) << "the main dialog did not appear";
        return driver;
    }
    static void quit(PatcherDriver& driver) {
        driver.click(IDC_QUIT);
        EXPECT_EQ(driver.waitForExit(), 0);
    }
    // Chooses the last button, with `section` in the box beside it, set as UTF-16 text.
    static void chooseSection(PatcherDriver& driver, const std::string& section) {
        driver.click(IDC_CUSTOM_VERSION);
        SendMessageW(driver.control(IDC_CUSTOM_SECTION), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(wideOf(section).c_str()));
    }

    TempDir dir;
    EditFixture fixture;
    const std::string world;
};

TEST_F(UnicodeFoldersTest, TheCodePageCannotWriteTheFolderName) {
    const char* const codePage = std::getenv("KESMORA_EXPECTED_CODE_PAGE");
    const std::string expected = codePage ? codePage : "";
    ASSERT_FALSE(expected.empty()) << "run under a locale, with KESMORA_EXPECTED_CODE_PAGE set";
    EXPECT_EQ(std::to_string(GetACP()), expected);
    const std::wstring name = wideOf(kNameInThreeScripts);
    BOOL substituted = FALSE;
    char bytes[256];
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.c_str(), -1, bytes, sizeof bytes,
                        nullptr, &substituted);
    EXPECT_TRUE(substituted) << "the code page can write " << kNameInThreeScripts;
}

TEST_F(UnicodeFoldersTest, TheCommandLinePatchesThereAndNamesEveryFileAsGiven) {
    writeGame(world);
    const ProgramRun named =
        runKesmoraPatch(plus(filesIn(world), {"-E", "us"}), dir.path().u8string());
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, successLines(join(world, "Kesmora.exe.000.exe")));
    EXPECT_EQ(readFile(join(world, "Kesmora.exe.000.exe")), patched());

    // The folder as the working folder, with the default names; detection reads the files too.
    const ProgramRun inside = runKesmoraPatch({}, world);
    EXPECT_EQ(inside.status, 0) << inside.err;
    EXPECT_EQ(inside.out, "Detected edition: US 1.02D\r\n" + successLines("Kesmora.exe.001.exe"));
    EXPECT_EQ(readFile(join(world, "Kesmora.exe.001.exe")), patched());

    const std::string missing = join(world, kPatchesName + ".ini");
    const ProgramRun failed = runKesmoraPatch({"-E", "us", "-p", missing}, world);
    EXPECT_EQ(failed.status, 1);
    // The hint names the folder as given too.
    EXPECT_EQ(failed.err, "Could not find file: " + missing + "\r\nLooked for " + kPatchesName +
                              ".ini in " + world +
                              "\r\nRun kesmora-patch in the game's folder, or give the file's path "
                              "with --patch-file.\r\n");
    EXPECT_EQ(readFile(join(world, "Kesmora.exe")), fixture.target);
}

TEST_F(UnicodeFoldersTest, PathsDeeperThan260CharactersWorkInBothPrograms) {
    const std::string deep = deepFolder();
    ASSERT_GT(join(deep, "Kesmora.exe.000.exe").size(), 300u);
    writeGame(deep);
    const ProgramRun run =
        runKesmoraPatch(plus(filesIn(deep), {"-E", "us"}), dir.path().u8string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, successLines(join(deep, "Kesmora.exe.000.exe")));
    EXPECT_EQ(readFile(join(deep, "Kesmora.exe.000.exe")), patched());

    // The dialog works in the game's folder; its patch file may lie anywhere.
    writeGame(world);
    auto driver = startDialog(world, "\"" + join(deep, "patchData.ini") + "\"");
    EXPECT_EQ(driver->patch(), Messages{EditFixture::successMessage("Kesmora.exe.000.exe")});
    EXPECT_EQ(readFile(join(world, "Kesmora.exe.000.exe")), patched());
    quit(*driver);
}

TEST_F(UnicodeFoldersTest, TheDialogTakesItsPatchFileFromSuchAFolderAndShowsItsName) {
    writeGame(world);
    const std::string patches =
        join(folder(dir.path().u8string(), {kPatchesName}), "patchData.ini");
    writePatchFile(patches);
    auto driver = startDialog(world, "\"" + patches + "\"");
    EXPECT_EQ(driver->patch(), Messages{EditFixture::successMessage("Kesmora.exe.000.exe")});
    EXPECT_EQ(readFile(join(world, "Kesmora.exe.000.exe")), patched());
    quit(*driver);

    const std::string missing = join(world, kPatchesName + ".ini");
    driver = startDialog(world, "ignored.ini \"" + missing + "\"");
    EXPECT_EQ(driver->patch(), Messages{"Could not find file: " + missing});
    quit(*driver);
    EXPECT_EQ(readFile(join(world, "Kesmora.exe")), fixture.target);
}

// A section typed by hand is looked for in the bytes of the player's code page, in which the
// data files are saved, whichever way it is typed.
TEST_F(UnicodeFoldersTest, ACustomSectionIsLookedForInTheCodePage) {
    const std::map<UINT, std::pair<std::string, std::string>> sections = {
        {1252, {"\xC3\x84rger", "\xC4rger"}},
        {950, {"\xE9\x81\x8A\xE6\x88\xB2", "\xB9\x43\xC0\xB8"}},
    };
    const auto section = sections.find(GetACP());
    ASSERT_NE(section, sections.end()) << "no section for code page " << GetACP();
    const std::string& utf8 = section->second.first;
    writeGame(world, section->second.second);

    const ProgramRun listed = runKesmoraPatch({"--list-editions"}, world);
    EXPECT_EQ(listed.out, "[" + utf8 + "] matches\r\n");
    const ProgramRun run = runKesmoraPatch({"-E", utf8}, world);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(join(world, "Kesmora.exe.000.exe")), patched());

    // The dialog's edit box gives the same bytes.
    auto driver = startDialog(world, "");
    chooseSection(*driver, utf8);
    EXPECT_EQ(driver->patch(), Messages{EditFixture::successMessage("Kesmora.exe.001.exe")});
    EXPECT_EQ(readFile(join(world, "Kesmora.exe.001.exe")), patched());
    quit(*driver);

    const std::string unwritable = "\xC3\x84\xE9\x81\x8A";
    const ProgramRun refused = runKesmoraPatch({"-E", unwritable}, world);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\r')),
              "kesmora-patch: --edition: " + unwritable +
                  " holds characters that the system's code page, in which data files name "
                  "their sections, does not have");
}

// Data files as Windows tools save them (Notepad's "Unicode", PowerShell 5.1's `>`): UTF-16 LE
// or BE, or UTF-8, with a byte-order mark. Their text is read in the code page, so a section
// typed in the dialog, or given on the command line, matches its header as it matches the same
// header saved in single bytes. A header with a character that the code page lacks matches no
// name, also not the one that a best-fit mapping makes of it (A for A with a macron); lint says
// so, and notes how it read each file.
TEST_F(UnicodeFoldersTest, DataFilesWithAByteOrderMarkReadAsTheSameTextInTheCodePage) {
    using testing_support::Marked;
    using testing_support::withMark;
    struct Names {
        std::string utf8;
        std::string escaped;  // its bytes in the code page, as lint shows them
        std::string lacking;  // a name whose first character the code page lacks, and would fit
    };
    const std::map<UINT, Names> sections = {
        {1252, {"\xC3\x84rger", "\\xC4rger", "\xC4\x80rger"}},
        {950, {"\xE9\x81\x8A\xE6\x88\xB2", "\\xB9C\\xC0\\xB8", "\xC3\x84rger"}},
    };
    const auto section = sections.find(GetACP());
    ASSERT_NE(section, sections.end()) << "no section for code page " << GetACP();
    const std::string& utf8 = section->second.utf8;
    const std::string& lacking = section->second.lacking;
    const auto writeMarked = [this](const std::string& where, const std::string& name,
                                    Marked encoding, const std::string& tail = "") {
        writeFile(join(where, "Kesmora.exe"), fixture.target);
        writeFile(join(where, "patchData.ini"),
                  withMark("[" + name + "]\r\n" + fixture.mainPatchLine, encoding) + tail);
        writeFile(join(where, "customOffsets.ini"),
                  withMark("[" + name + "]\n" + fixture.offsetLines, encoding));
    };
    const auto note = [](const char* file, const char* encoding) {
        return std::string(file) + ": note: " + encoding +
               " with a byte-order mark: read as the same text in the system's code page\r\n";
    };

    for (const Marked encoding : testing_support::kMarkedEncodings) {
        const std::string name = testing_support::nameOf(encoding);
        SCOPED_TRACE(name);
        const std::string where = folder(world, {name});
        writeMarked(where, utf8, encoding);
        const ProgramRun run = runKesmoraPatch({"-E", utf8}, where);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(readFile(join(where, "Kesmora.exe.000.exe")), patched());

        auto driver = startDialog(where, "");
        chooseSection(*driver, utf8);
        EXPECT_EQ(driver->patch(), Messages{EditFixture::successMessage("Kesmora.exe.001.exe")});
        EXPECT_EQ(readFile(join(where, "Kesmora.exe.001.exe")), patched());
        quit(*driver);

        const ProgramRun lint = runKesmoraPatch({"lint"}, where);
        const char* shown = encoding == Marked::utf8 ? "UTF-8" : name.c_str();
        const std::string outsideAscii = ":1: warning: section name [" + section->second.escaped +
                                         "] holds bytes outside ASCII: only a name typed in the "
                                         "same code page matches it\r\n";
        EXPECT_EQ(lint.out, note("patchData.ini", shown) + "patchData.ini" + outsideAscii +
                                note("customOffsets.ini", shown) + "customOffsets.ini" +
                                outsideAscii);
        EXPECT_EQ(lint.status, 0);
    }

    // Only the section's header is written in characters that the code page lacks.
    const std::string bestFit = "Arger";
    const std::string where = folder(world, {"lacking"});
    writeMarked(where, lacking, Marked::utf16LE, "\n");
    auto driver = startDialog(where, "");
    const auto before = snapshot(where);
    for (const std::string& typed : {lacking, bestFit, std::string("?rger")}) {
        SCOPED_TRACE(typed);
        chooseSection(*driver, typed);
        const Messages shown = driver->patch();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Unable to find version information in file "
                                 "\"customOffsets.ini\", section [",
                                 0),
                  0u)
            << shown[0];
    }
    quit(*driver);
    EXPECT_EQ(runKesmoraPatch({"-E", lacking}, where).status, 2);
    const ProgramRun given = runKesmoraPatch({"-E", bestFit}, where);
    EXPECT_EQ(given.status, 1);
    EXPECT_EQ(given.err,
              "Unable to find version information in file \"customOffsets.ini\", "
              "section [Arger]\r\n");
    EXPECT_EQ(runKesmoraPatch({}, where).err, "No sections found in patchData.ini\r\n");
    EXPECT_EQ(snapshot(where), before);

    // The patch file ends in half a character, after its last line: the job does not mind.
    const ProgramRun lint = runKesmoraPatch({"lint"}, where);
    const std::string lacks =
        " warning: section name [?rger] holds characters that the system's code page cannot "
        "write (read as '?'): no name typed can match it, so no job can choose it\r\n";
    EXPECT_EQ(lint.out, note("patchData.ini", "UTF-16 LE") + "patchData.ini:1:" + lacks +
                            "patchData.ini:3: warning: UTF-16 of an odd number of bytes: the last "
                            "byte is half a character, and reads as '?'\r\n" +
                            note("customOffsets.ini", "UTF-16 LE") +
                            "customOffsets.ini:1:" + lacks);
}

// Data files in UTF-8 without a mark, as Notepad saves them: read as Notepad reads them, and
// then as the same files with the mark, so that the name given to --edition or typed in the
// dialog finds the section, as detection and lint do.
TEST_F(UnicodeFoldersTest, DataFilesInUtf8WithoutAMarkReadAsNotepadReadsThem) {
    struct Names {
        std::string utf8;
        std::string escaped;  // its bytes in the code page, as lint shows them
    };
    const std::map<UINT, Names> sections = {
        {1252,
         {"Gr\xC3\xB6\xC3\x9F"
          "e",
          "Gr\\xF6\\xDFe"}},
        {950, {"\xE9\x81\x8A\xE6\x88\xB2", "\\xB9C\\xC0\\xB8"}},
    };
    const auto section = sections.find(GetACP());
    ASSERT_NE(section, sections.end()) << "no section for code page " << GetACP();
    const std::string& utf8 = section->second.utf8;
    writeFile(join(world, "Kesmora.exe"), fixture.target);
    writeFile(join(world, "patchData.ini"), "[" + utf8 + "]\r\n" + fixture.mainPatchLine);
    writeFile(join(world, "customOffsets.ini"), "[" + utf8 + "]\r\n" + fixture.offsetLines);

    const ProgramRun listed = runKesmoraPatch({"--list-editions"}, world);
    EXPECT_EQ(listed.out, "[" + utf8 + "] matches\r\n");
    for (const std::string& given : {utf8, "[" + utf8 + "]"}) {
        const ProgramRun run = runKesmoraPatch({"-E", given, "-q"}, world);
        EXPECT_EQ(run.status, 0) << given << ": " << run.err;
    }
    const ProgramRun detected = runKesmoraPatch({}, world);
    EXPECT_EQ(detected.out,
              "Detected edition: " + utf8 + "\r\n" + successLines("Kesmora.exe.002.exe"));
    for (const char* made : {"Kesmora.exe.000.exe", "Kesmora.exe.001.exe", "Kesmora.exe.002.exe"})
        EXPECT_EQ(readFile(join(world, made)), patched()) << made;

    auto driver = startDialog(world, "");
    chooseSection(*driver, utf8);
    EXPECT_EQ(driver->patch(), Messages{EditFixture::successMessage("Kesmora.exe.003.exe")});
    EXPECT_EQ(readFile(join(world, "Kesmora.exe.003.exe")), patched());
    quit(*driver);

    // Without a mark there is nothing to note; the name is in the code page, as the job reads it.
    const ProgramRun lint = runKesmoraPatch({"lint"}, world);
    const std::string outsideAscii = ":1: warning: section name [" + section->second.escaped +
                                     "] holds bytes outside ASCII: only a name typed in the "
                                     "same code page matches it\r\n";
    EXPECT_EQ(lint.out, "patchData.ini" + outsideAscii + "customOffsets.ini" + outsideAscii);
    EXPECT_EQ(lint.status, 0);
}

// A name that something has, even a file that another program holds without sharing, is
// taken: the dry run names the next free name, and the job then makes that file.
TEST_F(UnicodeFoldersTest, ANameThatSomethingHasIsSkippedByTheDryRunAndTheJob) {
    for (const bool held : {false, true}) {
        const char* what = held ? "a file no one may open" : "a folder of that name";
        SCOPED_TRACE(what);
        const std::string where = folder(world, {what});
        writeGame(where);
        const std::string taken = join(where, "Kesmora.exe.000.exe");
        const std::string newExe = join(where, "Kesmora.exe.001.exe");
        HANDLE locked = INVALID_HANDLE_VALUE;
        if (!held) fs::create_directory(fs::u8path(taken));
        if (held) {
            writeFile(taken, "");
            locked = CreateFileW(wideOf(taken).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
            ASSERT_NE(locked, INVALID_HANDLE_VALUE);
        }
        const auto before = snapshot(where);
        const ProgramRun dryRun =
            runKesmoraPatch(plus(filesIn(where), {"-n"}), dir.path().u8string());
        EXPECT_EQ(dryRun.status, 0) << dryRun.err;
        EXPECT_NE(dryRun.out.find(" would make " + newExe + " from "), std::string::npos)
            << dryRun.out;
        EXPECT_EQ(snapshot(where), before);

        const ProgramRun run = runKesmoraPatch(filesIn(where), dir.path().u8string());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Detected edition: US 1.02D\r\n" + successLines(newExe));
        if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);
        EXPECT_EQ(readFile(newExe), patched());
        if (held) EXPECT_EQ(readFile(taken), "");
        if (!held) EXPECT_TRUE(fs::is_directory(fs::u8path(taken)));
    }
}

// A folder that takes no new files: nothing is promised, nothing is made.
TEST_F(UnicodeFoldersTest, ADryRunThatCouldNotMakeTheNewFileSaysWhyAndWritesNothing) {
    const ReadOnlyView view = readOnlyView();
    if (!view.available()) GTEST_SKIP() << "no read-only folder here (tools/with-read-only-view)";
    const std::string readOnly = join(view.readOnly, kNameInThreeScripts);
    writeGame(folder(view.writable, {kNameInThreeScripts}));
    const std::string newExe = join(readOnly, "Kesmora.exe.000.exe");
    const auto before = snapshot(readOnly);
    for (const Args& more : {Args{"-n"}, Args{}}) {
        SCOPED_TRACE(::testing::PrintToString(more));
        const ProgramRun run =
            runKesmoraPatch(plus(filesIn(readOnly), more), dir.path().u8string());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "Detected edition: US 1.02D\r\n");
        EXPECT_EQ(run.err, "Cannot create " + newExe + ": Permission denied\r\nThe folder " +
                               readOnly +
                               " does not accept new files, so the patched copy cannot be made "
                               "there. Run kesmora-patch as administrator, or keep the game in a "
                               "folder outside Program Files.\r\n");
        EXPECT_EQ(snapshot(readOnly), before);
    }
}

// On a console the names are written as UTF-16, which it shows whatever its code page; UTF-8
// would be read in the console's code page instead.
TEST_F(UnicodeFoldersTest, OnAConsoleEveryNameShowsAsGiven) {
    writeGame(world);
    const HANDLE savedOut = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE savedErr = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    if (!AllocConsole()) GTEST_SKIP() << "no console here";
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (!GetConsoleMode(console, &mode)) {
        FreeConsole();
        GTEST_SKIP() << "the console cannot be read back here";
    }
    SetConsoleScreenBufferSize(console, COORD{400, 50});

    const std::string missing = join(world, kPatchesName + ".ini");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = console;
    startup.hStdError = console;
    std::wstring line = commandLineOf(kPatchProgram, {"-E", "us", "-p", missing});
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                               wideOf(world).c_str(), &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::wstring shown(400, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, &shown[0], 400, COORD{0, 0}, &read);
    CloseHandle(console);
    FreeConsole();
    SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
    SetStdHandle(STD_ERROR_HANDLE, savedErr);
    shown.resize(shown.find_last_not_of(L' ') + 1);
    EXPECT_EQ(utf8Of(shown), "Could not find file: " + missing);
}

}  // namespace
