// The wizard as a screen reader sees it through MSAA, asked from this
// process as a screen reader asks: the window's client object and its
// children with their names, roles and states.
#include <oleacc.h>

#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "WizardWindow.h"
#include "platform/win/Handles.h"

using namespace vx::test;
using namespace wizard;

namespace {

struct Element {
    std::wstring name;
    long role = 0;
    long state = 0;
    std::wstring value;
};

std::wstring Take(BSTR text) {
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

VARIANT Child(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// What an accessible object tells of itself (CHILDID_SELF) or of one of its
// simple elements.
Element Describe(IAccessible& object, long childId) {
    const VARIANT child = Child(childId);
    Element element;
    BSTR text = nullptr;
    object.get_accName(child, &text);
    element.name = Take(text);
    text = nullptr;
    object.get_accValue(child, &text);
    element.value = Take(text);
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    if (SUCCEEDED(object.get_accRole(child, &role)) && role.vt == VT_I4) element.role = role.lVal;
    if (SUCCEEDED(object.get_accState(child, &state)) && state.vt == VT_I4) element.state = state.lVal;
    return element;
}

// The children of the window's client object, in the object's order.
std::vector<Element> AccessibleTree(HWND window) {
    vx::win::ComPtr<IAccessible> client;
    const HRESULT found =
        AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), client.put_void());
    EXPECT_EQ(found, S_OK);
    if (!client) return {};
    long count = 0;
    EXPECT_EQ(client->get_accChildCount(&count), S_OK);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    EXPECT_TRUE(SUCCEEDED(AccessibleChildren(client.get(), 0, count, children.data(), &got)));
    std::vector<Element> elements;
    for (long i = 0; i < got; ++i) {
        // Every child is a simple element of the client object.
        EXPECT_EQ(children[i].vt, VT_I4) << i;
        elements.push_back(Describe(*client.get(), children[i].lVal));
        VariantClear(&children[i]);
    }
    return elements;
}

// The state of the element named `name`, 0 when there is none.
long StateOf(HWND window, const std::wstring& name) {
    for (const Element& element : AccessibleTree(window))
        if (element.name == name) return element.state;
    return 0;
}

struct Expected {
    const wchar_t* name;
    long role;
    long state;  // of checked, focused and unavailable
    const wchar_t* value = L"";
};

constexpr long kWatched = STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_UNAVAILABLE;

void ExpectTree(HWND window, const std::vector<Expected>& expected, const char* page) {
    const std::vector<Element> tree = AccessibleTree(window);
    ASSERT_EQ(tree.size(), expected.size()) << page;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE(std::string(page) + " child " + std::to_string(i + 1) + ": " + Cp936(tree[i].name));
        EXPECT_EQ(tree[i].name, expected[i].name);
        EXPECT_EQ(tree[i].role, expected[i].role);
        EXPECT_EQ(tree[i].state & kWatched, expected[i].state);
        EXPECT_EQ(tree[i].value, expected[i].value);
    }
}

}  // namespace

TEST(WizardAccessibility, WelcomeAndOptionsPagesListEveryControl) {
    MakeWizardSetup(ProductFiles());
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }));
        // In reading order; the page's main button has the focus.
        ExpectTree(window,
                   {{L"关闭", ROLE_SYSTEM_PUSHBUTTON, 0},
                    {L"C:\\Program Files\\ZORozizir", ROLE_SYSTEM_STATICTEXT, 0},
                    {L"自定义安装", ROLE_SYSTEM_PUSHBUTTON, 0},
                    {L"立即安装", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSED}},
                   "welcome");
        Click(window, kCustomButton);
        ASSERT_TRUE(WaitForPage(window, Page::Options));
        Click(window, CheckMark(kQuickLaunchBox));
        // The click waits in the program's input until its next pump, which
        // may come after the round trip Click ends with: wait for its effect.
        ASSERT_TRUE(WaitUntil([&] { return StateOf(window, L"创建快速启动项") & STATE_SYSTEM_CHECKED; }))
            << "the quick launch box was not checked";
        ExpectTree(window,
                   {{L"关闭", ROLE_SYSTEM_PUSHBUTTON, 0},
                    {L"安装目录", ROLE_SYSTEM_TEXT, 0, L"C:\\Program Files\\ZORozizir"},
                    {L"更改路径", ROLE_SYSTEM_PUSHBUTTON, 0},
                    {L"添加桌面快捷方式", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED},
                    {L"创建快速启动项", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED},
                    {L"开机自动启动程序", ROLE_SYSTEM_CHECKBUTTON, 0},
                    {L"立即安装", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSED}},
                   "options");
        // The close button's own window answers for itself too (a reader
        // asking what lies under the mouse gets that window).
        RECT client{};
        GetClientRect(window, &client);
        POINT point{client.right - 12, Centre(kCloseButton).y};
        ClientToScreen(window, &point);
        vx::win::ComPtr<IAccessible> close;
        ASSERT_EQ(AccessibleObjectFromWindow(WindowFromPoint(point), OBJID_CLIENT, __uuidof(IAccessible), close.put_void()),
                  S_OK);
        const Element closeButton = Describe(*close.get(), CHILDID_SELF);
        EXPECT_EQ(closeButton.name, L"关闭");
        EXPECT_EQ(closeButton.role, ROLE_SYSTEM_PUSHBUTTON);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(run.timedOut);
}

