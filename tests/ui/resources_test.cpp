// The resources of KesmoraPatcher.exe, read back from the built program.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "job/edition.h"
#include "job/selections.h"
#include "ui/control_ids.h"
#include "ui/control_labels.h"

namespace {

// Maps the built program once for the whole suite and hands out its resources as byte vectors. The
// tests decode these bytes themselves, so they check what the resource compiler really wrote and
// no dialog has to be opened.
class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loaded as data only: no code of the program runs and its imports are not resolved, but
        // its resources can be found and read.
        module = LoadLibraryExA(KESMORA_PATCHER_EXE, nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    static void TearDownTestSuite() { FreeLibrary(module); }

    // A fatal failure in SetUp skips the test body, so no test goes on with a null module.
    void SetUp() override { ASSERT_NE(module, nullptr) << KESMORA_PATCHER_EXE; }

    // The bytes of one resource in US English.
    static std::vector<std::uint8_t> resource(LPCSTR type, int id) {
        HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id),
                                      MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        // A missing resource gives an empty vector. The tests then fail on their size checks or on
        // the reader's failed(), without touching a null pointer.
        if (!found) return {};
        // The pointer leads into the mapped module and needs no release. The bytes are copied, so
        // the result does not depend on the module staying loaded.
        const auto* data =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
        return std::vector<std::uint8_t>(data, data + SizeofResource(module, found));
    }

    static HMODULE module;
};

HMODULE ResourcesTest::module = nullptr;

// Resource types, names and languages as numbers: type -> name -> languages.
using Inventory = std::map<std::uintptr_t, std::map<std::uintptr_t, std::set<WORD>>>;

// The innermost of three nested callbacks: addType lists the names of a type, addName the
// languages of a name, and this one records the triple. The Inventory travels through all of them
// as a LONG_PTR. Numeric types and names arrive as integers inside pointers, so the casts give the
// numbers back; a resource named by a string would appear as an address and fail the comparison.
BOOL CALLBACK addLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR inventory) {
    (*reinterpret_cast<Inventory*>(
        inventory))[reinterpret_cast<std::uintptr_t>(type)][reinterpret_cast<std::uintptr_t>(name)]
        .insert(language);
    // TRUE keeps the enumeration going; FALSE would end it after the first entry and hide the
    // rest.
    return TRUE;
}

BOOL CALLBACK addName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR inventory) {
    EnumResourceLanguagesA(module, type, name, addLanguage, inventory);
    return TRUE;
}

BOOL CALLBACK addType(HMODULE module, LPSTR type, LONG_PTR inventory) {
    EnumResourceNamesA(module, type, addName, inventory);
    return TRUE;
}

TEST_F(ResourcesTest, OnlyTheIconTheTwoDialogsAndTheAcceleratorsAllInUsEnglish) {
    Inventory inventory;
    EnumResourceTypesA(module, addType, reinterpret_cast<LONG_PTR>(&inventory));
    const std::set<WORD> usEnglish = {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};
    // No menu, string table, version resource or manifest.
    const Inventory expected = {
        {3, {{1, usEnglish}}},                                 // the icon's image
        {5, {{IDD_MAIN, usEnglish}, {IDD_ABOUT, usEnglish}}},  // dialogs
        {9, {{IDR_ACCELERATORS, usEnglish}}},                  // accelerators
        {14, {{IDI_APP_ICON, usEnglish}}},                     // icon group
    };
    // Whole maps are compared, so an extra type, name or language fails just as a missing one
    // does.
    EXPECT_EQ(inventory, expected);
}

