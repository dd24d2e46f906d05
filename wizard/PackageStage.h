#pragma once
// The payload of one install run, staged: read from the setup file (writers
// locked out, so the bytes the checksum proves are the bytes written) into
// temporaries, through the logged disk. Destroyed uncommitted, it removes
// them. An error of the staging is kept and told by the run, in the order of
// its steps.
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/DiskFileSink.h"
#include "engine/Extraction.h"
#include "engine/UpdateStaging.h"
#include "platform/win/FileSource.h"
#include "run/LoggedFileSink.h"
#include "run/RunReport.h"

// The install's disk, telling the setup log of every link it meets.
inline void NoteLink(const std::string& what, const std::string& link) { SetupLog.Note(what, link); }

struct PackageStage {
    vx::DiskFileSink disk{NoteLink};
    vx::LoggedFileSink files{disk, SetupLog};
    std::optional<vx::win::FileSource> source;
    std::unique_ptr<vx::StagedPayload> payload;  // none: cancelled, or failed with `error`
    std::exception_ptr error;
    // The staging's error when it is an update's refusal of the installed
    // copy: told before any program is stopped.
    std::optional<vx::NotTheBaseError> notTheBase;
    // What an update's proof found held by a program (FileInUseError):
    // proven again once the run has stopped the product's programs.
    std::optional<std::string> heldFile;
};