namespace {

// Focus events of other processes, as a screen reader hooks them.
std::vector<std::pair<HWND, long>> g_focusEvents;

void CALLBACK OnFocusEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT) g_focusEvents.emplace_back(window, child);
}

// Waits (pumping this thread's messages, which carry the events) for a focus
// event on `window` whose element is named `name`.
bool WaitForFocusEventNamed(HWND window, const std::wstring& name, DWORD timeoutMs) {
    return WaitUntil(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            for (const auto& [source, child] : g_focusEvents) {
                if (source != window) continue;
                vx::win::ComPtr<IAccessible> object;
                VARIANT element;
                VariantInit(&element);
                if (AccessibleObjectFromEvent(source, OBJID_CLIENT, child, object.put(), &element) != S_OK ||
                    element.vt != VT_I4)
                    continue;
                if (Describe(*object.get(), element.lVal).name == name) return true;
            }
            return false;
        },
        timeoutMs);
}

// True while the window's thread runs the window system's move loop.
bool InMoveLoop(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & GUI_INMOVESIZE);
}

}  // namespace

// One install, heard as a screen reader hears it: the focus moves with the
// pages, the progress bar tells its value while the files are written, and
// the finish page's button takes the focus at the end.
TEST(WizardAccessibility, PageChangesProgressAndTheEndOfTheInstallAreAnnounced) {
    const auto files = ProductFiles();
    MakeWizardSetup(files);
    // Before entry 5 of the 8 the bar stands at 4 / 8. There the program is
    // held in a modal loop (the window system's keyboard move, started by a
    // message it takes at its next pump), where it answers a screen reader
    // but writes nothing until the loop ends.
    ASSERT_EQ(files.size(), 8u);
    std::atomic<bool> held{false};
    RunOptions options;
    options.onDebugNote = [&](const std::wstring& note, HWND window) {
        if (held || note.rfind(L"entry 5 ", 0) != 0 || !window) return;
        PostMessageW(window, WM_SYSCOMMAND, SC_MOVE, 0);
        held = true;
    };
    const RunResult run = RunWizard([&](HWND window) {
        ASSERT_TRUE(WaitForPage(window, Page::Welcome));
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }));
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnFocusEvent, processId,
                                             0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
        Click(window, kCustomButton);
        EXPECT_TRUE(WaitForFocusEventNamed(window, L"立即安装", 10000)) << "options page";
        Click(window, kMainButton);
        ASSERT_TRUE(WaitUntil([&] { return held && InMoveLoop(window); }, 60000)) << "not held at entry 5";
        ExpectTree(window,
                   {{L"关闭", ROLE_SYSTEM_PUSHBUTTON, 0},
                    {L"安装进度", ROLE_SYSTEM_PROGRESSBAR, 0, L"50%"},
                    {L"取消安装", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSED}},
                   "progress");
        QueueKeyPress(VK_ESCAPE);  // ends the move loop, which takes the key
        // The finish page's start button takes the focus when the run ends.
        EXPECT_TRUE(WaitForFocusEventNamed(window, L"立即体验", 60000)) << "end of the install";
        UnhookWinEvent(hook);
        Click(window, kCloseButton);
    }, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);  // the key that ended the loop did not cancel
    EXPECT_TRUE(fs::exists(InstallFolder() / L"Install.log"));
}