TEST_F(ResourcesTest, TheIconIsOne32By32ImageIn16Colours) {
    const std::vector<std::uint8_t> group = resource(MAKEINTRESOURCEA(14), IDI_APP_ICON);
    // A 6-byte header followed by one 14-byte entry per image; the size alone rules out a second
    // image. The entry starts at byte 6, and its 16-bit fields are put together low byte first.
    ASSERT_EQ(group.size(), 6u + 14u);
    EXPECT_EQ(group[4] | group[5] << 8, 1);    // images
    EXPECT_EQ(group[6], 32);                   // width
    EXPECT_EQ(group[7], 32);                   // height
    EXPECT_EQ(group[8], 16);                   // colours
    EXPECT_EQ(group[12] | group[13] << 8, 4);  // bits per pixel
}

TEST_F(ResourcesTest, F1IsTheOnlyAcceleratorAndOpensTheAboutBox) {
    const std::vector<std::uint8_t> table = resource(MAKEINTRESOURCEA(9), IDR_ACCELERATORS);
    // An accelerator entry takes 8 bytes: flags, key, command and padding, 16 bits each. Exactly 8
    // bytes therefore means one entry.
    ASSERT_EQ(table.size(), 8u);
    // Set in the flags of the table's last entry. With FVIRTKEY (1) and FNOINVERT (2) the expected
    // word is 0x83.
    const int lastEntry = 0x80;
    EXPECT_EQ(table[0] | table[1] << 8, FVIRTKEY | FNOINVERT | lastEntry);
    EXPECT_EQ(table[2] | table[3] << 8, VK_F1);
    EXPECT_EQ(table[4] | table[5] << 8, IDM_ABOUT);
}

// An extended dialog template, as far as the dialogs use it.
struct Control {
    std::uint32_t id;
    std::string className;  // upper case; the predefined classes by their names
    std::string text;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::vector<int> place;  // x, y, width, height in dialog units

    // Needed to compare whole control lists, where the order counts as well as the contents.
    bool operator==(const Control& other) const {
        return id == other.id && className == other.className && text == other.text &&
               style == other.style && exStyle == other.exStyle && place == other.place;
    }
};

// Lets a failed comparison print readable controls. The id is printed as signed, so 0xFFFFFFFF
// shows as -1, and the styles are in hex as they are made of flags.
std::ostream& operator<<(std::ostream& out, const Control& c) {
    out << "{" << static_cast<std::int32_t>(c.id) << ", " << c.className << ", \"" << c.text
        << "\", style " << std::hex << c.style << ", ex " << c.exStyle << std::dec << ", at";
    for (int v : c.place)
        out << " " << v;
    return out << "}";
}

// The decoded template. `size` holds only width and height, and `controls` keeps the order of the
// template.
struct Dialog {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::vector<int> size;
    std::string menu;
    std::string className;
    std::string title;
    int pointSize = 0;
    int weight = 0;
    int italic = 0;
    int charSet = 0;
    std::string font;
    std::vector<Control> controls;
};

// Reads a template front to back, each call moving on by what it took. It keeps only a reference,
// so the bytes must outlive it. Reading past the end sets a lasting failure flag and yields 0, so
// callers can read on and ask failed() once at the end.
class TemplateReader {
public:
    explicit TemplateReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::uint32_t word() { return take(2); }
    std::uint32_t dword() { return take(4); }
    // Coordinates are signed, so the 16 bits are reinterpreted: 0xFFFF becomes -1.
    int shortValue() { return static_cast<std::int16_t>(take(2)); }
    std::uint32_t byte() { return take(1); }
    // Rounds up to a multiple of 4 counted from the start of the template: 70 becomes 72, and 72
    // stays.
    void alignToDword() { at_ = (at_ + 3) & ~std::size_t{3}; }

