#pragma once
// What an update setup does over what is installed: it applies only over
// the release it starts from (or over its own release whose install did not
// complete, to finish it); over its own release it is current, over a newer
// one it installs nothing, and over anything else it writes nothing.
#include <optional>
#include <string>

namespace vx {

enum class UpdateStart {
    Apply,           // the installed copy is the base (or a run over it did not complete)
    Current,         // the update's own release is installed and complete
    NewerInstalled,  // a release newer than the update's is installed
    NotTheBase,      // no copy, or one of another release: nothing is written
};

struct UpdateDecision {
    UpdateStart start;
    std::string why;  // for the setup log, in English
};

// `installed`: the release of the installed main program, none when no copy
// is installed; `pending`: a run over it did not complete. `from` and `to`
// are the update's two releases. Releases compare as four numbers.
UpdateDecision DecideUpdate(const std::optional<std::string>& installed, bool pending, const std::string& from,
                            const std::string& to);

}  // namespace vx
