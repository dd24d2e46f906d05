// The options page's change-path button and the shell's folder dialog.
#include "WizardWindow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace vx::test;
using namespace wizard;

namespace {

// Memory inside another process, for tree-view messages that carry pointers.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD processId, std::size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)) {
        if (process_) memory_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Valid() const { return memory_ != nullptr; }
    char* Address() const { return static_cast<char*>(memory_); }
    void Write(std::size_t offset, const void* data, std::size_t size) const {
        WriteProcessMemory(process_, Address() + offset, data, size, nullptr);
    }
    void Read(std::size_t offset, void* data, std::size_t size) const {
        ReadProcessMemory(process_, Address() + offset, data, size, nullptr);
    }

private:
    HANDLE process_;
    void* memory_ = nullptr;
};

std::wstring ItemText(HWND tree, HTREEITEM item, const RemoteBuffer& buffer) {
    constexpr std::size_t kTextOffset = 256, kTextChars = 260;
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + kTextOffset);
    request.cchTextMax = kTextChars;
    buffer.Write(0, &request, sizeof request);
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(buffer.Address()));
    wchar_t text[kTextChars] = {};
    buffer.Read(kTextOffset, text, sizeof text - sizeof(wchar_t));
    return text;
}

HTREEITEM Next(HWND tree, HTREEITEM item, WPARAM relation) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Finds the item of drive C: below the tree's top levels, expanding them.
HTREEITEM FindDriveC(HWND tree, const RemoteBuffer& buffer, HTREEITEM first, int depth, std::wstring& seen) {
    for (HTREEITEM item = first; item; item = Next(tree, item, TVGN_NEXT)) {
        const std::wstring text = ItemText(tree, item, buffer);
        seen += text + L"; ";
        if (text.find(L"(C:)") != std::wstring::npos || text.rfind(L"C:", 0) == 0) return item;
    }
    if (depth == 0) return nullptr;
    for (HTREEITEM item = first; item; item = Next(tree, item, TVGN_NEXT)) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        if (HTREEITEM found = FindDriveC(tree, buffer, Next(tree, item, TVGN_CHILD), depth - 1, seen)) return found;
    }
    return nullptr;
}

void ClickDialogButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    RECT rect{};
    GetWindowRect(button, &rect);
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ScreenToClient(dialog, &centre);
    ClickAt(dialog, centre.x, centre.y);
}

}  // namespace

class FolderDialog : public testing::TestWithParam<bool> {};

// Cancelled, the box keeps its text; with drive C: chosen, it shows "C:\".
TEST_P(FolderDialog, PutsTheChosenFolderIntoThePathBox) {
    const bool choose = GetParam();
    const std::wstring expected = choose ? L"C:\\" : L"C:\\Program Files\\ZORozizir";
    MakeWizardSetup(ProductFiles());
    enum class Step { Start, DialogAsked, DialogAnswered, Done } step = Step::Start;
    bool sawDialog = false;
    std::wstring treeItems, textAfter;
    RunOptions options;
    options.onDialog = [&](HWND dialog, const Dialog&) {
        HWND tree = FindDescendant(dialog, L"SysTreeView32");
        if (!tree) return false;  // a message box: answered with OK
        sawDialog = true;
        // The dialog fills its tree after it shows: wait for its first item.
        EXPECT_TRUE(WaitUntil([&] { return SendMessageW(tree, TVM_GETCOUNT, 0, 0) > 0; }, 30000));
        if (choose) {
            DWORD processId = 0;
            GetWindowThreadProcessId(dialog, &processId);
            RemoteBuffer buffer(processId, 4096);
            EXPECT_TRUE(buffer.Valid());
            HTREEITEM drive = nullptr;
            WaitUntil(
                [&] {
                    treeItems.clear();
                    drive = FindDriveC(tree, buffer, Next(tree, nullptr, TVGN_ROOT), 2, treeItems);
                    return drive != nullptr;
                },
                30000);
            EXPECT_TRUE(drive) << "tree items: " << testing::PrintToString(treeItems);
            if (drive) {
                SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(drive));
                SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(drive));
            }
        }
        ClickDialogButton(dialog, choose ? IDOK : IDCANCEL);
        step = Step::DialogAnswered;
        return true;
    };
    options.onMainWindow = [&](HWND window) {
        if (step == Step::Start) {
            EXPECT_TRUE(WaitForPage(window, Page::Welcome));
            Click(window, kCustomButton);
            EXPECT_TRUE(WaitForPage(window, Page::Options));
            Click(window, kBrowseButton);
            step = Step::DialogAsked;
            return false;
        }
        if (step != Step::DialogAnswered) return false;
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        EXPECT_TRUE(WaitUntil([&] { return ProcessDialogs(processId).empty(); }));
        WaitUntil([&] { return PathText(window) == expected; }, 30000);
        textAfter = PathText(window);
        EXPECT_TRUE(WaitForPage(window, Page::Options)) << PageName(ShownPage(window));
        SaveScreenshot(window, choose ? L"options-folder-chosen.png" : L"options-folder-cancelled.png");
        Click(window, kCloseButton);
        step = Step::Done;
        return true;
    };
    const RunResult run = RunSetup(kSetup, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 3u);  // closed without installing
    ASSERT_TRUE(sawDialog);
    EXPECT_EQ(step, Step::Done);
    EXPECT_EQ(textAfter, expected);
    // Choosing a folder installs nothing.
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_FALSE(fs::exists(L"C:\\ZORozizir"));
}

INSTANTIATE_TEST_SUITE_P(WizardBrowse, FolderDialog, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "DriveChosen" : "Cancelled");
});