    // A name or an ordinal: empty, "#<number>", or the text.
    std::string nameOrOrdinal() {
        const std::uint32_t first = word();
        if (first == 0) return "";
        // 0xFFFF announces a number in the next word: FFFF 0080 gives "#128".
        if (first == 0xFFFF) return "#" + std::to_string(word());
        // The word was already the first character, so it is given back before the text is read.
        // This cannot go below zero: a failed read returns 0 and has left above.
        at_ -= 2;
        return text();
    }
    std::string text() {
        std::string result;
        // Stops at the terminating zero, and also at the end of the data, because a failed read
        // returns 0 too. Each 16-bit character is cut to 8 bits, which is enough for the plain
        // ASCII texts expected here.
        for (std::uint32_t c = word(); c != 0; c = word())
            result += static_cast<char>(c);
        return result;
    }
    bool failed() const { return failed_; }

private:
    std::uint32_t take(std::size_t size) {
        // Checked before any byte is touched; a failed read leaves the position where it was.
        if (at_ + size > bytes_.size()) {
            failed_ = true;
            return 0;
        }
        std::uint32_t value = 0;
        // Low byte first: E9 03 gives 0x03E9 = 1001.
        for (std::size_t i = 0; i < size; ++i)
            value |= std::uint32_t{bytes_[at_ + i]} << (8 * i);
        at_ += size;
        return value;
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

std::string upperClassName(std::string name) {
    // Templates may give the standard classes as ordinals or as names. Both end up in the same
    // upper-case form, so a test need not care which one was written. An ordinal not listed here
    // comes back unchanged.
    const std::map<std::string, std::string> predefined = {
        {"#128", "BUTTON"}, {"#129", "EDIT"}, {"#130", "STATIC"}};
    if (predefined.count(name)) return predefined.at(name);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Decodes an extended dialog template. The fields have no markers, so the order of the reads is
// the format itself: leaving one out, or taking it in the wrong width, shifts everything after it.
// Problems are reported as non-fatal failures and whatever was read is still returned.
Dialog readDialog(const std::vector<std::uint8_t>& bytes) {
    Dialog dialog;
    TemplateReader in(bytes);
    EXPECT_EQ(in.word(), 1u) << "version";
    EXPECT_EQ(in.word(), 0xFFFFu) << "an extended template";
    in.dword();  // help context
    dialog.exStyle = in.dword();
    dialog.style = in.dword();
    const std::uint32_t count = in.word();
    for (int i = 0; i < 4; ++i)
        dialog.size.push_back(in.shortValue());
    // The four values are x, y, width and height; the position is dropped.
    dialog.size.erase(dialog.size.begin(), dialog.size.begin() + 2);
    dialog.menu = in.nameOrOrdinal();
    dialog.className = in.nameOrOrdinal();
    dialog.title = in.text();
    // The font fields exist only in a template with DS_SETFONT. They are read without asking, so
    // this function suits only such dialogs; both styles expected below contain the flag.
    dialog.pointSize = static_cast<int>(in.word());
    dialog.weight = static_cast<int>(in.word());
    dialog.italic = static_cast<int>(in.byte());
    dialog.charSet = static_cast<int>(in.byte());
    dialog.font = in.text();
    // The count comes from the data, so the loop also ends once a read has failed.
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        // Every control starts on a 4-byte boundary, while the texts before it can end on any
        // 2-byte one. Without this step the next fields would be read from the padding.
        in.alignToDword();
        Control control;
        in.dword();  // help context
        control.exStyle = in.dword();
        control.style = in.dword();
        for (int k = 0; k < 4; ++k)
            control.place.push_back(in.shortValue());
        // 32 bits wide in the extended format, which is why the id for unnamed controls is
        // 0xFFFFFFFF.
        control.id = in.dword();
        control.className = upperClassName(in.nameOrOrdinal());
        control.text = in.nameOrOrdinal();
        // The number of creation-data bytes that follow; they are skipped so that the next control
        // is found.
        const std::uint32_t extra = in.word();
        for (std::uint32_t k = 0; k < extra; ++k)
            in.byte();
        dialog.controls.push_back(control);
    }
    EXPECT_FALSE(in.failed()) << "the template ends early";
    return dialog;
}

constexpr std::uint32_t kShown = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kPushLikeRadio = kShown | BS_AUTORADIOBUTTON | BS_PUSHLIKE;

// The frame and font of a dialog: no extended style, menu or class of its own, and the
// 8 point "MS Shell Dlg" in normal weight, upright, in the default character set.
void expectDialog(const Dialog& dialog, std::uint32_t style, std::vector<int> size,
                  const char* title) {
    EXPECT_EQ(dialog.style, style);
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.size, size);
    EXPECT_EQ(dialog.menu, "");
    EXPECT_EQ(dialog.className, "");
    EXPECT_EQ(dialog.title, title);
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.weight, FW_NORMAL);
    EXPECT_EQ(dialog.italic, 0);
    EXPECT_EQ(dialog.charSet, DEFAULT_CHARSET);
    EXPECT_EQ(dialog.font, "MS Shell Dlg");
}

