// Stopping running copies of the product's programs, and the program start
// that ends an install run.
#include "engine/package/AnsiText.h"
#include "platform/win/Files.h"
#include "platform/win/Processes.h"
#include "platform/win/Shell.h"
#include "startup/uComm.h"
#include "wizard/uMain.h"

using namespace vx::win;

namespace {

// The file-name part of an image name: after its last "\" or ":".
std::string ImageFileName(const std::string& image) {
    const auto separator = image.find_last_of("\\:");
    return separator == std::string::npos ? image : image.substr(separator + 1);
}

bool MatchesImageName(const std::string& image, const std::string& wantedUpper) {
    return vx::AsciiUpper(ImageFileName(image)) == wantedUpper || vx::AsciiUpper(image) == wantedUpper;
}

}  // namespace

void TMain_Frm::KillProcessByName(const std::string& exeName) {
    const std::string wanted = vx::AsciiUpper(exeName);
    for (const auto& process : ListProcesses()) {
        // The setup program never stops itself, whatever it is named.
        if (process.id != CurrentProcessId() && MatchesImageName(process.imageName, wanted))
            RequestTermination(process.id);
    }
}

void TMain_Frm::StartInstalledProgram(const std::string& file, const std::string& parameters) {
    ShellExecuteCp936(Handle(), "Open", file, parameters, ExtractFilePath(file), SW_SHOWNORMAL);
}
