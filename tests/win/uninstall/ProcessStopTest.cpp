// A process is ended only when the handle that ends it shows the program
// file it was listed with: an id that another program took over meanwhile
// never ends that program.
#include <gtest/gtest.h>

#include <algorithm>

#include "WinTestSupport.h"
#include "platform/win/Processes.h"

using namespace vx::test;
using namespace vx::win;

TEST(ProcessStop, EndsOnlyTheProgramItWasListedAs) {
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", L"forever");
    ChildProcess running(DistPath(L"product\\zqtip.exe"));
    SetEnvironmentVariableW(L"VX_STANDIN_STAY_MS", nullptr);
    ASSERT_EQ(WaitForLaunchLines(1).size(), 1u);

    const auto processes = ListProcesses();
    const auto listed = std::find_if(processes.begin(), processes.end(),
                                     [&](const ProcessEntry& p) { return p.id == running.Id(); });
    ASSERT_NE(listed, processes.end());
    EXPECT_EQ(listed->imageName, L"zqtip.exe");
    ASSERT_FALSE(listed->path.empty());

    // As if the listed program had ended and its id gone to this one.
    for (const std::wstring& other : {std::wstring(L"C:\\elsewhere\\zqtip.exe"), std::wstring()}) {
        ProcessEntry reused = *listed;
        reused.path = other;
        EXPECT_EQ(EndProcessAndWait(reused, 30000), ProcessStop::NotTheSame) << Cp936(other);
        EXPECT_FALSE(running.WaitForEnd(0));
    }
    EXPECT_EQ(EndProcessAndWait(*listed, 30000), ProcessStop::Ended);
    EXPECT_TRUE(running.WaitForEnd(0));
}