// Order is part of the behaviour: it sets the tab order, and a group runs from one WS_GROUP to the
// next. The five resolution buttons follow the "Resolution" box. The version buttons, with Big5
// after the edit, follow the "Version" box, so choosing one clears only its own group. A WS_GROUP
// added between them would let two versions be checked together.
TEST_F(ResourcesTest, TheMainDialogHasItsNineteenControlsInTemplateOrder) {
    const Dialog dialog = readDialog(resource(MAKEINTRESOURCEA(5), IDD_MAIN));

    // Not WS_VISIBLE: the dialog is shown once its slider and defaults are in place.
    expectDialog(
        dialog,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_FIXEDSYS,
        {283, 98}, "Kesmora Patcher");
    // clang-format off
    const std::vector<Control> expected = {
        {1001, "BUTTON", "&Patch", kShown | BS_DEFPUSHBUTTON | BS_CENTER | WS_TABSTOP, 0,
                                                                             {81, 76, 50, 14}},
        {1005, "BUTTON", "Slow Down World Map", kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 0,
                                                                             {95, 20, 87, 10}},
        {1013, "BUTTON", "Resolution", kShown | BS_GROUPBOX | WS_GROUP, 0,   {7, 7, 71, 84}},
        {1006, "BUTTON", "640x480", kPushLikeRadio, 0,                       {14, 20, 58, 10}},
        {1007, "BUTTON", "800x600", kPushLikeRadio, 0,                       {14, 34, 58, 10}},
        {1008, "BUTTON", "1024x768", kPushLikeRadio, 0,                      {14, 48, 58, 10}},
        {1009, "BUTTON", "1280x1024", kPushLikeRadio, 0,                     {14, 62, 58, 10}},
        {1010, "BUTTON", "1600x1200", kPushLikeRadio, 0,                     {14, 76, 58, 10}},
        {1014, "BUTTON", "World Map", kShown | BS_GROUPBOX, 0,               {81, 7, 121, 69}},
        {1011, "STATIC", "20000", kShown | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | WS_GROUP, 0,
                                                                             {161, 42, 38, 15}},
        {1002, "BUTTON", "&Quit", kShown | BS_PUSHBUTTON | WS_TABSTOP, 0,    {151, 77, 50, 14}},
        {1015, "BUTTON", "Version", kShown | BS_GROUPBOX | WS_GROUP, 0,      {205, 7, 71, 84}},
        {1020, "BUTTON", "US 1.02D", kPushLikeRadio, 0,                      {212, 16, 58, 10}},
        {1021, "BUTTON", "GR 1.02D", kPushLikeRadio, 0,                      {212, 40, 58, 10}},
        {1022, "BUTTON", "FR 1.02D", kPushLikeRadio, 0,                      {212, 52, 58, 10}},
        {1023, "BUTTON", "UK 1.02E", kPushLikeRadio, 0,                      {212, 28, 58, 10}},
        {1017, "BUTTON", "Radio1", kShown | BS_AUTORADIOBUTTON, 0,           {213, 78, 10, 10}},
        {1016, "EDIT", "", kShown | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0,
                                                                             {226, 76, 44, 12}},
        {1019, "BUTTON", "Big5", kPushLikeRadio, 0,                          {212, 64, 58, 10}},
    };
    // clang-format on
    EXPECT_EQ(dialog.controls, expected);
}

// What the explanation after a failed job tells the player to choose is the button's own label.
TEST_F(ResourcesTest, TheEditionButtonsAreLabelledAsTheExplanationsNameThem) {
    const Dialog dialog = readDialog(resource(MAKEINTRESOURCEA(5), IDD_MAIN));
    // Indexed by version number, not in template order, where UK comes after FR. There must be an
    // entry for each version up to kBig5Version.
    const int buttons[] = {IDC_US_102D, IDC_UK_102E, IDC_GR_102D, IDC_FR_102D, IDC_BIG5};
    for (std::int32_t version = 0; version <= kBig5Version; ++version) {
        SCOPED_TRACE(version);
        // Stays in place if no control has the id, so the failure says what is wrong.
        std::string label = "(no such button)";
        for (const Control& control : dialog.controls) {
            if (control.id == static_cast<std::uint32_t>(buttons[version])) label = control.text;
        }
        EXPECT_EQ(label, editionButtonLabel(version));
    }
}

TEST_F(ResourcesTest, TheAboutBoxHasOkItsTextTheTitleAndTheCredit) {
    // Ids are unique only within a dialog: 1014 is the text edit here but the "World Map" box in
    // the main dialog.
    const Dialog dialog = readDialog(resource(MAKEINTRESOURCEA(5), IDD_ABOUT));

    expectDialog(
        dialog,
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_FIXEDSYS,
        {197, 151}, "About Kesmora Patcher");
    // Shared by both static texts, so they can be told apart only by their place in the list.
    const std::uint32_t noId = 0xFFFFFFFF;
    // clang-format off
    const std::vector<Control> expected = {
        {IDOK, "BUTTON", "OK", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 0,    {72, 130, 50, 14}},
        {1014, "EDIT", "", kShown | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                               WS_VSCROLL | WS_TABSTOP, WS_EX_STATICEDGE,    {7, 20, 183, 85}},
        {noId, "STATIC", "Kesmora Patcher", kShown | SS_CENTER | SS_CENTERIMAGE | WS_GROUP, 0,
                                                                             {7, 7, 183, 13}},
        {noId, "STATIC", "The Kesmora Patcher maintainers\nhttps://kesmora-patcher.example/",
                         kShown | SS_CENTER | WS_GROUP, 0,                   {7, 109, 183, 19}},
    };
    // clang-format on
    EXPECT_EQ(dialog.controls, expected);
}

// The tables whose translations the dialogs show hold the template's own English labels, so an
// English dialog and a translated one label the same controls.
TEST_F(ResourcesTest, TheLabelTablesHoldTheTemplatesLabels) {
    // Takes the table as `auto`, so one lambda serves both tables whatever their types. It checks
    // in one direction only: each table entry must match a control, but a control without an entry
    // is not reported.
    const auto expectLabels = [](const Dialog& dialog, const auto& labels) {
        for (const ui::ControlLabel& label : labels) {
            SCOPED_TRACE(label.english);
            std::string text = "(no such control)";
            for (const Control& control : dialog.controls) {
                if (control.id == static_cast<std::uint32_t>(label.id)) text = control.text;
            }
            EXPECT_EQ(text, label.english);
        }
    };
    expectLabels(readDialog(resource(MAKEINTRESOURCEA(5), IDD_MAIN)), ui::kMainDialogLabels);
    const Dialog about = readDialog(resource(MAKEINTRESOURCEA(5), IDD_ABOUT));
    expectLabels(about, ui::kAboutBoxLabels);
    // The caption belongs to the dialog and is not a control, so the lambda cannot cover it.
    EXPECT_EQ(about.title, ui::kAboutCaption);
}

}  // namespace
